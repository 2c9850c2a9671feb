/*
 * Turns an HTML fragment into a full page by removing script elements and then placing the rest in
 * a fixed document frame.
 */
#include "presentation/widget/html_widget.h"

#include <QRegularExpression>

namespace corvela {

QString HtmlPage::wrap(const QString &content)
{
    return QStringLiteral("    <!DOCTYPE html>\n    <html>\n    <meta name=\"viewport\" content=\"width=device-width, "
                          "initial-scale=0.9\">\n    <body>\n    <div>\n    ") +
           content + QStringLiteral("\n    </div>\n    </body>\n    </html>\n    ");
}

QString HtmlPage::withoutScripts(const QString &content)
{
    // A script element with no closing tag is matched through to the end of the content.
    static const QRegularExpression element(QStringLiteral("<script\\b[^>]*>.*?(</script\\s*>|$)"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression selfClosed(QStringLiteral("<script\\b[^>]*/>"),
                                               QRegularExpression::CaseInsensitiveOption);
    QString out = content;
    // Self-closed tags must go first: otherwise, in `<script src="a"/>Hi`, the other pattern would
    // remove "Hi" too.
    out.remove(selfClosed);
    out.remove(element);
    return out;
}

QString HtmlPage::page(const QString &content)
{
    // Stripping comes before wrapping, or an unclosed script would also take the frame's closing
    // tags.
    return wrap(withoutScripts(content));
}

} // namespace corvela
