#pragma once
// The names of the module's routes, as the route table matches them. Screens open routes by
// these constants, never by spelling a name again.

#include <QLatin1String>

namespace corvela::RouteNames {

inline constexpr QLatin1String home("/");
inline constexpr QLatin1String addLocation("/add-location");
inline constexpr QLatin1String quickBooking("/quick-booking");
inline constexpr QLatin1String booking("/booking");
inline constexpr QLatin1String promoCodeList("/promo-code-list");
inline constexpr QLatin1String addSavePlace("/add-save-place");
inline constexpr QLatin1String savePlaceList("/save-place-list");
inline constexpr QLatin1String addSingleLocation("/add-single-location");
inline constexpr QLatin1String pickAddress("/pick-address");
inline constexpr QLatin1String confirmDestination("/confirm-destination");
inline constexpr QLatin1String inputCode("/input-code");
inline constexpr QLatin1String forOtherBooking("/for-other-booking");
// Opened by PromoCodeDetailScreen::show with its arguments; the name alone opens nothing.
inline constexpr QLatin1String promoCodeDetail("/promo-code-detail");

} // namespace corvela::RouteNames
