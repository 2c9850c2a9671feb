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

    Q_INVOKABLE QString format(const QString &text) const { return text.toUpper(); }
};

} // namespace corvela
