#pragma once
// Route lines on the screen: the runs of a line that fall inside the view, and the triangles the
// scene graph draws them with (butt caps, mitred joins, a one-device-pixel fringe that fades out
// in place of antialiasing). Rebuilding the triangles each frame costs far less than redrawing
// and uploading a full-screen image, which is what keeps dragging smooth on a phone.

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSGGeometry>

#include <functional>

namespace corvela::RouteLineGeometry {

// The pieces of the line `points` (mapped to the screen by `toScreen`) that fall inside `clip`,
// each a polyline of at least two points.
QList<QList<QPointF>> visibleRuns(const QList<QPointF> &points, const std::function<QPointF(const QPointF &)> &toScreen,
                                  const QRectF &clip);

// Number of vertices `fill` writes for these runs.
int vertexCount(const QList<QList<QPointF>> &runs);

// Writes the triangles of `runs` drawn `width` logical pixels wide in `color` into `vertices`
// (vertexCount(runs) of them); `devicePixelRatio` sizes the fading fringe.
void fill(const QList<QList<QPointF>> &runs, double width, const QColor &color, double devicePixelRatio,
          QSGGeometry::ColoredPoint2D *vertices);

} // namespace corvela::RouteLineGeometry
