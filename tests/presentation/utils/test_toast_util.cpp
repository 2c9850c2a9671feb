// The toast queue (timing, order, placement with the keyboard) and the text an error shows.

#include "data/datasources/remote/http_client_error.h"
#include "presentation/localization.h"
#include "presentation/utils/error_text.h"
#include "presentation/utils/toast_util.h"
#include "support/json_text.h"

#include <QSignalSpy>
#include <QTest>

using namespace corvela;
using corvela::test::j;

namespace {

// Wraps the body in a 400 response; status and kind stay fixed, so the rows that use it differ
// only in what the server wrote.
ErrorPtr badResponse(const QByteArray &body)
{
    HttpResponse response;
    response.status = 400;
    response.body = body;
    return HttpClientError(HttpClientError::Kind::BadResponse, QStringLiteral("400"), response).share();
}

} // namespace

// Every case builds its own ToastUtil, so a toast left from one case can't count as shown or
// waiting in the next. The timed cases wait on the real clock while the event loop runs.
class ToastUtilTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void errorToastText_data()
    {
        QTest::addColumn<ErrorPtr>("error");
        QTest::addColumn<QString>("shown"); // empty: the generic text

        // Both fields are filled, so the row proves that description wins: "x" must not be shown.
        QTest::newRow("description") << badResponse(j("{'description':'Card declined','message':'x'}"))
                                     << "Card declined";
        QTest::newRow("message when no description") << badResponse(j("{'message':'Try later'}")) << "Try later";
        // A JSON null counts as absent and lets message through, while the empty string in the
        // next row counts as present.
        QTest::newRow("null description falls to message")
            << badResponse(j("{'description':null,'message':'m'}")) << "m";
        // The empty description is taken as it is, so "Try later" is passed over and the toast
        // ends with the generic text.
        QTest::newRow("empty description") << badResponse(j("{'description':'','message':'Try later'}")) << "";
        // A number is not turned into the text "5"; a description of another type gives the
        // generic text.
        QTest::newRow("description not text") << badResponse(j("{'description':5}")) << "";
        QTest::newRow("html error page") << badResponse("<html><body>502 Bad Gateway</body></html>") << "";
        // The description sits inside a list, and the list isn't searched: the body itself has to
        // be an object.
        QTest::newRow("json list") << badResponse(j("[{'description':'x'}]")) << "";
        QTest::newRow("time-out")
            << HttpClientError(HttpClientError::Kind::ReceiveTimeout, QStringLiteral("timeout")).share() << "";
        QTest::newRow("other failure") << PlainError(QStringLiteral("disk full")).share() << "";
        QTest::newRow("no error at all") << ErrorPtr() << "";
    }

    void errorToastText()
    {
        QFETCH(ErrorPtr, error);
        QFETCH(QString, shown);
        Localization localization(Language::vi);
        ToastUtil toasts(localization);
        toasts.showErrorToast(error);
        // The generic text is looked up in the same Localization the toasts use, so the comparison
        // doesn't depend on the wording of the translation.
        const QString expected = shown.isEmpty() ? localization.text(QStringLiteral("something_went_wrong")) : shown;
        QCOMPARE(toasts.message(), expected);
        QCOMPARE(toasts.backgroundColor(), QColor(ToastUtil::kErrorBackground));
        QCOMPARE(toasts.placement(), QStringLiteral("bottom"));
    }

    void toastsQueueOneAfterAnother()
    {
        Localization localization(Language::en);
        ToastUtil toasts(localization);
        // Started before the first toast, so the measured time can't be shorter than the toast's
        // own and the lower bounds below hold on a slow machine too.
        QElapsedTimer clock;
        clock.start();
        toasts.showErrorMsg(QStringLiteral("first"));
        toasts.showSuccessIconMsg(QStringLiteral("second"));
        QCOMPARE(toasts.message(), QStringLiteral("first"));
        // pending() leaves out the toast on screen: two were asked for, one waits.
        QCOMPARE(toasts.pending(), 1);

        // Shown for 2 s, then fading for 350 ms while still on screen.
        QTRY_VERIFY_WITH_TIMEOUT(!toasts.showing(), 3000);
        // showing() turns false when the fade starts, but the message stays until the fade ends.
        // The second toast can therefore come no earlier than 2000 + 350 = 2350 ms.
        QVERIFY(clock.elapsed() >= ToastUtil::kShowMs);
        QCOMPARE(toasts.message(), QStringLiteral("first"));
        QTRY_COMPARE_WITH_TIMEOUT(toasts.message(), QStringLiteral("second"), 1000);
        QVERIFY(clock.elapsed() >= ToastUtil::kShowMs + ToastUtil::kFadeMs);
        QVERIFY(toasts.showing());
        QCOMPARE(toasts.iconRes(), QStringLiteral("res/image/ic_check_circle.png"));
        QCOMPARE(toasts.backgroundColor(), QColor(ToastUtil::kSuccessBackground));
        QCOMPARE(toasts.placement(), QStringLiteral("top"));
    }

    void aMessageShownOrWaitingIsNotQueuedAgain()
    {
        Localization localization(Language::en);
        ToastUtil toasts(localization);
        toasts.showErrorMsg(QStringLiteral("invalid code"));
        toasts.showErrorMsg(QStringLiteral("invalid code"));
        toasts.showSuccessIconMsg(QStringLiteral("applied"));
        toasts.showSuccessIconMsg(QStringLiteral("applied"));
        // "applied" was queued in between, yet this one is still dropped: a new message is
        // compared with the toast on screen as well as with those waiting. Five calls leave one
        // shown and one waiting.
        toasts.showErrorMsg(QStringLiteral("invalid code"));
        QCOMPARE(toasts.message(), QStringLiteral("invalid code"));
        QCOMPARE(toasts.pending(), 1);
        // Once gone, the same message may come again.
        QTRY_COMPARE_WITH_TIMEOUT(toasts.message(), QStringLiteral("applied"), 3000);
        // By now "applied" is on screen and "invalid code" is neither shown nor queued, so it is
        // accepted and waits.
        toasts.showErrorMsg(QStringLiteral("invalid code"));
        QCOMPARE(toasts.pending(), 1);
    }

    void bottomToastMovesToTheMiddleWhileTheKeyboardIsOpen()
    {
        Localization localization(Language::en);
        ToastUtil toasts(localization);
        toasts.showSuccessMsg(QStringLiteral("saved"));
        QCOMPARE(toasts.placement(), QStringLiteral("bottom"));
        toasts.setKeyboardVisible(true);
        QCOMPARE(toasts.placement(), QStringLiteral("center"));
        toasts.setKeyboardVisible(false);
        QCOMPARE(toasts.placement(), QStringLiteral("bottom"));
    }

    void topToastStaysAtTheTopWithTheKeyboard()
    {
        Localization localization(Language::en);
        ToastUtil toasts(localization);
        // The keyboard opens before the toast exists, so the placement is worked out with it
        // already up.
        toasts.setKeyboardVisible(true);
        toasts.showToast(Qt::white, QStringLiteral("hi"), ToastUtil::Gravity::Top);
        QCOMPARE(toasts.placement(), QStringLiteral("top"));
    }
};

QTEST_MAIN(ToastUtilTest)
#include "test_toast_util.moc"
