#include "presentation/widget/map/route_line_geometry.h"

#include <algorithm>
#include <cmath>

namespace corvela::RouteLineGeometry {

namespace {

// A join sharper than this keeps a shortened miter rather than a spike.
constexpr double kMiterLimit = 2.0;
// Each segment: a quad for the core and one for each fringe, two triangles per quad.
constexpr int kVerticesPerSegment = 18;

// Clips the segment a-b to `r` (Liang-Barsky). Returns false when nothing of it is inside.
bool clipSegment(QPointF &a, QPointF &b, const QRectF &r, bool &clippedA, bool &clippedB)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    clippedA = t0 > 0;
    clippedB = t1 < 1;
    const QPointF start = a;
    if (clippedA)
        a = start + QPointF(dx, dy) * t0;
    if (clippedB)
        b = start + QPointF(dx, dy) * t1;
    return true;
}

QPointF unitNormal(const QPointF &a, const QPointF &b)
{
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    return length > 0 ? QPointF(-d.y() / length, d.x() / length) : QPointF();
}

// The offset of a run's vertex `i` for a half width of 1: the segment normal at the ends, the
// miter between the two segment normals inside.
QPointF offsetAt(const QList<QPointF> &run, qsizetype i)
{
    const QPointF before = i > 0 ? unitNormal(run[i - 1], run[i]) : QPointF();
    const QPointF after = i + 1 < run.size() ? unitNormal(run[i], run[i + 1]) : QPointF();
    if (before.isNull())
        return after;
    if (after.isNull())
        return before;
    const QPointF sum = before + after;
    const double length = std::hypot(sum.x(), sum.y());
    if (length < 1e-9) // the line turns straight back
        return before;
    const QPointF miter = sum / length;
    const double scale = std::min(kMiterLimit, 1.0 / std::max(1e-9, QPointF::dotProduct(miter, before)));
    return miter * scale;
}

} // namespace

QList<QList<QPointF>> visibleRuns(const QList<QPointF> &points, const std::function<QPointF(const QPointF &)> &toScreen,
                                  const QRectF &clip)
{
    QList<QList<QPointF>> runs;
    if (points.size() < 2)
        return runs;
    QList<QPointF> run;
    auto flush = [&] {
        if (run.size() >= 2)
            runs.append(std::move(run));
        run = {};
    };
    QPointF previous = toScreen(points.first());
    for (qsizetype k = 1; k < points.size(); ++k) {
        const QPointF next = toScreen(points[k]);
        QPointF a = previous, b = next;
        bool clippedA = false, clippedB = false;
        if (clipSegment(a, b, clip, clippedA, clippedB)) {
            if (run.isEmpty() || clippedA) {
                flush();
                run.append(a);
            }
            if (b != run.constLast()) // repeated points would have no direction
                run.append(b);
            if (clippedB)
                flush();
        } else {
            flush();
        }
        previous = next;
    }
    flush();
    return runs;
}

int vertexCount(const QList<QList<QPointF>> &runs)
{
    int count = 0;
    for (const QList<QPointF> &run : runs)
        count += int(run.size() - 1) * kVerticesPerSegment;
    return count;
}

void fill(const QList<QList<QPointF>> &runs, double width, const QColor &color, double devicePixelRatio,
          QSGGeometry::ColoredPoint2D *vertices)
{
    const double half = width / 2;
    const double fringe = 1.0 / std::max(1.0, devicePixelRatio);
    const double inner = std::max(0.0, half - fringe / 2), outer = half + fringe / 2;
    const QColor premultiplied = QColor::fromRgba(qPremultiply(color.rgba()));
    const uchar r = uchar(premultiplied.red()), g = uchar(premultiplied.green()), b = uchar(premultiplied.blue()),
                a = uchar(premultiplied.alpha());

    QSGGeometry::ColoredPoint2D *out = vertices;
    auto put = [&](const QPointF &p, bool solid) {
        if (solid)
            out->set(float(p.x()), float(p.y()), r, g, b, a);
        else
            out->set(float(p.x()), float(p.y()), 0, 0, 0, 0);
        ++out;
    };
    // Two triangles over the quad whose sides are from0-to0 and from1-to1.
    auto quad = [&](const QPointF &from0, bool solid0, const QPointF &from1, bool solid1, const QPointF &to0,
                    const QPointF &to1) {
        put(from0, solid0);
        put(from1, solid1);
        put(to0, solid0);
        put(from1, solid1);
        put(to1, solid1);
        put(to0, solid0);
    };

    for (const QList<QPointF> &run : runs) {
        QPointF offset = offsetAt(run, 0);
        for (qsizetype i = 0; i + 1 < run.size(); ++i) {
            const QPointF nextOffset = offsetAt(run, i + 1);
            const QPointF p = run[i], q = run[i + 1];
            // The fringe straddles the line's edge, so the line keeps its width.
            const QPointF pIn = offset * inner, qIn = nextOffset * inner;
            const QPointF pOut = offset * outer, qOut = nextOffset * outer;
            quad(p + pOut, false, p + pIn, true, q + qOut, q + qIn); // left fringe
            quad(p + pIn, true, p - pIn, true, q + qIn, q - qIn);    // core
            quad(p - pIn, true, p - pOut, false, q - qIn, q - qOut); // right fringe
            offset = nextOffset;
        }
    }
}

} // namespace corvela::RouteLineGeometry
