/*
 * Builds a style by applying the rules of a JSON document to a MapStyle that starts with its
 * default colours. A rule's feature is resolved to pointers to the colour members it paints, and
 * its stylers write through them, so a colour applied later overwrites an earlier one. Checking
 * and painting are separate: a rule that paints nothing here still has its colour and visibility
 * values checked. Errors leave as exceptions, so the caller gets a finished style or none.
 */
#include "presentation/widget/map/map_style.h"

#include "core/json/json_reader.h"

#include <QRegularExpression>

namespace corvela {

namespace {

QColor readColor(const JsonReader &value)
{
    const QString text = value.asText();
    // Narrower than QColor::fromString, which would also accept names such as "red" and short
    // forms such as #rgb.
    static const QRegularExpression pattern(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (!pattern.match(text).hasMatch())
        throw JsonReadError(
            (value.path() + QStringLiteral(": expected a colour #rrggbb, got \"") + text + QStringLiteral("\""))
                .toStdString());
    return QColor::fromString(text);
}

// Which of our colours a feature type paints; the wider types ("road", "all") paint their parts.
QList<QColor MapStyle::*> targets(const QString &feature)
{
    if (feature == QLatin1String("all"))
        return {&MapStyle::land, &MapStyle::street, &MapStyle::mainRoad, &MapStyle::park, &MapStyle::water};
    if (feature == QLatin1String("landscape") || feature == QLatin1String("landscape.man_made"))
        return {&MapStyle::land};
    if (feature == QLatin1String("road"))
        return {&MapStyle::street, &MapStyle::mainRoad};
    if (feature == QLatin1String("road.local"))
        return {&MapStyle::street};
    if (feature == QLatin1String("road.arterial") || feature == QLatin1String("road.highway"))
        return {&MapStyle::mainRoad};
    if (feature == QLatin1String("poi.park"))
        return {&MapStyle::park};
    if (feature == QLatin1String("water"))
        return {&MapStyle::water};
    // An empty list makes the caller's loop do nothing, so an unknown feature is skipped, not
    // rejected.
    return {};
}

} // namespace

MapStyle MapStyle::fromJson(const QByteArray &document)
{
    const Json root = parseJson(document);
    MapStyle style;
    const JsonReader reader(root);
    reader.asList([&style](const JsonReader &rule) {
        rule.requireObject();
        const QString feature = rule.optText("featureType").value_or(QStringLiteral("all"));
        const QString element = rule.optText("elementType").value_or(QStringLiteral("all"));
        // The prefix test lets "geometry.fill" paint as well, while "labels" does not.
        const bool paintsGeometry = element == QLatin1String("all") || element.startsWith(QLatin1String("geometry"));
        rule.at("stylers").asList([&](const JsonReader &styler) {
            styler.requireObject();
            if (styler.has("color")) {
                // Read before the element is considered, so a malformed colour fails the document
                // even in a rule for labels.
                const QColor color = readColor(styler.at("color"));
                if (paintsGeometry)
                    for (QColor MapStyle::*target : targets(feature))
                        style.*target = color;
            }
            if (styler.has("visibility")) {
                const QString visibility = styler.text("visibility");
                if (visibility != QLatin1String("on") && visibility != QLatin1String("off") &&
                    visibility != QLatin1String("simplified"))
                    throw JsonReadError((styler.path() + QStringLiteral(".visibility: unknown value \"") + visibility +
                                         QStringLiteral("\""))
                                            .toStdString());
                // "simplified" counts as shown; only "off" hides the parks.
                if (feature == QLatin1String("poi.park") || feature == QLatin1String("poi"))
                    style.parksVisible = visibility != QLatin1String("off");
            }
            return 0;
        });
        return 0;
    });
    return style;
}

} // namespace corvela
