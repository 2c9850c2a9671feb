#include "data/datasources/local/shared_preferences_wrapper.h"

#include "data/datasources/local/preference_file_format.h"
#include "data/datasources/local/store/store_error.h"

#include <QCoreApplication>

namespace corvela {

namespace {

void check(const QSettings &settings)
{
    if (settings.status() != QSettings::NoError)
        throw StoreError(settings.status() == QSettings::AccessError
                             ? QStringLiteral("the preference store %1 cannot be accessed").arg(settings.fileName())
                             : QStringLiteral("the preference store %1 is damaged").arg(settings.fileName()));
}

[[noreturn]] void wrongType(const QString &key, const QVariant &value, const char *expected)
{
    throw StoreError(QStringLiteral("preference \"%1\" holds a %2, not %3")
                         .arg(key, QString::fromLatin1(value.metaType().name()), QLatin1String(expected)));
}

void store(const QString &key, const QVariant &value)
{
    const std::unique_ptr<QSettings> settings = SharedPreferencesWrapper::openStore();
    settings->setValue(key, value);
    settings->sync();
    check(*settings);
}

} // namespace

std::unique_ptr<QSettings> SharedPreferencesWrapper::openStore()
{
    return std::make_unique<QSettings>(preferenceFileFormat(), QSettings::UserScope,
                                       QCoreApplication::organizationName(), QCoreApplication::applicationName());
}

SharedPreferencesWrapper::SharedPreferencesWrapper(QString lastPaymentMethodKey, QString specialRequestTooltipSeenKey)
    : m_lastPaymentMethodKey(std::move(lastPaymentMethodKey))
    , m_specialRequestTooltipSeenKey(std::move(specialRequestTooltipSeenKey))
{}

std::optional<QString> SharedPreferencesWrapper::readLastPaymentMethod() const
{
    const std::unique_ptr<const QSettings> settings = openStore();
    check(*settings);
    const QVariant value = settings->value(m_lastPaymentMethodKey);
    if (!value.isValid())
        return std::nullopt;
    if (value.typeId() != QMetaType::QString)
        wrongType(m_lastPaymentMethodKey, value, "a text");
    return value.toString();
}

qint64 SharedPreferencesWrapper::readTooltipSeen() const
{
    const std::unique_ptr<const QSettings> settings = openStore();
    check(*settings);
    const QVariant value = settings->value(m_specialRequestTooltipSeenKey);
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return 1;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return value.toLongLong();
    default:
        break;
    }
    wrongType(m_specialRequestTooltipSeenKey, value, "an integer");
}

QCoro::Task<std::optional<QString>> SharedPreferencesWrapper::getLastPaymentMethod() const
{
    co_return readLastPaymentMethod();
}

QCoro::Task<void> SharedPreferencesWrapper::setLastPaymentMethod(QString code)
{
    store(m_lastPaymentMethodKey, code);
    co_return;
}

QCoro::Task<qint64> SharedPreferencesWrapper::getSpecialRequestTooltipSeen() const
{
    co_return readTooltipSeen();
}

QCoro::Task<void> SharedPreferencesWrapper::increaseSpecialRequestTooltipSeen()
{
    store(m_specialRequestTooltipSeenKey, readTooltipSeen() + 1);
    co_return;
}

} // namespace corvela
