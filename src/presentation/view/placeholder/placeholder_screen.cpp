/*
 * Turns the argument a route was opened with into one readable line, kept beside the screen and
 * route names. argumentText hands the stored variant to describe, which tests the specific cases
 * first: empty, text, stops, booking parameters. What none of them answers gets a generic reading:
 * list size, string form or the bare type name.
 */
#include "presentation/view/placeholder/placeholder_screen.h"

#include "domain/entities/booking_params.h"

#include <QSequentialIterable>
#include <QStringList>

namespace corvela {

namespace {

// The stops by their short names, pickup first: what a route screen would list.
QString describeStops(const QList<RouteStop> &stops)
{
    QStringList names;
    for (const RouteStop &stop : stops)
        names.append(stop.shortAddress.isEmpty() ? stop.address : stop.shortAddress);
    return QStringLiteral("stops: ") + names.join(QStringLiteral(" > "));
}

} // namespace

PlaceholderScreen::PlaceholderScreen(ScreenContext context, QString screenName, QString routeName, QVariant argument)
    : m_context(std::move(context))
    , m_screenName(std::move(screenName))
    , m_routeName(std::move(routeName))
    , m_argument(std::move(argument))
{}

QUrl PlaceholderScreen::view()
{
    return moduleView(QStringLiteral("presentation/view/placeholder/PlaceholderScreen.qml"));
}

void PlaceholderScreen::back()
{
    m_context.close();
}

QString PlaceholderScreen::argumentText() const
{
    return describe(m_argument);
}

QString PlaceholderScreen::describe(const QVariant &argument)
{
    if (!argument.isValid() || argument.isNull())
        return QStringLiteral("none");
    if (argument.metaType() == QMetaType::fromType<QString>())
        return QLatin1Char('"') + argument.toString() + QLatin1Char('"');
    if (argument.metaType() == QMetaType::fromType<QList<RouteStop>>())
        return describeStops(argument.value<QList<RouteStop>>());
    if (argument.metaType() == QMetaType::fromType<BookingParams>()) {
        const auto params = argument.value<BookingParams>();
        // Stops win over an order id when both are set. With neither, control leaves this block
        // and the generic reading below applies.
        if (params.routeStops)
            return describeStops(*params.routeStops);
        if (params.orderId)
            return QStringLiteral("order ") + *params.orderId;
    }
    const QString type = QString::fromLatin1(argument.typeName());
    // Lists are tested before strings because a QStringList also converts to QString. A list of
    // four ints reads as its type name followed by "of 4".
    if (argument.canConvert<QVariantList>()) {
        const auto list = argument.value<QSequentialIterable>();
        return type + QStringLiteral(" of ") + QString::number(list.size());
    }
    if (argument.canConvert<QString>())
        return type + QStringLiteral(": ") + argument.toString();
    return type;
}

} // namespace corvela
