// The phone's text size reaches the kit's texts: a button and a text field grow with it, so their
// texts are not cut at 1.5 times the normal size.

#include "presentation/app_shell.h"
#include "presentation/app_theme.h"
#include "support/view_rig.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Keeps the statically linked QML module in the program, so that PrimaryButton and
// PrimaryTextField can be created from text.
Q_IMPORT_QML_PLUGIN(Corvela_RidePlugin)

using namespace corvela;

namespace {

// The first Text item under `item` (depth first).
QQuickItem *firstText(QQuickItem *item)
{
    // Asks by class name because QQuickText is a private Qt class. Types derived from it match as
    // well.
    if (item->inherits("QQuickText"))
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *text = firstText(child))
            return text;
    // Tells the calling level that this branch holds no text, so it goes on with the next child.
    return nullptr;
}

} // namespace

class TextScaleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after each data row, failed ones too. The scale is static and outlives the
    // row's shell, so without the reset the second row would take its "normal" measurements at
    // 1.5.
    void cleanup() { AppTheme::setTextScale(1.0); }

    void kitTextsFollowTheScale_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<int>("normalPixels");
        QTest::newRow("button") << QByteArray("PrimaryButton { width: 320; title: 'Book a ride' }") << 16;
        QTest::newRow("text field label")
            << QByteArray("PrimaryTextField { width: 320; labelText: 'Contact name'; text: 'An' }") << 11;
    }

    void kitTextsFollowTheScale()
    {
        QFETCH(QByteArray, qml);
        QFETCH(int, normalPixels);
        AppShell shell(Language::en);
        test::ViewRig views(shell);

        QQuickItem *normal = views.place(qml);
        QVERIFY(normal);
        QQuickItem *normalText = firstText(normal);
        QVERIFY(normalText);
        QCOMPARE(normalText->property("font").value<QFont>().pixelSize(), normalPixels);
        // Copied before the scale changes, so the later comparison uses the unscaled height.
        const qreal normalHeight = normalText->height();

        QVERIFY(AppTheme::setTextScale(1.5));
        QQuickItem *large = views.place(qml);
        QVERIFY(large);
        views.settle();
        QQuickItem *largeText = firstText(large);
        QVERIFY(largeText);
        // The button gives 16 * 1.5 = 24. The field label gives 11 * 1.5 = 16.5, which qRound
        // takes up to 17.
        QCOMPARE(largeText->property("font").value<QFont>().pixelSize(), qRound(normalPixels * 1.5));
        // The bound is 1.3 and not 1.5 because pixel sizes and line heights are rounded and need
        // not grow by the exact factor.
        QVERIFY(largeText->height() > normalHeight * 1.3);
        // The control holds its text whole.
        const QRectF textInControl = largeText->mapRectToItem(large, largeText->boundingRect());
        // The text's rectangle was mapped into the control's own coordinates, so the control
        // starts at 0,0. Touching an edge still counts as inside, and the message prints both
        // sizes when the text sticks out.
        QVERIFY2(QRectF(0, 0, large->width(), large->height()).contains(textInControl),
                 qPrintable(QStringLiteral("text %1,%2 %3x%4 in %5x%6")
                                .arg(textInControl.x())
                                .arg(textInControl.y())
                                .arg(textInControl.width())
                                .arg(textInControl.height())
                                .arg(large->width())
                                .arg(large->height())));
    }
};

QTEST_MAIN(TextScaleTest)
#include "test_text_scale.moc"
