#include "native_channel/native_channel.h"

#include "core/error.h"
#include "core/json/json_reader.h"
#include "platform_channel/json_variant.h"
#include "platform_channel/method_channel.h"

#include "corvela/ride_module.h"

namespace corvela {

namespace {

const QString quickBookingRoute = QStringLiteral("/quick-booking");

// Decodes fully before navigating, so a bad argument changes nothing.
QCoro::Task<QVariant> handle(NativeChannel::Push push, QString method, QVariant arguments)
{
    if (method != QLatin1String("quickBooking"))
        co_return QVariant();
    if (!arguments.isValid() || arguments.typeId() == QMetaType::Nullptr) {
        push(quickBookingRoute, QVariant());
        co_return QVariant();
    }
    if (arguments.typeId() != QMetaType::QString)
        throw PlatformError(QStringLiteral("quickBooking: expected a JSON text argument"));
    const QList<RouteStop> stops = NativeChannel::readQuickBooking(arguments.toString());
    push(quickBookingRoute, QVariant::fromValue(stops));
    co_return QVariant();
}

} // namespace

NativeChannel::NativeChannel(Push push)
    : m_push(std::move(push))
{}

QString NativeChannel::channelName()
{
    return QStringLiteral(CORVELA_CHANNEL_FROM_NATIVE);
}

void NativeChannel::channelMethodFromNative() const
{
    MethodChannel(channelName()).setMethodCallHandler([push = m_push](QString method, QVariant arguments) {
        return handle(push, std::move(method), std::move(arguments));
    });
}

QList<RouteStop> NativeChannel::readQuickBooking(const QString &text)
{
    const Json json = parseJson(text.toUtf8());
    return JsonReader(json).asList(routeStopFromHost);
}

} // namespace corvela
