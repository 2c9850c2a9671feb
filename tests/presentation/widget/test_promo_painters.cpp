// The promo card painters drawn into images: where the triangle, the notches and the dashes fall.

#include "presentation/widget/promo_divider.h"
#include "presentation/widget/triangle_painter.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace corvela;

namespace {

// Whether `point` of `image` is painted (dark on the white ground).
bool inked(const QImage &image, QPoint point)
{
    // qGray weighs the channels into 0 to 255, so the soft edge of a black shape counts as painted
    // once it covers about half the pixel.
    return qGray(image.pixel(point)) < 128;
}

// A new QImage holds uninitialised pixels, so it must be filled before anything is read from it.
QImage blank(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

class PromoPaintersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // At x = 18 of 20 the triangle reaches only from about 9 to 11, so y = 10 is painted and y = 2
    // and 18 are not. At x = 2 it spans about 1 to 19, which takes in y = 2.
    void triangleFillsItsBoxPointingRight_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("painted");
        QTest::newRow("middle of the left edge") << QPoint(1, 10) << true;
        QTest::newRow("near the top-left corner") << QPoint(2, 2) << true;
        QTest::newRow("near the tip") << QPoint(18, 10) << true;
        QTest::newRow("top-right corner") << QPoint(18, 2) << false;
        QTest::newRow("bottom-right corner") << QPoint(18, 18) << false;
    }

    void triangleFillsItsBoxPointingRight()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, painted);
        QImage image = blank(QSize(20, 20));
        QPainter painter(&image);
        TrianglePainter::paintTriangle(painter, QSizeF(20, 20), Qt::black);
        painter.end();
        QCOMPARE(inked(image, point), painted);
    }

    // Notch centres lie 16 from either end, at 16 and 160 - 16 = 144. Dashes start at 28 and
    // repeat every 16, 8 on and 8 off: y = 120 is 92 past the start, 12 into its period, so in a
    // gap.
    void dividerNotchesAndDashes_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("painted");
        // The line runs down x = 8 of a 16 x 160 box.
        QTest::newRow("top notch centre") << QPoint(8, 16) << true;
        QTest::newRow("top notch, left of the line") << QPoint(2, 16) << true;
        QTest::newRow("top notch, right of the line") << QPoint(13, 16) << true;
        QTest::newRow("under the top notch, before the dashes") << QPoint(8, 26) << false;
        QTest::newRow("first dash (28-36)") << QPoint(8, 30) << true;
        // Two wide around x = 8 means 7 to 9, so x = 11 stays white.
        QTest::newRow("first dash is 2 wide") << QPoint(11, 30) << false;
        QTest::newRow("first gap (36-44)") << QPoint(8, 40) << false;
        QTest::newRow("second dash (44-52)") << QPoint(8, 46) << true;
        QTest::newRow("a later gap (116-124)") << QPoint(8, 120) << false;
        QTest::newRow("bottom notch centre") << QPoint(8, 144) << true;
        QTest::newRow("bottom notch, right of the line") << QPoint(14, 142) << true;
    }

    void dividerNotchesAndDashes()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, painted);
        QImage image = blank(QSize(16, 160));
        QPainter painter(&image);
        PromoDivider::paintDivider(painter, 8, 160, Qt::black);
        // Painting has to be finished before the image's pixels are read.
        painter.end();
        QCOMPARE(inked(image, point), painted);
    }
};

QTEST_MAIN(PromoPaintersTest)
#include "test_promo_painters.moc"
