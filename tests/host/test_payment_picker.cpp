// The development host's payment picker: its window shows the profile's methods and answers the
// one tapped, or null when it is closed.

#include "payment_picker.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

using namespace corvela;
using namespace corvela::host;

namespace {
QWindow *pickerWindow()
{
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (window->property("labels").isValid() && window->isVisible())
            return window;
    return nullptr;
}
} // namespace

class PaymentPickerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answersTheTappedMethodTwice()
    {
        PaymentPicker picker({{QStringLiteral("CASH"), std::nullopt, QStringLiteral("Cash")},
                              {QStringLiteral("CARD"), QStringLiteral("card-4242"), QStringLiteral("Visa")}});
        // Twice: the second picker's component may come from a cache that is ready at once.
        for (int round = 0; round < 2; ++round) {
            QCoro::Task<Json> picking = picker.pick(QStringLiteral("Pay with"));
            QTRY_VERIFY(pickerWindow());
            QCOMPARE(pickerWindow()->property("labels").toStringList(), QStringList({"Cash", "Visa"}));
            QMetaObject::invokeMethod(pickerWindow(), "chosen", Q_ARG(int, 1));
            const Json choice = QCoro::waitFor(std::move(picking));
            QCOMPARE(QString::fromStdString(choice.dump()),
                     QStringLiteral("{\"code\":\"CARD\",\"method_id\":\"card-4242\"}"));
            QTRY_VERIFY(!pickerWindow());
        }
    }

    void closingAnswersNull()
    {
        PaymentPicker picker({{QStringLiteral("CASH"), std::nullopt, QStringLiteral("Cash")}});
        QCoro::Task<Json> picking = picker.pick(QStringLiteral("Pay with"));
        QTRY_VERIFY(pickerWindow());
        QMetaObject::invokeMethod(pickerWindow(), "chosen", Q_ARG(int, -1));
        QVERIFY(QCoro::waitFor(std::move(picking)).is_null());
    }
};

QTEST_MAIN(PaymentPickerTest)
#include "test_payment_picker.moc"
