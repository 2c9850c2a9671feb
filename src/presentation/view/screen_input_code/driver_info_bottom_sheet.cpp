/*
 * Puts a driver's details on an overlay route and passes the rider's answer to the caller's
 * actions. Confirming leaves the sheet up, while rejecting removes its route before the action
 * runs.
 */
#include "presentation/view/screen_input_code/driver_info_bottom_sheet.h"

#include "presentation/view/screen_route.h"

namespace corvela {

DriverInfoBottomSheet *DriverInfoBottomSheet::show(Navigator &navigator, const DriverInfoBookNow &driver,
                                                   const QString &defaultAvatar, Actions actions)
{
    return pushOverlay(navigator, std::make_unique<DriverInfoBottomSheet>(driver, defaultAvatar, std::move(actions)),
                       routeName,
                       moduleView(QStringLiteral("presentation/view/screen_input_code/DriverInfoBottomSheet.qml")),
                       Route::Options{Route::Kind::Dialog, false, false});
}

DriverInfoBottomSheet::DriverInfoBottomSheet(const DriverInfoBookNow &driver, const QString &defaultAvatar,
                                             Actions actions)
    : m_driver(driver)
    , m_avatarUrl(driver.driverAvatar.value_or(QString()).isEmpty() ? defaultAvatar : *driver.driverAvatar)
    , m_actions(std::move(actions))
{}

QString DriverInfoBottomSheet::rating() const
{
    // A driver without a rating shows "0.0".
    return QString::number(m_driver.driverRating.value_or(0), 'f', 1);
}

void DriverInfoBottomSheet::thisIsMyDriver()
{
    if (m_actions.confirm)
        m_actions.confirm();
}

void DriverInfoBottomSheet::notMyDriver()
{
    // Closing destroys this controller with its route: keep the action first.
    const auto reject = m_actions.reject;
    close();
    if (reject)
        reject();
}

void DriverInfoBottomSheet::close()
{
    // Removes this sheet's own route rather than whichever is on top; once the route is gone the
    // pointer is null and nothing happens.
    if (m_route && m_route->navigator())
        m_route->navigator()->removeRoute(m_route);
}

} // namespace corvela
