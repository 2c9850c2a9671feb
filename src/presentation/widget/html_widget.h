#pragma once
// The page an HTML fragment is shown in. The views draw it as rich text, which has no script
// engine; script elements are dropped as well so their source never shows as text.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace corvela {

class HtmlPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The fixed page around a fragment, exactly as the promo description is served in.
    static QString wrap(const QString &content);
    // The fragment without script elements and their content.
    static QString withoutScripts(const QString &content);
    // What the view loads: the wrapped page of the fragment without scripts.
    Q_INVOKABLE static QString page(const QString &content);
};

} // namespace corvela
