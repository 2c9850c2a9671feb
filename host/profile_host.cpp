#include "profile_host.h"

#include "core/error.h"

#include <QPointer>
#include <QRegularExpression>

#include <cstdio>

namespace corvela::host {

namespace {

Json toJson(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::LongLong:
    case QMetaType::Int:
        return v.toLongLong();
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::QString:
        return v.toString().toStdString();
    case QMetaType::QVariantList: {
        Json list = Json::array();
        for (const QVariant &e : v.toList())
            list.push_back(toJson(e));
        return list;
    }
    case QMetaType::QVariantMap: {
        Json map = Json::object();
        const QVariantMap m = v.toMap();
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            map[it.key().toStdString()] = toJson(it.value());
        return map;
    }
    default:
        return nullptr;
    }
}

// A JSON value as the JSON text a native host would hand over; null stays null.
QVariant jsonText(const Json &json)
{
    return json.is_null() ? QVariant() : QVariant(QString::fromStdString(json.dump()));
}

} // namespace

ProfileHost::ProfileHost(HostProfile profile, bool unattended, std::function<void()> onClose, QObject *parent)
    : QObject(parent), m_profile(std::move(profile)), m_unattended(unattended), m_picker(m_profile.paymentMethods)
{
    m_connection = std::make_shared<InProcessHostConnection>(
        [this](QString channel, QString method, QVariant arguments) -> QCoro::Task<QVariant> {
            return [](ProfileHost *self, QString channel, QString method, QVariant arguments) -> QCoro::Task<QVariant> {
                Json line{{"channel", channel.toStdString()}, {"method", method.toStdString()}, {"arguments", toJson(arguments)}};
                try {
                    const QVariant result = co_await self->answer(method, arguments);
                    line["answer"] = toJson(result);
                    print(line);
                    co_return result;
                } catch (const std::exception &e) {
                    line["error"] = e.what();
                    print(line);
                    throw;
                }
            }(this, std::move(channel), std::move(method), std::move(arguments));
        },
        [onClose = std::move(onClose)] {
            print(Json{{"event", "closeModule"}});
            onClose();
        });
}

void ProfileHost::print(const Json &line)
{
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
}

QCoro::Task<QVariant> ProfileHost::answer(QString method, QVariant arguments)
{
    if (method == QLatin1String("setConfig"))
        co_return jsonText(m_profile.config);
    if (method == QLatin1String("getPickup")) {
        if (m_profile.pickup.is_null())
            throw PlatformError(QStringLiteral("the host knows no pickup"));
        co_return jsonText(m_profile.pickup);
    }
    if (method == QLatin1String("getCurrentLocation"))
        co_return jsonText(m_profile.currentLocation);
    if (method == QLatin1String("getOrderPaymentMethod")) {
        if (m_unattended)
            co_return jsonText(m_profile.paymentChoice);
        QPointer self(this);
        const Json choice = co_await m_picker.pick(QStringLiteral("Pay with"));
        if (!self)
            co_return QVariant();
        co_return QString::fromStdString(choice.dump());
    }
    if (method == QLatin1String("validatePhoneNumber")) {
        const QRegularExpression pattern(m_profile.phonePattern);
        co_return pattern.match(arguments.toString()).hasMatch();
    }
    if (method == QLatin1String("openWebPage") || method == QLatin1String("onCreateOrderSuccess")
        || method == QLatin1String("trackEvent"))
        co_return QVariant();
    if (method == QLatin1String("createOrderDeeplink")) {
        // Handed out once, like a deep link that has been followed.
        if (m_createOrderRequestHandedOut)
            co_return QVariant();
        m_createOrderRequestHandedOut = true;
        co_return jsonText(m_profile.createOrderRequest);
    }
    if (method == QLatin1String("getAppsFlyerConversionData"))
        co_return jsonText(m_profile.appsFlyer);
    throw MethodNotImplementedError(QStringLiteral("the host has no method ") + method);
}

QCoro::Task<> ProfileHost::sendQuickBooking(QVariant argument)
{
    Json line{{"channel", "channelFromNative"}, {"method", "quickBooking"}, {"arguments", toJson(argument)}};
    try {
        const QVariant result = co_await m_connection->callModule(QStringLiteral("channelFromNative"),
                                                                  QStringLiteral("quickBooking"), argument);
        line["answer"] = toJson(result);
    } catch (const std::exception &e) {
        line["error"] = e.what();
    }
    print(line);
}

} // namespace corvela::host
