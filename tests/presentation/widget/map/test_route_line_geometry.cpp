// Route lines as the scene graph draws them on hardware: the visible runs of a line and the
// triangles of its core and fading fringe.

#include "presentation/widget/map/route_line_geometry.h"

#include <QTest>

#include <cmath>

using namespace corvela;
using Runs = QList<QList<QPointF>>;

namespace {

const QRectF kClip(0, 0, 100, 100);

Runs runsOf(const QList<QPointF> &points)
{
    return RouteLineGeometry::visibleRuns(
        points, [](const QPointF &p) { return p; }, kClip);
}

QList<QSGGeometry::ColoredPoint2D> trianglesOf(const Runs &runs, double width, double dpr = 1)
{
    QList<QSGGeometry::ColoredPoint2D> vertices(RouteLineGeometry::vertexCount(runs));
    RouteLineGeometry::fill(runs, width, QColor(0x14, 0x22, 0x46), dpr, vertices.data());
    return vertices;
}

// The opaque vertices placed at `at` (the core's corners there).
QList<QPointF> coreCornersAt(const QList<QSGGeometry::ColoredPoint2D> &vertices, const QPointF &at, double reach)
{
    QList<QPointF> corners;
    for (const auto &v : vertices) {
        const QPointF p(v.x, v.y);
        if (v.a == 255 && QLineF(p, at).length() <= reach && !corners.contains(p))
            corners.append(p);
    }
    return corners;
}

} // namespace

class TestRouteLineGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void visibleRuns_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<Runs>("expected");
        QTest::newRow("inside") << QList<QPointF>{{10, 10}, {50, 10}, {50, 50}} << Runs{{{10, 10}, {50, 10}, {50, 50}}};
        QTest::newRow("out and back in") << QList<QPointF>{{10, 50}, {150, 50}, {150, 60}, {90, 60}}
                                         << Runs{{{10, 50}, {100, 50}}, {{100, 60}, {90, 60}}};
        QTest::newRow("passes through") << QList<QPointF>{{-50, 50}, {150, 50}} << Runs{{{0, 50}, {100, 50}}};
        QTest::newRow("outside") << QList<QPointF>{{-10, -10}, {-20, 50}, {-5, 200}} << Runs{};
        QTest::newRow("one point") << QList<QPointF>{{10, 10}} << Runs{};
        QTest::newRow("no points") << QList<QPointF>{} << Runs{};
        QTest::newRow("repeated points") << QList<QPointF>{{10, 10}, {10, 10}, {20, 10}, {20, 10}}
                                         << Runs{{{10, 10}, {20, 10}}};
        QTest::newRow("all at one place") << QList<QPointF>{{10, 10}, {10, 10}} << Runs{};
    }
    void visibleRuns()
    {
        QFETCH(QList<QPointF>, points);
        QFETCH(Runs, expected);
        QCOMPARE(runsOf(points), expected);
    }

    void straightLineHasItsWidthAndAFringe()
    {
        const auto vertices = trianglesOf(Runs{{{0, 50}, {10, 50}}}, 4, 2);
        QCOMPARE(vertices.size(), 18);
        for (const auto &v : vertices) {
            QVERIFY(v.x == 0 || v.x == 10);
            // The edge 2 either side, with a fringe one device pixel wide fading out across it.
            if (v.a == 255)
                QVERIFY2(std::abs(std::abs(v.y - 50) - 1.75) < 1e-5, qPrintable(QString::number(v.y)));
            else
                QVERIFY2(v.a == 0 && std::abs(std::abs(v.y - 50) - 2.25) < 1e-5, qPrintable(QString::number(v.y)));
        }
    }

    void joinsAreMitredAndSharpTurnsLimited()
    {
        // A right angle: the core's corners meet on the diagonal (width 3, core 1 either side at ratio 1).
        auto corners = coreCornersAt(trianglesOf(Runs{{{0, 0}, {10, 0}, {10, 10}}}, 3), {10, 0}, 1.5);
        std::sort(corners.begin(), corners.end(), [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
        QCOMPARE(corners, (QList<QPointF>{{9, 1}, {11, -1}}));

        // Nearly straight back: the miter stays within twice the half width instead of a spike.
        corners = coreCornersAt(trianglesOf(Runs{{{0, 0}, {50, 0}, {0, 1}}}, 3), {50, 0}, 100);
        const auto atTurn = std::count_if(corners.cbegin(), corners.cend(), [](const QPointF &p) {
            return QLineF(p, QPointF(50, 0)).length() <= 2 + 1e-5;
        });
        QCOMPARE(atTurn, 2);
    }
};

QTEST_GUILESS_MAIN(TestRouteLineGeometry)
#include "test_route_line_geometry.moc"
