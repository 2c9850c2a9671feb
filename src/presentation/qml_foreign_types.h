#pragma once
// Types of the lower layers that views reach through properties, made known to the QML tooling
// (qmllint, the type compiler) from here so that those layers stay free of QML. None can be
// created from QML.

#include "config/routes/navigator.h"
#include "config/routes/route.h"
#include "core/platform/location_service.h"
#include "presentation/localization.h"
#include "presentation/utils/toast_util.h"

#include <QtQml/qqml.h>

namespace corvela {

struct NavigatorForeign
{
    Q_GADGET
    QML_FOREIGN(corvela::Navigator)
    QML_ANONYMOUS
};

struct RouteForeign
{
    Q_GADGET
    QML_FOREIGN(corvela::Route)
    QML_NAMED_ELEMENT(Route)
    QML_UNCREATABLE("Routes are made by the navigator.")
};

struct LocationServiceForeign
{
    Q_GADGET
    QML_FOREIGN(corvela::LocationService)
    QML_ANONYMOUS
};

struct LocalizationForeign
{
    Q_GADGET
    QML_FOREIGN(corvela::Localization)
    QML_ANONYMOUS
};

struct ToastUtilForeign
{
    Q_GADGET
    QML_FOREIGN(corvela::ToastUtil)
    QML_ANONYMOUS
};

} // namespace corvela
