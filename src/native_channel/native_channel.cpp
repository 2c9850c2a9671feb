/*
 * Turns the host's quick-booking call into a navigation inside the module. The installed handler
 * accepts one method name, decodes and checks its JSON argument, and then passes the route and the
 * stops to the push callback. A failed check leaves as an exception before anything is pushed.
 */
#include "native_channel/native_channel.h"

#include "core/error.h"
#include "core/extensions/string_extension.h"
#include "core/json/json_reader.h"
#include "platform_channel/json_variant.h"
#include "platform_channel/method_channel.h"

#include "corvela/ride_module.h"

#include <cmath>

namespace corvela {

namespace {

const QString quickBookingRoute = QStringLiteral("/quick-booking");

// Decodes fully before navigating, so a bad argument changes nothing.
QCoro::Task<QVariant> handle(NativeChannel::Push push, QString method, QVariant arguments)
{
    // Other method names complete normally with an invalid QVariant, so the caller sees no error
    // for them.
    if (method != QLatin1String("quickBooking"))
        co_return QVariant();
    // Without an argument the route opens with an invalid QVariant instead of a stop list.
    if (!arguments.isValid() || arguments.typeId() == QMetaType::Nullptr) {
        push(quickBookingRoute, QVariant());
        co_return QVariant();
    }
    if (arguments.typeId() != QMetaType::QString)
        throw PlatformError(QStringLiteral("quickBooking: expected a JSON text argument"));
    const QList<RouteStop> stops = NativeChannel::readQuickBooking(arguments.toString());
    push(quickBookingRoute, QVariant::fromValue(stops));
    co_return QVariant();
}

} // namespace

NativeChannel::NativeChannel(Push push)
    : m_push(std::move(push))
{}

QString NativeChannel::channelName()
{
    return QStringLiteral(CORVELA_CHANNEL_FROM_NATIVE);
}

void NativeChannel::channelMethodFromNative() const
{
    // The lambda keeps its own copy of the callback, so the handler does not depend on this
    // object's lifetime.
    MethodChannel(channelName()).setMethodCallHandler([push = m_push](QString method, QVariant arguments) {
        return handle(push, std::move(method), std::move(arguments));
    });
}

QList<RouteStop> NativeChannel::readQuickBooking(const QString &text)
{
    const Json json = parseJson(text.toUtf8());
    const QList<RouteStop> stops = JsonReader(json).asList(routeStopFromHost);
    // What cannot be a route is refused here, before any screen shows it or a back end prices it.
    if (stops.size() > kMaxStops)
        throw PlatformError(QStringLiteral("quickBooking: a route has a pickup and at most two drop-offs, not %1 stops")
                                .arg(stops.size()));
    for (qsizetype i = 0; i < stops.size(); ++i) {
        const RouteStop &stop = stops[i];
        // The negated comparisons also refuse NaN, for which <= is false; a latitude of exactly 90
        // passes, 90.1 does not.
        if (!(std::abs(stop.lat) <= 90) || !(std::abs(stop.lng) <= 180))
            throw PlatformError(QStringLiteral("quickBooking: stop %1 lies outside the earth's coordinates").arg(i));
        if (hasControlCharacters(stop.address) || hasControlCharacters(stop.shortAddress))
            throw PlatformError(QStringLiteral("quickBooking: the address of stop %1 holds control characters").arg(i));
    }
    return stops;
}

} // namespace corvela
