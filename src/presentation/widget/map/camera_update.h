#pragma once
// A requested camera change: a target with a zoom, or a box to fit with a padding in logical
// pixels around it.

#include "presentation/widget/map/camera_position.h"
#include "presentation/widget/map/lat_lng_bounds.h"

#include <optional>
#include <variant>

namespace corvela {

class CameraUpdate
{
public:
    struct ToPosition
    {
        LatLng target;
        std::optional<double> zoom; // none keeps the current zoom
    };
    struct ToBounds
    {
        LatLngBounds bounds;
        double padding = 0;
    };

    static CameraUpdate newLatLng(LatLng target) { return CameraUpdate(ToPosition{target, std::nullopt}); }
    static CameraUpdate newLatLngZoom(LatLng target, double zoom) { return CameraUpdate(ToPosition{target, zoom}); }
    static CameraUpdate newCameraPosition(const CameraPosition &p) { return newLatLngZoom(p.target, p.zoom); }
    static CameraUpdate newLatLngBounds(const LatLngBounds &bounds, double padding)
    {
        return CameraUpdate(ToBounds{bounds, padding});
    }

    const std::variant<ToPosition, ToBounds> &kind() const { return m_kind; }

private:
    explicit CameraUpdate(std::variant<ToPosition, ToBounds> kind)
        : m_kind(std::move(kind))
    {}
    std::variant<ToPosition, ToBounds> m_kind;
};

} // namespace corvela
