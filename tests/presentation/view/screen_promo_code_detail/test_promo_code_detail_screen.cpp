// The promo code detail controller: the code shown as given or loaded by id, the title and terms
// it shows, and its one button ("use later" always enabled without a code record, "use now"
// only for a valid one) that closes the detail before running the opener's action.

#include "config/routes/route_names.h"
#include "presentation/blocs/place_use_case_fakes.h"
#include "presentation/view/screen_promo_code/promo_screen_fakes.h"
#include "presentation/view/screen_promo_code_detail/promo_code_detail_screen.h"
#include "support/screen_rig.h"

#include <QDesktopServices>
#include <QTest>

using namespace corvela;
using namespace corvela::test;
using namespace std::chrono_literals;

namespace {

// Runs the detail controller without a view and reads its state through its getters. A test first
// sets the answer of the fake detail use case if the code is to be loaded, then calls open() with
// an id and perhaps a code record, and finally presses, closes or follows a link. The names on the
// rig's route stack serve as evidence throughout: they show a loading dialog coming and going, the
// detail closing, and, through ran, what was still open when the action ran. LinkCatcher stands in
// for the system's link opener in the one test that needs it.
struct Opened
{
    ScreenRig rig;
    PromoUseCases useCases;
    PromoCodeDetailScreen *screen = nullptr;
    QStringList ran; // what the action saw when it ran: the names on the stack

    void open(const QString &id, std::optional<PromoCode> promo)
    {
        // The action stores the stack as it is at the moment it runs, so a later change of the
        // stack cannot hide a wrong order. An empty list means that it did not run.
        PromoCodeDetailArgs args{id, [this] { ran = rig.names(); }, std::move(promo)};
        // The builder captures the local args by reference, so it has to run before this function
        // returns; it does, since rig.open hands back the finished screen.
        screen = rig.open<PromoCodeDetailScreen>(
            RouteNames::promoCodeDetail, [&](const ScreenContext &context, Route &route) {
                return std::make_unique<PromoCodeDetailScreen>(context, route.addStateHolder(useCases.cubit()), args);
            });
    }
};

// Records the links handed to the system's opener.
class LinkCatcher : public QObject
{
    Q_OBJECT
public:
    // Qt calls the handler by its name, so open must stay a slot taking one QUrl. Only https links
    // are caught.
    LinkCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    // The handler table belongs to the whole process, and an entry left behind would point to a
    // destroyed object.
    ~LinkCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace

class PromoCodeDetailScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The title depends on whether a record was passed in, the enabled state on the record's
    // validity.
    void buttonFollowsHowTheDetailWasOpened_data()
    {
        QTest::addColumn<std::optional<PromoCode>>("promo");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("from the booking: no record") << std::optional<PromoCode>() << "Later" << true;
        QTest::newRow("from a valid card") << std::optional(promoCode("BIKE10K", {}, true)) << "Use now" << true;
        QTest::newRow("from an invalid card") << std::optional(promoCode("CAR20K", {}, false)) << "Use now" << false;
        PromoCode unknown = promoCode("ANY", {}, true);
        // Validity has three states. An unset one counts like false here: "Use now" is shown but
        // disabled.
        unknown.valid.reset();
        QTest::newRow("validity unknown") << std::optional(unknown) << "Use now" << false;
    }

    void buttonFollowsHowTheDetailWasOpened()
    {
        QFETCH(std::optional<PromoCode>, promo);
        QFETCH(QString, title);
        QFETCH(bool, enabled);
        Opened s;
        // Needed by the row without a record, where the controller loads the code by id; a given
        // record is used as it is.
        s.useCases.detail->succeed(promoCode("BIKE10K", {}, true));
        s.open(QStringLiteral("BIKE10K"), promo);
        QCOMPARE(s.screen->actionTitle(), title);
        QCOMPARE(s.screen->actionEnabled(), enabled);

        s.screen->pressAction();
        // Pressing a disabled button must neither close the detail nor run the action.
        if (!enabled) {
            QVERIFY(s.ran.isEmpty());
            QCOMPARE(s.rig.names(), QStringList({"/", "/promo-code-detail"}));
            return;
        }
        // Closed first, then the action ran.
        QCOMPARE(s.ran, QStringList({"/"}));
        // The route's result may arrive after pressAction() returns, hence the waiting check.
        QTRY_VERIFY(s.rig.result());
    }

    void givenCodeIsShownWithoutFetching()
    {
        Opened s;
        // An empty description is not the same as none: empty is shown as an empty title, while
        // std::nullopt falls back to the code, as in codeLoadedById().
        PromoCode code = promoCode("WELCOME", QStringLiteral(""), true);
        code.isHtmlContent = true;
        code.imageUrl = QStringLiteral("https://example.com/welcome.png");
        s.open(code.id, code);
        QVERIFY(s.screen->hasCode());
        QVERIFY(s.useCases.detail->asks.isEmpty());
        QCOMPARE(s.rig.names(), QStringList({"/", "/promo-code-detail"})); // no loading indicator
        QCOMPARE(s.screen->title(), QString());                            // the description itself, even empty
        QVERIFY(s.screen->isHtml());
        QCOMPARE(s.screen->terms(), QStringLiteral("Terms of WELCOME"));
        QCOMPARE(s.screen->imageUrl(), code.imageUrl);
        // Only the prefix is compared, which keeps the test independent of the date the fake code
        // carries.
        QVERIFY(s.screen->endTime().startsWith(QStringLiteral("Expires ")));
    }

    void codeLoadedById_data()
    {
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<bool>("hasCode");
        QTest::addColumn<QString>("toast");
        QTest::newRow("loaded") << true << true << "";
        QTest::newRow("failed: the banner stays, error toast")
            << false << false << "Something went wrong. Please try again.";
    }

    // Follows the stack through a load: the dialog lies on top while the request is pending and is
    // gone after either outcome.
    void codeLoadedById()
    {
        QFETCH(bool, succeeds);
        QFETCH(bool, hasCode);
        QFETCH(QString, toast);
        Opened s;
        // The 20 ms delay keeps the request pending long enough for the loading dialog to be seen
        // right after open().
        if (succeeds)
            s.useCases.detail->succeed(promoCode("BIKE10K", std::nullopt, true), 20ms);
        else
            s.useCases.detail->fail(someError(), 20ms);
        s.open(QStringLiteral("BIKE10K"), std::nullopt);
        QCOMPARE(s.rig.names(), QStringList({"/", "/promo-code-detail", "dialog/loading"}));
        QTRY_COMPARE(s.rig.names(), QStringList({"/", "/promo-code-detail"}));
        // One request, made with the id given to open().
        QCOMPARE(s.useCases.detail->asks, QStringList({"BIKE10K"}));
        QCOMPARE(s.screen->hasCode(), hasCode);
        QCOMPARE(s.screen->title(), hasCode ? QStringLiteral("BIKE10K") : QString()); // no description: the code
        // With no toast showing, current() is null and counts as an empty message, which is what
        // the "loaded" row expects.
        QCOMPARE(s.rig.toasts().current() ? s.rig.toasts().current()->message : QString(), toast);
    }

    void closeButtonRunsNothing()
    {
        Opened s;
        s.open(QStringLiteral("BIKE10K"), promoCode("BIKE10K", {}, true));
        // Same effect on the stack as the enabled button, but the action must stay unrun.
        s.screen->closeScreen();
        QCOMPARE(s.rig.names(), QStringList({"/"}));
        QVERIFY(s.ran.isEmpty());
    }

    void linksOpenOutsideTheModule()
    {
        // Declared before the screen so that it outlives it, and in place before the link is
        // opened.
        LinkCatcher catcher;
        Opened s;
        s.open(QStringLiteral("BIKE10K"), promoCode("BIKE10K", {}, true));
        s.screen->openLink(QStringLiteral("https://corvela.vn/terms"));
        QCOMPARE(catcher.opened, QList<QUrl>({QUrl(QStringLiteral("https://corvela.vn/terms"))}));
        // Following a link leaves the detail open, with no route added above it.
        QCOMPARE(s.rig.names(), QStringList({"/", "/promo-code-detail"}));
    }
};

QTEST_MAIN(PromoCodeDetailScreenTest)
#include "test_promo_code_detail_screen.moc"
