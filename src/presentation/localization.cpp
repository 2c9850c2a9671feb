/*
 * Turns one language's JSON resource into a hash at construction, then serves every lookup from
 * memory. The view-facing calls only prepare arguments or pick a key, and hand over to text(),
 * which finds the pattern and fills it. A failed load leaves the hash empty, so the interface then
 * shows raw keys.
 */
#include "presentation/localization.h"

#include "core/json/json_reader.h"
#include "core/logger.h"

#include <QFile>

namespace corvela {

Localization::Localization(Language language, QObject *parent)
    : QObject(parent)
    , m_language(language)
    , m_texts(loadFile(filePath(language)))
{}

QString Localization::filePath(Language language)
{
    return QStringLiteral(":/res/translations/%1.json").arg(corvela::languageCode(language));
}

QHash<QString, QString> Localization::loadFile(const QString &path)
{
    QHash<QString, QString> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Logger::error(QStringLiteral("Error"), QStringLiteral("cannot read ") + path);
        return out;
    }
    try {
        const Json json = parseJson(file.readAll());
        JsonReader(json).requireObject();
        for (const auto &[key, value] : json.items()) {
            // Values of other types are skipped without a log entry, so their keys later count as
            // missing.
            if (value.is_string())
                out.insert(QString::fromStdString(key), QString::fromStdString(value.get<std::string>()));
        }
    } catch (const std::exception &e) {
        Logger::error(QStringLiteral("Error"), path + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        // Entries read before the failure are dropped too: a file counts as a whole or not at all.
        out.clear();
    }
    return out;
}

QString Localization::tr(const QString &key, const QVariantList &args) const
{
    QStringList texts;
    for (const auto &a : args)
        texts.append(a.toString());
    return text(key, texts);
}

QString Localization::countText(const QString &key, qint64 count) const
{
    const QString one = key + QStringLiteral("_one");
    // With a count of 1 and no "_one" entry the plain key is used, so such a language needs no
    // extra text.
    return text(count == 1 && m_texts.contains(one) ? one : key, {QString::number(count)});
}

QString Localization::text(const QString &key, const QStringList &args) const
{
    const auto it = m_texts.constFind(key);
    if (it == m_texts.constEnd()) {
        if (!m_reportedMissing.contains(key)) {
            m_reportedMissing.insert(key);
            Logger::error(QStringLiteral("Missing translation"), key);
        }
        return key;
    }
    // Placeholders are filled left to right; a text's own "{}" inside an argument stays as it is.
    const QString &pattern = *it;
    QString out;
    out.reserve(pattern.size());
    int next = 0;
    int from = 0;
    while (true) {
        const int at = pattern.indexOf(QStringLiteral("{}"), from);
        // Ends when placeholders or arguments run out: "{} of {}" with only "2" gives "2 of {}",
        // and surplus arguments are ignored.
        if (at < 0 || next >= args.size()) {
            out += QStringView(pattern).mid(from);
            break;
        }
        out += QStringView(pattern).mid(from, at - from);
        out += args.at(next++);
        from = at + 2;
    }
    return out;
}

} // namespace corvela
