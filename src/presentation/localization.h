#pragma once
// The user-interface texts of the run's language: translation key -> text, read from
// res/translations/<language>.json. Arguments fill the "{}" placeholders in order.
// A key the file lacks shows as the key itself and is logged once. A text about a count may have
// a "<key>_one" form for a count of 1, in the languages whose grammar needs it.

#include "config/language.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QVariantList>

namespace corvela {

class Localization : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString languageCode READ languageCode CONSTANT FINAL)
public:
    explicit Localization(Language language, QObject *parent = nullptr);

    // The text of `key` with `args` in its placeholders (views call it as tr(key, [args])).
    Q_INVOKABLE QString tr(const QString &key, const QVariantList &args = {}) const;
    QString text(const QString &key, const QStringList &args = {}) const;
    // The text of `key` about `count`, which fills its first placeholder: "<key>_one" when the
    // count is 1 and the language has that form, else the text of `key`.
    Q_INVOKABLE QString countText(const QString &key, qint64 count) const;

    Language language() const { return m_language; }
    QString languageCode() const { return corvela::languageCode(m_language); }
    bool contains(const QString &key) const { return m_texts.contains(key); }

    // The flat key -> text table of a translation file; empty when it is missing or malformed.
    static QHash<QString, QString> loadFile(const QString &path);
    static QString filePath(Language language);

private:
    Language m_language;
    QHash<QString, QString> m_texts;
    mutable QSet<QString> m_reportedMissing;
};

} // namespace corvela
