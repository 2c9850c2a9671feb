// The route editor's controller: search from five characters, one request per change; clear,
// remove and swap with the focus following its stop; where the focus goes after a stop is chosen;
// the saved-places filter; the Google row; opening by the home and booking screens; the pickup
// service check with its dialog; and "back" from the confirmation.

#include "config/routes/pick_address_arguments.h"
#include "domain/entities/booking_params.h"
#include "presentation/view/screen_add_location/add_location_rig.h"
#include "presentation/widget/primary_dialog.h"

#include <QTest>

using namespace corvela;
using test::stop;

namespace {

using Action = SearchViewAction;

// All saved places share one position, since the tests tell them apart by name and address only.
SavePlace savePlace(const QString &name, const QString &address)
{
    return SavePlace{address, Geometry{QStringLiteral("Point"), {106.70, 10.77}}, name};
}

// The index is the slot that has the focus on opening. With needReturnResult set, a completed
// route closes the editor and comes back as its result.
AddLocationArguments editing(QList<std::optional<RouteStop>> stops, int index, bool needReturnResult)
{
    AddLocationArguments arguments;
    arguments.routeStops = std::move(stops);
    arguments.index = index;
    arguments.needReturnResult = needReturnResult;
    return arguments;
}

QStringList namesOf(const SavePlaceListModel &model)
{
    QStringList out;
    for (const SavePlace &p : model.records())
        out.append(p.name);
    return out;
}

} // namespace

// Each test scripts the fakes, opens the editor and then calls the screen as its view would.
// Answers arrive through the event loop, so their effects are awaited with the QTRY macros, while
// a plain QCOMPARE right after a call checks what must already hold when the call returns.
class AddLocationScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensWithTwoEmptySlotsFocusedOnTheDropOff()
    {
        test::AddLocationRig r;
        AddLocationScreen *screen = r.open();
        QCOMPARE(r.slots(), QStringList({"", ""}));
        // The draft's focus and the keyboard are separate: slot 1 is the one a choice would fill,
        // though no row holds the keyboard yet.
        QCOMPARE(screen->draft().focused(), 1);
        QCOMPARE(screen->title(), QStringLiteral("Destination"));
        // Made at a different moment: the place, not the time, must match.
        const RouteStop reference = AddLocationScreen::defaultReferenceLocation();
        QCOMPARE(screen->referenceLocation().address, reference.address);
        QCOMPARE(screen->referenceLocation().lat, reference.lat);
        QCOMPARE(screen->referenceLocation().lng, reference.lng);
        QVERIFY(screen->isCurrentLocationPickup());
        // No row takes the keyboard before the rider touches one.
        QCOMPARE(screen->keyboardRow(), std::nullopt);
        QCOMPARE(r.savePlaces->asks, 1);
    }

    void searchesFromFiveCharactersOnEveryChange()
    {
        test::AddLocationRig r;
        // Unlike the default reference, so the position sent with the search shows which of the
        // two was used.
        r.location->answer = stop(QStringLiteral("Here"), 10.5, 106.5);
        r.services->succeed(test::someServices());
        AddLocationScreen *screen = r.open();
        r.search->succeed(
            AutoComplete{{QStringLiteral("places")}, {test::suggestionAt(QStringLiteral("Pho 24"), 1, 2)}});

        screen->rowAction(Action::Focus, QString(), 1);
        // Four characters send nothing; "Phuon" below has five and sends the first request.
        screen->rowAction(Action::OnChanged, QStringLiteral("Phuo"), 1);
        QVERIFY(!screen->isSearching());
        QCOMPARE(r.search->asks.size(), 0);

        screen->rowAction(Action::OnChanged, QStringLiteral("Phuon"), 1);
        QVERIFY(screen->isSearching());
        QCOMPARE(r.search->asks.size(), 1);
        screen->rowAction(Action::OnChanged, QStringLiteral("Phuong"), 1);
        QCOMPARE(r.search->asks.size(), 2);
        // UTF-16 units: "Phường" is six.
        screen->rowAction(Action::OnChanged, QStringLiteral("Phường"), 1);
        QCOMPARE(r.search->asks.size(), 3);

        const QueryAutoCompleteParam &asked = r.search->asks.last();
        QCOMPARE(asked.text, QStringLiteral("Phường"));
        QCOMPARE(asked.source, std::nullopt);
        // Focused on the current location, which replaced the default reference.
        QCOMPARE(asked.lat, 10.5);
        QCOMPARE(asked.lng, 106.5);
        QTRY_COMPARE(screen->search()->suggestions()->count(), 1);
        QVERIFY(screen->search()->showsGoogleRow());

        // The Google source: its row goes, the attribution shows.
        screen->searchOnGoogle();
        // The same text is asked again with the source named, which makes this the fourth request.
        // The count of 4 at the end shows that going back to "Phuo" sent no fifth.
        QCOMPARE(r.search->asks.last().source, std::optional<QString>(QStringLiteral("google")));
        QCOMPARE(r.search->asks.last().text, QStringLiteral("Phường"));
        QVERIFY(!screen->search()->showsGoogleRow());

        // Back under five characters: the saved and recent places again.
        screen->rowAction(Action::OnChanged, QStringLiteral("Phuo"), 1);
        QVERIFY(!screen->isSearching());
        QCOMPARE(r.search->asks.size(), 4);
    }

    void lateAnswerToAnOlderSearchChangesNothing()
    {
        test::AddLocationRig r;
        AddLocationScreen *screen = r.open();
        using namespace std::chrono_literals;
        // The first request gets the slow answer and the second a quick one, so the older answer
        // arrives last, when the newer list is already shown.
        r.search->succeed(AutoComplete{{}, {test::suggestionAt(QStringLiteral("Ben Tre"), 10.2, 106.3)}}, 150ms);
        r.search->succeed(AutoComplete{{}, {test::suggestionAt(QStringLiteral("Ben Thanh Market"), 10.77, 106.70)}});

        screen->rowAction(Action::Focus, QString(), 1);
        screen->rowAction(Action::OnChanged, QStringLiteral("Ben T"), 1);
        screen->rowAction(Action::OnChanged, QStringLiteral("Ben Thanh"), 1);
        QTRY_COMPARE(screen->search()->suggestions()->count(), 1);
        // Twice the 150 ms delay, so the old answer has had time to do harm before the list is
        // checked.
        QTest::qWait(300); // the first search's answer has come and gone
        QCOMPARE(screen->search()->suggestions()->at(0).properties.name,
                 QStringLiteral("Ben Thanh Market, District 1"));
        QCOMPARE(r.fields().at(1), QStringLiteral("Ben Thanh")); // the typing stays
        QCOMPARE(screen->search()->searchText(), QStringLiteral("Ben Thanh"));
        QVERIFY(screen->isSearching());
    }

    void answerListingGoogleHidesTheGoogleRow()
    {
        test::AddLocationRig r;
        AddLocationScreen *screen = r.open();
        // The answer names google among its sources and brings no places: the row depends on the
        // sources, not on whether there is a list to show.
        r.search->succeed(AutoComplete{{QStringLiteral("places"), QStringLiteral("google")}, {}});
        screen->rowAction(Action::OnChanged, QStringLiteral("Airport"), 1);
        QTRY_VERIFY(!screen->search()->showsGoogleRow());
    }

    void clearingOrFocusingAnotherRowLeavesSearchMode()
    {
        test::AddLocationRig r;
        // No search answer is scripted in this test: search mode follows the typed text and
        // doesn't wait for results.
        AddLocationScreen *screen = r.open(editing({stop("P"), stop("A")}, 1, true));
        screen->rowAction(Action::OnChanged, QStringLiteral("Airport"), 1);
        QVERIFY(screen->isSearching());
        screen->rowAction(Action::ClearText, QString(), 1);
        QVERIFY(!screen->isSearching());
        // Clearing empties the stop itself as well as the text, so "A" is gone from the route
        // while the pickup stays.
        QCOMPARE(r.slots(), QStringList({"P", ""}));

        screen->rowAction(Action::OnChanged, QStringLiteral("Airport"), 1);
        // A view may report focus again for the row being typed in; that must not end the search.
        // Focusing row 0 below does, because the draft's focus moves.
        screen->rowAction(Action::Focus, QStringLiteral("Airport"), 1); // same row, text: stays
        QVERIFY(screen->isSearching());
        screen->rowAction(Action::Focus, QStringLiteral("P"), 0);
        QVERIFY(!screen->isSearching());
        QCOMPARE(screen->draft().focused(), 0);
        QCOMPARE(screen->title(), QStringLiteral("Pickup point"));
    }

    void removeAndSwapMoveTheFocusWithTheStop()
    {
        test::AddLocationRig r;
        AddLocationScreen *screen = r.open(editing({stop("P"), stop("A")}, 1, true));
        // The new empty slot goes to the end of the route.
        screen->rowAction(Action::Add, QString(), 1);
        QCOMPARE(r.slots(), QStringList({"P", "A", ""}));
        screen->rowAction(Action::Add, QString(), 1); // never a fourth
        QCOMPARE(screen->draft().size(), 3);

        AddLocationScreen *three = r.open(editing({stop("P"), stop("A"), stop("B")}, 1, true));
        // Swapping on row 2 exchanges slots 1 and 2. The focus was on "A" in slot 1 and goes with
        // it to slot 2; the second swap brings both back to slot 1.
        three->rowAction(Action::Swap, QString(), 2);
        QCOMPARE(r.slots(), QStringList({"P", "B", "A"}));
        QCOMPARE(three->draft().focused(), 2);
        three->rowAction(Action::Swap, QString(), 2);
        QCOMPARE(three->draft().focused(), 1);
        three->rowAction(Action::Focus, QStringLiteral("B"), 2);

        // With "B" focused in slot 2, removing "A" from slot 1 moves "B" up. The focus has to drop
        // from 2 to 1 to stay on it, or it would point past the end of the route.
        three->rowAction(Action::Remove, QString(), 1);
        QCOMPARE(r.slots(), QStringList({"P", "B"}));
        QCOMPARE(three->draft().focused(), 1);
    }

    void supportedPickupFocusesTheLastEmptySlot()
    {
        test::AddLocationRig r;
        // The delay leaves a gap between the choice and the answer, in which the old pickup must
        // still stand.
        r.services->succeed(test::someServices(), std::chrono::milliseconds(50));
        AddLocationScreen *screen = r.open(editing({stop("A"), std::nullopt, std::nullopt}, 0, false));
        r.search->succeed(AutoComplete{{}, {test::suggestionAt(QStringLiteral("Bitexco"), 10.77, 106.70)}});
        screen->rowAction(Action::Focus, QString(), 0);
        screen->rowAction(Action::OnChanged, QStringLiteral("Bitexco"), 0);
        QTRY_COMPARE(screen->search()->suggestions()->count(), 1);

        screen->selectSuggestion(0);
        // Nothing changes before the service check answers.
        QCOMPARE(r.slots(), QStringList({"A", "", ""}));
        QTRY_COMPARE(r.slots(), QStringList({"Bitexco", "", ""}));
        // Slots 1 and 2 are both empty and the later one is taken, not the first empty one.
        QCOMPARE(screen->draft().focused(), 2);
        QVERIFY(!screen->isCurrentLocationPickup());
        // The place goes among the recent ones once, after it was accepted as the pickup.
        QCOMPARE(r.saveStop->asks.size(), 1);
        QVERIFY(r.rig.trackedActions().contains(QStringLiteral("Tindro_Location_change_pickup")));
        // Two stops are still empty, so the editor stays open with nothing on top of it.
        QCOMPARE(r.rig.names(), QStringList({"/", "/add-location"}));
    }

    void unservedPickupAsksAndEmptiesThePickupOnConfirm()
    {
        test::AddLocationRig r;
        // An empty list of services is a successful answer that means the place isn't served; it
        // is not an error.
        r.services->succeed({});
        AddLocationScreen *screen = r.open(editing({stop("P"), stop("D")}, 0, false));
        r.search->succeed(AutoComplete{{}, {test::suggestionAt(QStringLiteral("Island"), 9.0, 105.0)}});
        screen->rowAction(Action::OnChanged, QStringLiteral("Island"), 0);
        QTRY_COMPARE(screen->search()->suggestions()->count(), 1);
        screen->selectSuggestion(0);

        QTRY_COMPARE(r.rig.names(), QStringList({"/", "/add-location", "dialog/service-not-supported"}));
        // While the dialog asks, the old pickup is untouched. "Island" never enters the route:
        // confirming leaves the slot empty instead of bringing "P" back.
        QCOMPARE(r.slots(), QStringList({"P", "D"}));
        // The cast gives null if another screen is on top, and the check below then ends the test
        // before the pointer is used.
        auto *dialog = qobject_cast<PrimaryDialog *>(r.rig.navigator().top()->screen());
        QVERIFY(dialog);
        dialog->positiveTap();
        QCOMPARE(r.slots(), QStringList({"", "D"}));
        QCOMPARE(screen->draft().focused(), 0);
    }

    void loadingIndicatorOnlyWhenThePickupIsNotTheCurrentLocation_data()
    {
        QTest::addColumn<bool>("handedRoute");
        QTest::newRow("current location pickup") << false;
        QTest::newRow("pickup handed in") << true;
    }
    void loadingIndicatorOnlyWhenThePickupIsNotTheCurrentLocation()
    {
        QFETCH(bool, handedRoute);
        test::AddLocationRig r;
        // Long enough for the check to be still running when the dialog is looked for.
        r.services->succeed(test::someServices(), std::chrono::milliseconds(200));
        r.location->answer = stop(QStringLiteral("Here"));
        if (handedRoute)
            r.open(editing({stop("P"), std::nullopt}, 0, false));
        else
            r.open();
        // With a pickup handed in, the check has to be brought about by choosing a new one;
        // without it, the found location is checked by itself.
        if (handedRoute) {
            r.search->succeed(AutoComplete{{}, {test::suggestionAt(QStringLiteral("Bitexco"), 10.77, 106.70)}});
            r.screen->rowAction(Action::OnChanged, QStringLiteral("Bitexco"), 0);
            QTRY_COMPARE(r.screen->search()->suggestions()->count(), 1);
            r.screen->selectSuggestion(0);
        }
        // Compared without waiting: the dialog has to be up as soon as selectSuggestion() returns.
        QCOMPARE(r.rig.names().contains(QStringLiteral("dialog/loading")), handedRoute);
        // Shows that the check was made in both rows, so the missing dialog in the first one isn't
        // due to a missing check.
        QTRY_COMPARE(r.services->asks.size(), 1);
        QTRY_VERIFY(!r.rig.names().contains(QStringLiteral("dialog/loading")));
    }

    void homeHandOffWithADestinationGoesOnByItselfAndBackEmptiesThePickup()
    {
        test::AddLocationRig r;
        r.location->answer = stop(QStringLiteral("Here"));
        r.services->succeed(test::someServices());
        AddLocationArguments fromHome;
        // Only the destination is handed over. The found location fills the pickup, and once it is
        // checked both stops are there and the confirmation opens without a tap.
        fromHome.routeStop = stop(QStringLiteral("Airport"));
        AddLocationScreen *screen = r.open(fromHome);

        QTRY_COMPARE(r.rig.names(), QStringList({"/", "/add-location", "/confirm-destination"}));
        // The confirmation gets its stops through the route argument, pickup first; the check
        // below guards the dereferences that follow.
        const auto params = routeResult<BookingParams>(r.rig.navigator().top()->argument());
        QVERIFY(params && params->routeStops);
        QCOMPARE(params->routeStops->size(), 2);
        QCOMPARE(params->routeStops->at(0).shortAddress, QStringLiteral("Here"));
        QCOMPARE(params->routeStops->at(1).shortAddress, QStringLiteral("Airport"));
        QVERIFY(screen->isNavigating());
        QCOMPARE(r.rig.trackedActions().count(QStringLiteral("Screen_Tindro_Location")), 1);

        // The result "back" is what empties the pickup. The destination stays, and since the
        // pickup no longer stands for the current location, the rider has to choose one.
        r.rig.finishTop(QStringLiteral("back"));
        QTRY_VERIFY(!screen->isNavigating());
        QCOMPARE(r.slots(), QStringList({"", "Airport"}));
        QCOMPARE(screen->draft().focused(), 0);
        QVERIFY(!screen->isCurrentLocationPickup());
        // The emptied pickup takes the keyboard for the rider to type a new one.
        QCOMPARE(screen->keyboardRow(), std::optional(0));
        QCOMPARE(r.focusedRows(), QList<int>({0}));
    }

    void resumedAppWhileConfirmingOpensNoSecondConfirmation()
    {
        test::AddLocationRig r;
        r.location->answer = stop(QStringLiteral("Here"));
        r.services->succeed(test::someServices());
        AddLocationArguments fromHome;
        fromHome.routeStop = stop(QStringLiteral("Airport"));
        AddLocationScreen *screen = r.open(fromHome);
        // Three names mean that the confirmation is on top; resuming any earlier would test the
        // first hand-off instead.
        QTRY_COMPARE(r.rig.names().size(), 3);
        r.location->answer = stop(QStringLiteral("Moved"));
        // Resuming reads the location again and checks it a second time, so the pickup changes
        // from "Here" to "Moved". The route is complete and served once more, but as the editor is
        // already navigating it must not open another confirmation.
        screen->appResumed();
        QTRY_COMPARE(r.services->asks.size(), 2);
        QTRY_COMPARE(r.slots(), QStringList({"Moved", "Airport"}));
        QCOMPARE(r.rig.names(), QStringList({"/", "/add-location", "/confirm-destination"}));
    }

    void bookingHandOffKeepsItsPickupAndGetsTheStopsBack()
    {
        test::AddLocationRig r;
        r.location->answer = stop(QStringLiteral("Here"));
        AddLocationScreen *screen = r.open(editing({stop("P"), stop("D")}, 1, true));
        // A pickup was handed in, so the found location serves only as the reference for searches.
        // It neither replaces "P" nor gets a service check.
        QCOMPARE(screen->referenceLocation().shortAddress, QStringLiteral("Here"));
        QCOMPARE(r.slots(), QStringList({"P", "D"}));
        QCOMPARE(r.services->asks.size(), 0);

        r.search->succeed(AutoComplete{{}, {test::suggestionAt(QStringLiteral("Museum"), 10.78, 106.69)}});
        screen->rowAction(Action::OnChanged, QStringLiteral("Museum"), 1);
        QTRY_COMPARE(screen->search()->suggestions()->count(), 1);
        screen->selectSuggestion(0);

        // Both stops are filled again, so the editor closes itself and its result is the whole
        // route, not just the changed stop.
        QTRY_VERIFY(r.rig.result().has_value());
        const auto stops = routeResult<QList<RouteStop>>(*r.rig.result());
        QVERIFY(stops);
        QCOMPARE(stops->size(), 2);
        QCOMPARE(stops->at(0).shortAddress, QStringLiteral("P"));
        QCOMPARE(stops->at(1).shortAddress, QStringLiteral("Museum"));
        QCOMPARE(r.saveStop->asks.size(), 1);
    }

    void suggestionWithoutPositionWaitsForItsDetail()
    {
        test::AddLocationRig r;
        AddLocationScreen *screen = r.open(editing({stop("P"), std::nullopt}, 1, true));
        // The geometry is left out, so the place can't enter the route until the detail has
        // supplied a position.
        Feature noPosition;
        noPosition.properties.name = QStringLiteral("Opera House, Lam Son Square");
        r.search->succeed(AutoComplete{{}, {noPosition}});
        r.detail->succeed(PlaceDetail{QStringLiteral("7 Lam Son"), 10.776, 106.703});
        screen->rowAction(Action::OnChanged, QStringLiteral("Opera"), 1);
        QTRY_COMPARE(screen->search()->suggestions()->count(), 1);
        screen->selectSuggestion(0);
        QCOMPARE(r.detail->asks.size(), 1);
        QTRY_VERIFY(r.rig.result().has_value());
        const auto stops = routeResult<QList<RouteStop>>(*r.rig.result());
        QVERIFY(stops);
        // The address comes from the suggestion's name and not from the detail's "7 Lam Son"; the
        // detail supplies the position.
        QCOMPARE(stops->at(1).address, QStringLiteral("Opera House, Lam Son Square"));
        QCOMPARE(stops->at(1).lat, 10.776);
        QCOMPARE(r.saveStop->asks.size(), 1);
    }

    void chosenEntranceGoesIntoTheRoute()
    {
        test::AddLocationRig r;
        AddLocationScreen *screen = r.open(editing({stop("P"), std::nullopt}, 1, true));
        const QList<Entrance> gates{Entrance{QStringLiteral("Gate A"), QStringLiteral("A"), {10.1, 106.1}, false},
                                    Entrance{QStringLiteral("Gate B"), QStringLiteral("B"), {10.2, 106.2}, false}};
        r.search->succeed(AutoComplete{{}, {test::suggestionAt(QStringLiteral("Mall"), 10.0, 106.0, gates)}});
        // "Mall" has four characters and wouldn't start a search, hence the longer text.
        screen->rowAction(Action::OnChanged, QStringLiteral("Mall X"), 1);
        QTRY_COMPARE(screen->search()->suggestions()->count(), 1);
        // Suggestion 0, entrance 1: both count from zero, so this is Gate B. Its short name is put
        // before the place's, giving "B - Mall".
        screen->selectEntrance(0, 1);
        QTRY_VERIFY(r.rig.result().has_value());
        const auto stops = routeResult<QList<RouteStop>>(*r.rig.result());
        QVERIFY(stops);
        QCOMPARE(stops->at(1).nameWithEntrance(), QStringLiteral("B - Mall"));
        QCOMPARE(r.saveStop->asks.size(), 1);
    }

    void pickupCannotTakeAPlaceWithEntrancesItself()
    {
        test::AddLocationRig r;
        AddLocationScreen *screen = r.open(editing({std::nullopt, stop("D")}, 0, true));
        const QList<Entrance> gates{Entrance{QStringLiteral("Gate A"), QStringLiteral("A"), {10.1, 106.1}, false}};
        r.search->succeed(AutoComplete{{}, {test::suggestionAt(QStringLiteral("Mall"), 10.0, 106.0, gates)}});
        screen->rowAction(Action::OnChanged, QStringLiteral("Mall X"), 0);
        QTRY_COMPARE(screen->search()->suggestions()->count(), 1);
        // Picks the place as a whole instead of one of its gates. On the pickup row this does
        // nothing: no service check and nothing recorded.
        screen->selectEntrancePlace(0);
        QCOMPARE(r.services->asks.size(), 0);
        QCOMPARE(r.saveStop->asks.size(), 0);
    }

    void savedPlacesFilterAndPreview()
    {
        test::AddLocationRig r;
        r.savePlaces->succeed({savePlace(QStringLiteral("Home"), QStringLiteral("12 Phuong 4, District 3")),
                               savePlace(QStringLiteral("Gym"), QStringLiteral("5 Le Loi, District 1")),
                               savePlace(QStringLiteral("Phuong's"), QStringLiteral("8 Hai Ba Trung")),
                               savePlace(QStringLiteral("Work"), QStringLiteral("1 Pasteur")),
                               savePlace(QStringLiteral("School"), QStringLiteral("PHUONG 7, Binh Thanh"))});
        AddLocationScreen *screen = r.open();
        QTRY_VERIFY(screen->hasSavePlaces());
        // The preview takes the first three of the five places in the order they came, without
        // sorting.
        QCOMPARE(namesOf(*screen->savedPreview()), QStringList({"Home", "Gym", "Phuong's"}));

        screen->rowAction(Action::OnChanged, QStringLiteral("Phuong"), 1);
        // Name and address are both searched, ignoring case: "Home" matches by its address,
        // "Phuong's" by its name and "School" by "PHUONG 7". "Gym" and "Work" contain the text in
        // neither.
        QCOMPARE(namesOf(*screen->matchedSavePlaces()), QStringList({"Home", "Phuong's", "School"}));

        // A matched saved place goes straight in, not recorded among the recent places.
        screen->selectMatchedSavePlace(2);
        QCOMPARE(r.slots(), QStringList({"", "School"}));
        QVERIFY(!screen->isSearching());
        QCOMPARE(r.saveStop->asks.size(), 0);
    }

    void mapPickerStartsFromTheFocusedStopOrTheReference()
    {
        test::AddLocationRig r;
        // The pickup gets a position of its own, so the picker's start can be told from the
        // default reference.
        AddLocationScreen *screen = r.open(editing({stop("P", 10.1, 106.1), std::nullopt}, 0, true));
        screen->chooseFromMap();
        QCOMPARE(r.rig.names().last(), QString(RouteNames::pickAddress));
        auto arguments = routeResult<PickAddressArguments>(r.rig.navigator().top()->argument());
        QVERIFY(arguments);
        QVERIFY(arguments->isPickup);
        QCOMPARE(arguments->latLng, std::optional(LatLng{10.1, 106.1}));
        QVERIFY(screen->isNavigating());
        // Closing the picker without a place only ends the navigation; the route stays as it was
        // and the editor stays open.
        r.rig.finishTop();
        QTRY_VERIFY(!screen->isNavigating());

        screen->rowAction(Action::Focus, QString(), 1);
        screen->chooseFromMap();
        arguments = routeResult<PickAddressArguments>(r.rig.navigator().top()->argument());
        QVERIFY(!arguments->isPickup);
        // Row 1 is empty and no location was found, so the map starts from the default reference.
        const RouteStop reference = AddLocationScreen::defaultReferenceLocation();
        QCOMPARE(arguments->latLng, std::optional(LatLng{reference.lat, reference.lng}));
        // The pinned place fills the last empty slot, which completes the route and closes the
        // editor with a result.
        r.rig.finishTop(QVariant::fromValue(stop(QStringLiteral("Pinned"))));
        QTRY_VERIFY(r.rig.result().has_value());
        QCOMPARE(routeResult<QList<RouteStop>>(*r.rig.result())->at(1).shortAddress, QStringLiteral("Pinned"));
    }

    // The rider taps from row to row, both ways; the view may report the old row's blur before or
    // after the new row's focus. The keyboard follows the taps and nothing takes it back.
    void keyboardFollowsTheRiderBetweenRows_data()
    {
        // Both orders are run because a blur for a row that has already lost the keyboard must not
        // take it from the new row.
        QTest::addColumn<bool>("blurFirst");
        QTest::newRow("blur reported first") << true;
        QTest::newRow("focus reported first") << false;
    }
    void keyboardFollowsTheRiderBetweenRows()
    {
        QFETCH(bool, blurFirst);
        test::AddLocationRig r;
        r.location->answer = stop(QStringLiteral("Here"));
        r.services->succeed(test::someServices());
        AddLocationScreen *screen = r.open();
        QTRY_COMPARE(r.services->asks.size(), 1);
        QTRY_COMPARE(r.slots(), QStringList({"Here", ""}));
        // The slot holds "Here", but the field shows a label for the current location instead of
        // the place's name.
        QCOMPARE(r.fields(), QStringList({"My current location", ""}));

        // Passes on the text the target row shows at that moment, as its view would. In the second
        // row of the data the old row's blur comes last.
        const auto move = [&](int from, int to) {
            if (blurFirst)
                screen->rowBlurred(from);
            screen->rowAction(Action::Focus, r.fields().at(to), to);
            if (!blurFirst)
                screen->rowBlurred(from);
        };
        screen->rowAction(Action::Focus, QString(), 1);
        QCOMPARE(r.focusedRows(), QList<int>({1}));
        move(1, 0);
        QCOMPARE(screen->keyboardRow(), std::optional(0));
        QCOMPARE(r.focusedRows(), QList<int>({0}));
        QCOMPARE(screen->title(), QStringLiteral("Pickup point"));
        // The pickup standing for the current location empties for the rider's typing.
        QCOMPARE(r.fields(), QStringList({"", ""}));
        // Only the field is emptied: the row keeps its mark, so leaving it without typing brings
        // the label back, as the last comparison shows.
        QVERIFY(r.screen->rows()->at(0).currentLocation);

        move(0, 1);
        QCOMPARE(r.focusedRows(), QList<int>({1}));
        QCOMPARE(screen->title(), QStringLiteral("Destination"));
        QCOMPARE(r.fields(), QStringList({"My current location", ""}));
    }

    void typingIntoTheFoundPickupSearchesOnlyWhatWasTyped()
    {
        test::AddLocationRig r;
        r.location->answer = stop(QStringLiteral("Here"));
        r.services->succeed(test::someServices());
        AddLocationScreen *screen = r.open();
        QTRY_COMPARE(r.services->asks.size(), 1);
        screen->rowAction(Action::Focus, r.fields().at(0), 0);
        // The field is read again here, after the focus has emptied it, so the text is "Ben Thanh"
        // alone. Had the label stayed, it would have gone into the search.
        screen->rowAction(Action::OnChanged, r.fields().at(0) + QStringLiteral("Ben Thanh"), 0);
        QCOMPARE(r.search->asks.size(), 1);
        QCOMPARE(r.search->asks.last().text, QStringLiteral("Ben Thanh"));
        QCOMPARE(r.fields().at(0), QStringLiteral("Ben Thanh"));
        QVERIFY(r.screen->rows()->at(0).clearable);
    }

    // A check of the found location that answers after the rider went to the pickup row leaves
    // the rider there: the found location is not the rider's choice.
    void foundLocationLeavesTheRidersFocusAlone()
    {
        test::AddLocationRig r;
        r.location->answer = stop(QStringLiteral("Here"));
        // The pickup is filled before the check answers, which leaves 100 ms for the rider to
        // reach the row and start typing.
        r.services->succeed(test::someServices(), std::chrono::milliseconds(100));
        AddLocationScreen *screen = r.open();
        QTRY_COMPARE(r.slots(), QStringList({"Here", ""}));
        screen->rowAction(Action::Focus, r.fields().at(0), 0);
        screen->rowAction(Action::OnChanged, QStringLiteral("Ben"), 0);
        // Well past the 100 ms of the check. A pickup the rider had chosen would now send the
        // focus to the empty drop-off; a found one must leave focus and typed text alone.
        QTest::qWait(250); // the check has answered
        QCOMPARE(r.services->asks.size(), 1);
        QCOMPARE(screen->keyboardRow(), std::optional(0));
        QCOMPARE(screen->draft().focused(), 0);
        QVERIFY(screen->isCurrentLocationPickup());
        // Three characters are too few to search, and the late answer must not put the label back
        // over them.
        QCOMPARE(r.fields().at(0), QStringLiteral("Ben"));
    }

    void keyboardAfterAChoiceASwapAndARemove()
    {
        test::AddLocationRig r;
        r.services->succeed(test::someServices());
        // With two slots empty, one choice doesn't complete the route, so the editor stays open
        // and the focus can be followed.
        AddLocationScreen *screen = r.open(editing({stop("P"), std::nullopt, std::nullopt}, 2, true));
        r.search->succeed(AutoComplete{{}, {test::suggestionAt(QStringLiteral("Bitexco"), 10.77, 106.70)}});
        screen->rowAction(Action::Focus, QString(), 2);
        screen->rowAction(Action::OnChanged, QStringLiteral("Bitexco"), 2);
        QTRY_COMPARE(screen->search()->suggestions()->count(), 1);

        // Chosen into the second stop: the keyboard moves up to the empty first stop.
        screen->selectSuggestion(0);
        QCOMPARE(r.slots(), QStringList({"P", "", "Bitexco"}));
        QCOMPARE(screen->keyboardRow(), std::optional(1));
        QCOMPARE(r.focusedRows(), QList<int>({1}));
        QCOMPARE(r.fields(), QStringList({"P", "", "Bitexco"}));

        // Swapped: the keyboard stays with its (empty) stop.
        screen->rowAction(Action::Swap, QString(), 2);
        QCOMPARE(r.slots(), QStringList({"P", "Bitexco", ""}));
        QCOMPARE(r.focusedRows(), QList<int>({2}));
        QCOMPARE(r.fields(), QStringList({"P", "Bitexco", ""}));

        // Removed: the keyboard closes, the first stop is focused.
        screen->rowAction(Action::Remove, QString(), 1);
        QCOMPARE(r.slots(), QStringList({"P", ""}));
        QCOMPARE(screen->keyboardRow(), std::nullopt);
        QCOMPARE(screen->draft().focused(), 1);
        QCOMPARE(r.fields(), QStringList({"P", ""}));
    }

    void draggingOrAScreenOnTopClosesTheKeyboard()
    {
        test::AddLocationRig r;
        AddLocationScreen *screen = r.open(editing({stop("P"), std::nullopt}, 1, true));
        screen->rowAction(Action::Focus, QString(), 1);
        screen->listDragged();
        QCOMPARE(screen->keyboardRow(), std::nullopt);
        QCOMPARE(r.focusedRows(), QList<int>());

        // The drag has closed the keyboard, so it is opened once more to give the covering screen
        // something to close.
        screen->rowAction(Action::Focus, QString(), 1);
        screen->chooseFromMap();
        // Covered, no row may hold the keyboard; the row reports losing it.
        QCOMPARE(r.focusedRows(), QList<int>());
        // The blur arrives while the map picker is on top. It has to be taken in even then, or the
        // row would claim the keyboard again when the picker closes.
        screen->rowBlurred(1);
        r.rig.finishTop();
        QTRY_VERIFY(!screen->isNavigating());
        QCOMPARE(screen->keyboardRow(), std::nullopt);
        QCOMPARE(r.focusedRows(), QList<int>());
    }

    void clearingThePickupNoLongerSaysCurrentLocation()
    {
        test::AddLocationRig r;
        r.location->answer = stop(QStringLiteral("Here"));
        r.services->succeed(test::someServices());
        AddLocationScreen *screen = r.open();
        QTRY_COMPARE(r.services->asks.size(), 1);
        screen->rowAction(Action::Focus, r.fields().at(0), 0);
        screen->rowAction(Action::OnChanged, QStringLiteral("Ben"), 0);
        // Clearing is a decision by the rider, unlike merely leaving the row: the slot loses the
        // found location and its mark.
        screen->rowAction(Action::ClearText, QString(), 0);
        // Leaving the row is the moment at which the label would come back if the mark were still
        // set.
        screen->rowAction(Action::Focus, QString(), 1);
        QCOMPARE(r.slots(), QStringList({"", ""}));
        QCOMPARE(r.fields(), QStringList({"", ""}));
        QVERIFY(!screen->isCurrentLocationPickup());
    }

    // The recent places come back after a choice with the chosen place: they are read once its
    // record is written.
    void recentPlacesAreReadAfterTheChoiceIsRecorded()
    {
        test::AddLocationRig r;
        QStringList timeline;
        // Both fakes write to one list when they answer, which makes the order between two
        // separate use cases visible.
        r.saveStop->timeline = &timeline;
        r.saveStop->name = QStringLiteral("record");
        r.localStops->timeline = &timeline;
        r.localStops->name = QStringLiteral("read");
        // The slow record exposes a read that doesn't wait: it would finish first and come before
        // "record done".
        r.saveStop->succeed(Unit{}, std::chrono::milliseconds(50));
        r.localStops->succeed({});
        AddLocationScreen *screen = r.open(editing({stop("P"), std::nullopt, std::nullopt}, 2, true));
        // The first read belongs to the opening. Waiting for it keeps it from being mixed up with
        // the one after the choice.
        QTRY_COMPARE(timeline, QStringList({"read done"}));
        r.search->succeed(AutoComplete{{}, {test::suggestionAt(QStringLiteral("Bitexco"), 10.77, 106.70)}});
        screen->rowAction(Action::OnChanged, QStringLiteral("Bitexco"), 2);
        QTRY_COMPARE(screen->search()->suggestions()->count(), 1);
        screen->selectSuggestion(0);
        QTRY_COMPARE(timeline, QStringList({"read done", "record done", "read done"}));
        // Time for a surplus read to turn up; exactly one may follow the record.
        QTest::qWait(100);
        QCOMPARE(timeline.size(), 3);
    }

    void closeReportsAndClosesWithoutResult()
    {
        test::AddLocationRig r;
        AddLocationScreen *screen = r.open();
        screen->close();
        QTRY_VERIFY(r.rig.result().has_value());
        // A result that is there but invalid means the editor was closed with nothing chosen;
        // before closing there is no result at all.
        QVERIFY(!r.rig.result()->isValid());
        QVERIFY(r.rig.trackedActions().contains(QStringLiteral("Tindro_Location_back_btn")));
    }
};

// Defines main(), so this test is a program of its own. The moc output is included after it
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(AddLocationScreenTest)
#include "test_add_location_screen.moc"
