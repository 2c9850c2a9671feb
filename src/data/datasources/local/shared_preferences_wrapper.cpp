/*
 * Reads and changes two preferences in a JSON file without caching anything: each operation loads
 * the file afresh, and a change rewrites it whole with the other keys carried over. The operations
 * are coroutines in form but never suspend, so on one thread a read and the write that follows
 * cannot be interleaved with another operation. Failures are thrown as StoreError and reach the
 * caller through the task.
 */
#include "data/datasources/local/shared_preferences_wrapper.h"

#include "config/settings.h"
#include "core/json/json_reader.h"
#include "data/datasources/local/store/store_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace corvela {

namespace {

// The whole store: an object of key to value; an absent file is an empty store.
Json readAll(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return Json::object();
    if (!file.open(QIODevice::ReadOnly))
        throw StoreError(QStringLiteral("the preference store %1 cannot be read: %2").arg(path, file.errorString()));
    try {
        Json root = parseJson(file.readAll());
        // JSON of another kind, such as a list, falls out of the try block to the same error as
        // unparsable text.
        if (root.is_object())
            return root;
    } catch (const std::exception &) {
        // Not JSON: damaged, as below.
    }
    throw StoreError(QStringLiteral("the preference store %1 is damaged").arg(path));
}

// Replaces the file whole, so that a crash mid-write leaves the previous one.
void writeAll(const QString &path, const Json &root)
{
    // QSaveFile does not create folders. The result is not checked here because a missing folder
    // makes the open below fail.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    const std::string text = root.dump(2);
    // The text goes to a temporary file that takes the place of the old one only in commit(); if
    // an earlier step fails, commit() is not reached and the old file stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()) ||
        !file.commit())
        throw StoreError(QStringLiteral("the preference store %1 cannot be written: %2").arg(path, file.errorString()));
}

// The JSON kind of a stored value, for messages.
QString kindOf(const Json &value)
{
    if (value.is_string())
        return QStringLiteral("a text");
    if (value.is_boolean())
        return QStringLiteral("a boolean");
    // Must come before is_number(), which is true for integers as well.
    if (value.is_number_integer())
        return QStringLiteral("an integer");
    if (value.is_number())
        return QStringLiteral("a fractional number");
    if (value.is_array())
        return QStringLiteral("a list");
    if (value.is_object())
        return QStringLiteral("an object");
    return QStringLiteral("null");
}

[[noreturn]] void wrongType(const QString &key, const Json &value, const char *expected)
{
    // Gives, for instance: preference "key_last_payment_method" holds an integer, not a text. All
    // three parts are filled in by one arg() call, so a "%2" inside the key is left as it is.
    throw StoreError(
        QStringLiteral("preference \"%1\" holds %2, not %3").arg(key, kindOf(value), QLatin1String(expected)));
}

} // namespace

SharedPreferencesWrapper::SharedPreferencesWrapper(QString lastPaymentMethodKey, QString specialRequestTooltipSeenKey,
                                                   QString file)
    : m_lastPaymentMethodKey(std::move(lastPaymentMethodKey))
    , m_specialRequestTooltipSeenKey(std::move(specialRequestTooltipSeenKey))
    , m_file(file.isEmpty() ? QDir(Settings::current().dataFolder()).filePath(QStringLiteral("preferences.json"))
                            : std::move(file))
{}

std::optional<QString> SharedPreferencesWrapper::readLastPaymentMethod() const
{
    const Json root = readAll(m_file);
    const auto it = root.find(m_lastPaymentMethodKey.toStdString());
    if (it == root.end())
        return std::nullopt;
    // A stored null counts as a wrong type, not as absent; only a missing key answers nothing.
    if (!it->is_string())
        wrongType(m_lastPaymentMethodKey, *it, "a text");
    return QString::fromStdString(it->get<std::string>());
}

qint64 SharedPreferencesWrapper::readTooltipSeen() const
{
    const Json root = readAll(m_file);
    const auto it = root.find(m_specialRequestTooltipSeenKey.toStdString());
    if (it == root.end())
        return 1;
    // is_number_integer() also accepts unsigned values, and one above INT64_MAX, such as
    // 9223372036854775808, would not survive the conversion to qint64.
    if (!it->is_number_integer() || (it->is_number_unsigned() && it->get<std::uint64_t>() > INT64_MAX))
        wrongType(m_specialRequestTooltipSeenKey, *it, "an integer");
    return it->get<qint64>();
}

QCoro::Task<std::optional<QString>> SharedPreferencesWrapper::getLastPaymentMethod() const
{
    co_return readLastPaymentMethod();
}

QCoro::Task<void> SharedPreferencesWrapper::setLastPaymentMethod(QString code)
{
    // A damaged file throws here, before anything is written, so it is not replaced by a store
    // holding this key alone.
    Json root = readAll(m_file);
    // Replaces a value of any type, so a save also clears a wrong type that makes the getter
    // throw.
    root[m_lastPaymentMethodKey.toStdString()] = code.toStdString();
    writeAll(m_file, root);
    co_return;
}

QCoro::Task<qint64> SharedPreferencesWrapper::getSpecialRequestTooltipSeen() const
{
    co_return readTooltipSeen();
}

QCoro::Task<void> SharedPreferencesWrapper::increaseSpecialRequestTooltipSeen()
{
    // Checks the type first, so a value that is not an integer throws and is kept. With nothing
    // stored this reads 1, and the first call stores 2.
    const qint64 seen = readTooltipSeen();
    Json root = readAll(m_file);
    root[m_specialRequestTooltipSeenKey.toStdString()] = seen + 1;
    writeAll(m_file, root);
    co_return;
}

} // namespace corvela
