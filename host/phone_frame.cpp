/*
 * Parses the two command-line measures of the simulated phone, matching the shape with a regular
 * expression first and checking the range afterwards.
 */
#include "phone_frame.h"

#include <QRegularExpression>

namespace corvela::host {

QSize parseSize(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{3,4})x(\\d{3,4})$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return {};
    const int width = match.captured(1).toInt();
    const int height = match.captured(2).toInt();
    // "150x640" matches the pattern but gives an empty size, since 150 is below 200.
    const auto fits = [](int side) { return side >= 200 && side <= 2000; };
    return fits(width) && fits(height) ? QSize(width, height) : QSize();
}

std::optional<std::pair<int, int>> parseInsets(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,3}),(\\d{1,3})$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int top = match.captured(1).toInt();
    const int bottom = match.captured(2).toInt();
    // The pattern admits no sign, so only the upper bound needs a test: "24,201" gives nothing.
    if (top > 200 || bottom > 200)
        return std::nullopt;
    return std::pair{top, bottom};
}

} // namespace corvela::host
