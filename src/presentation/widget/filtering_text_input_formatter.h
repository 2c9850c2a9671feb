#pragma once
// An input filter that keeps only the characters matching `allow` (one character class, such as
// "[+0-9]") and drops every other character of an edit: phone and driver-code fields use it.

#include <QObject>
#include <QRegularExpression>
#include <QtQml/qqmlregistration.h>

namespace corvela {

class FilteringTextInputFormatter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString allow READ allow WRITE setAllow NOTIFY allowChanged FINAL)
public:
    using QObject::QObject;

    QString allow() const { return m_allow.pattern(); }
    void setAllow(const QString &pattern)
    {
        if (pattern == m_allow.pattern())
            return;
        m_allow.setPattern(pattern);
        Q_EMIT allowChanged();
    }

    Q_INVOKABLE QString format(const QString &text) const { return filter(text, m_allow); }

    // `text` without the characters that `allow` does not match.
    static QString filter(const QString &text, const QRegularExpression &allow)
    {
        QString kept;
        kept.reserve(text.size());
        for (const QChar c : text)
            if (allow.match(QString(c)).hasMatch())
                kept.append(c);
        return kept;
    }

Q_SIGNALS:
    void allowChanged();

private:
    QRegularExpression m_allow{QStringLiteral(".")};
};

} // namespace corvela
