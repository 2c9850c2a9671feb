#pragma once
// An input filter that upper-cases every edit and keeps the cursor where the edit left it
// (the promo code field uses it).

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace corvela {

class UpperCaseTextFormatter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
public:
    using QObject::QObject;

    struct Value
    {
        QString text;
        int selectionStart = 0;
        int selectionEnd = 0;
        bool operator==(const Value &) const = default;
    };

    static Value formatEditUpdate(const Value &oldValue, const Value &newValue)
    {
        Q_UNUSED(oldValue);
        return Value{newValue.text.toUpper(), newValue.selectionStart, newValue.selectionEnd};
    }

    Q_INVOKABLE QString format(const QString &text) const { return text.toUpper(); }
};

} // namespace corvela
