#pragma once
// The sheet that shows the driver a book-now code designates (photo, rating, name, plate) and
// asks the rider to confirm; it cannot be dismissed by a tap outside, a drag or the back action.
// Its buttons run the input-code screen's actions; "this_is_my_driver" leaves it open while the
// order is created.

#include "domain/entities/driver_info_book_now.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace corvela {

class Navigator;
class Route;

class DriverInfoBottomSheet : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("shown by the input-code screen")
    Q_PROPERTY(QString avatarUrl READ avatarUrl CONSTANT FINAL)
    Q_PROPERTY(QString name READ name CONSTANT FINAL)
    Q_PROPERTY(QString plateNumber READ plateNumber CONSTANT FINAL)
    Q_PROPERTY(QString rating READ rating CONSTANT FINAL)
public:
    struct Actions
    {
        std::function<void()> confirm; // "this_is_my_driver"
        std::function<void()> reject;  // "not_my_driver" and the close icon, after the sheet closed
    };

    static inline const QString routeName = QStringLiteral("sheet/driver");

    // Raises the sheet; returns its controller (owned by its route).
    static DriverInfoBottomSheet *show(Navigator &navigator, const DriverInfoBookNow &driver,
                                       const QString &defaultAvatar, Actions actions);

    DriverInfoBottomSheet(const DriverInfoBookNow &driver, const QString &defaultAvatar, Actions actions);

    void setRoute(Route *route) { m_route = route; }

    QString avatarUrl() const { return m_avatarUrl; }
    QString name() const { return m_driver.driverName.value_or(QString()); }
    QString plateNumber() const { return m_driver.driverPlateNumber.value_or(QString()); }
    // The rating with one decimal (4.86 shows 4.9).
    QString rating() const;

    Q_INVOKABLE void thisIsMyDriver();
    Q_INVOKABLE void notMyDriver();
    // Closes the sheet without running anything (the error dialog's "agree").
    void close();

private:
    DriverInfoBookNow m_driver;
    QString m_avatarUrl;
    Actions m_actions;
    QPointer<Route> m_route;
};

} // namespace corvela
