// Places and route stops: coordinate orders, entrance selection, conversions to stops and the
// strict reading of the places and saved-places answers.

#include "core/error.h"
#include "data/models/auto_complete_model.h"
#include "data/models/place_detail_model.h"
#include "data/models/route_stop_model.h"
#include "data/models/save_place_model.h"

#include "support/json_text.h"

#include <QTest>

using namespace corvela;
using corvela::test::j;

namespace {

// Parses the text and hands its root reader to the model's own fromJson, so every record type in
// these tests is read along the same path. It has no handler: what the reading throws reaches the
// caller, and failureOf below depends on that.
template<typename Model> Model decode(const QByteArray &text)
{
    return readJson(text, [](const JsonReader &r) { return Model::fromJson(r); });
}

// Gives the message of a refused reading and an empty string for an accepted one, so one
// comparison can cover both outcomes. Only JsonReadError is caught; any other exception passes
// through and cannot be mistaken for an expected refusal.
template<typename Model> QString failureOf(const QByteArray &text)
{
    try {
        decode<Model>(text);
    } catch (const JsonReadError &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// The full name is derived from the short one ("Gate 1" becomes "Gate 1 full"), so a label built
// from the wrong name shows up in a comparison. The coordinate is latitude first, the reverse of a
// GeoJSON point.
Entrance entrance(const QString &shortName, double lat, double lng, bool selected)
{
    return Entrance{shortName + QStringLiteral(" full"), shortName, {lat, lng}, selected};
}

// The stop's own position, 10.0/106.0, differs from that of the entrances the tests add, so a
// result shows which of the two was used. An absent list is passed on as absent, not as an empty
// one.
RouteStop marketStop(std::optional<QList<Entrance>> entrances)
{
    return RouteStop(QStringLiteral("Market, Street"), 10.0, 106.0, QStringLiteral("Market"), {.entrances = entrances});
}

// Both arguments are pasted in as raw JSON, so "null" becomes a JSON null and not a text.
// Fragments written with single quotes must go through j before parsing, either alone beforehand
// or with the finished feature.
QByteArray featureJson(const char *geometry, const char *entrances = "[]")
{
    return QByteArray("{\"type\":\"Feature\",\"geometry\":") + geometry +
           ",\"properties\":{\"source\":\"geo\",\"name\":\"Central Market, Le Loi, District 1\",\"entrances\":" +
           entrances + "}}";
}

} // namespace

// Each slot ending in _data fills a table, and QtTest runs the slot of the same name once per row.
// Most cases decode a record, map it to a RouteStop and check that; the entrance cases go on
// through RouteStopModel to the JSON that is sent.
class PlaceRecordsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // GeoJSON pairs are longitude first / latitude last; integers and numeric texts are
    // accepted there and nowhere else.
    void featureCoordinates_data()
    {
        // Column names and types have to match the QFETCH variables of the test slot, since the
        // lookup happens by name while the test runs.
        QTest::addColumn<QByteArray>("geometry");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lng");
        QTest::newRow("floats") << j("{'type':'Point','coordinates':[106.7,10.77]}") << 10.77 << 106.7;
        QTest::newRow("integers") << j("{'type':'Point','coordinates':[106,10]}") << 10.0 << 106.0;
        // The second text has a leading space, which the conversion to a number has to tolerate.
        QTest::newRow("numeric texts") << j("{'type':'Point','coordinates':['106.7',' 10.77']}") << 10.77 << 106.7;
        // Longitude is taken from the front and latitude from the back: [106.7, 0.5, 10.77] gives
        // 106.7 and 10.77. Reading latitude at index 1 would give 0.5 here, yet still pass the
        // rows with two values.
        QTest::newRow("three values: first and last")
            << j("{'type':'Point','coordinates':[106.7,0.5,10.77]}") << 10.77 << 106.7;
        // A null geometry is accepted and puts the stop at 0/0. That differs from a geometry that
        // is there with an empty coordinate list, which is refused.
        QTest::newRow("no geometry") << QByteArray("null") << 0.0 << 0.0;
    }
    void featureCoordinates()
    {
        QFETCH(QByteArray, geometry);
        QFETCH(double, lat);
        QFETCH(double, lng);
        // The geometry column has already been through j, so the feature can be decoded without a
        // second conversion.
        const RouteStop stop = decode<FeatureModel>(featureJson(geometry)).mapToRouteStop();
        QCOMPARE(stop.lat, lat);
        QCOMPARE(stop.lng, lng);
        QCOMPARE(stop.address, QStringLiteral("Central Market, Le Loi, District 1"));
        // The short address is the part of the name before its first comma; the full name stays as
        // the address.
        QCOMPARE(stop.shortAddress, QStringLiteral("Central Market"));
    }

    void coordinateFailures_data()
    {
        QTest::addColumn<QByteArray>("feature");
        QTest::addColumn<QString>("failure");
        // Entrance coordinates are stricter than geometry ones: the integers 10 and 106 pass in a
        // point but fail here. The geometry is null, so the refusal can only come from the
        // entrance.
        QTest::newRow("entrance integers")
            << featureJson("null", "[{'name':'G','short_name':'G','coordinate':[10,106]}]")
            << "properties.entrances[0].coordinate[0]: expected float, got integer";
        // A text is allowed in this place but has to hold a number, so the message differs from
        // the one for a wrong JSON kind in the next row.
        QTest::newRow("word as coordinate") << featureJson("{'type':'Point','coordinates':['east',10.5]}")
                                            << "geometry.coordinates[0]: expected a numeric text";
        QTest::newRow("boolean as coordinate") << featureJson("{'type':'Point','coordinates':[true,10.5]}")
                                               << "geometry.coordinates[0]: expected number, got boolean";
        // The empty list is refused while reading, before any mapping asks for a first or last
        // element.
        QTest::newRow("no coordinates") << featureJson("{'type':'Point','coordinates':[]}")
                                        << "geometry.coordinates: expected at least one coordinate, got none";
    }
    void coordinateFailures()
    {
        QFETCH(QByteArray, feature);
        QFETCH(QString, failure);
        // The whole message is compared, path included, so a change to how paths or kinds are
        // worded breaks these rows.
        QCOMPARE(failureOf<FeatureModel>(j(feature)), failure);
    }

    // Records built in code get the same refusal instead of reading out of range.
    void placesWithoutCoordinatesCannotBecomeStops()
    {
        // Brace initialisation bypasses fromJson and its check for an empty coordinate list, so
        // the mapping itself has to refuse. The error is a PlainError, because no JSON is being
        // read at this point.
        const Feature feature{Geometry{QStringLiteral("Point"), {}}, {}};
        QVERIFY_THROWS_EXCEPTION(PlainError, feature.mapToRouteStop());
        const SavePlace place{QStringLiteral("a"), Geometry{QStringLiteral("Point"), {}}, QStringLiteral("Home")};
        QVERIFY_THROWS_EXCEPTION(PlainError, place.mapToRouteStop());
    }

    void entranceGetLatLng()
    {
        // An entrance holds latitude first, so the pair comes out in the order in which it was
        // stored.
        QCOMPARE(entrance("G", 10.77, 106.7, false).getLatLng(), (LatLng{10.77, 106.7}));
        // One number is not a position. The result is empty instead of a pair with an invented
        // longitude, and that lets the stop fall back to its own coordinates below.
        QCOMPARE((Entrance{"G", "G", {10.77}, false}.getLatLng()), std::nullopt);
        // A selected entrance without both numbers leaves the stop where it is, on maps and on the wire.
        const RouteStopModel stop = RouteStopModel::fromEntity(marketStop(QList<Entrance>{{"G", "G", {10.77}, true}}));
        // The displayed position and the sent one are checked separately because they have to
        // agree; otherwise the map would show one place while the order names another.
        QCOMPARE(stop.position(), (LatLng{10.0, 106.0}));
        QCOMPARE(stop.toJson()["lat"].get<double>(), 10.0);
        // A longer coordinate is sent (and shown) at its first and its LAST number.
        const RouteStopModel three =
            RouteStopModel::fromEntity(marketStop(QList<Entrance>{{"G", "G", {10.77, 5.0, 106.7}, true}}));
        // From {10.77, 5.0, 106.7} the middle 5.0 is skipped. Taking the element at index 1 as
        // longitude would give 5.0.
        QCOMPARE(three.position(), (LatLng{10.77, 106.7}));
        QCOMPARE(three.toJson()["lat"].get<double>(), 10.77);
        QCOMPARE(three.toJson()["lng"].get<double>(), 106.7);
    }

    // The label comes from the LAST selected entrance, the sent position from the FIRST.
    void entranceSelection_data()
    {
        QTest::addColumn<QList<bool>>("selected");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lng");
        // With nothing selected the labels carry no prefix and the position is the stop's own.
        QTest::newRow("none selected") << QList<bool>{false, false, false} << "Market"
                                       << "Market, Street" << 10.0 << 106.0;
        // Gate 2 is built at index 1, so it lies at 11.0 + 1 = 12.0 and 101.0 + 1 = 102.0.
        QTest::newRow("second of three") << QList<bool>{false, true, false} << "Gate 2 - Market"
                                         << "Gate 2 - Market, Street" << 12.0 << 102.0;
        // Gates 1 and 3 are both selected. The label names Gate 3, while the position 11.0/101.0
        // is that of Gate 1, so this row fails if both are taken from the same entrance.
        QTest::newRow("two selected") << QList<bool>{true, false, true} << "Gate 3 - Market"
                                      << "Gate 3 - Market, Street" << 11.0 << 101.0;
        // A list that is present but empty has to act like one without a selection, with no access
        // to a first element.
        QTest::newRow("empty list") << QList<bool>{} << "Market"
                                    << "Market, Street" << 10.0 << 106.0;
    }
    void entranceSelection()
    {
        QFETCH(QList<bool>, selected);
        QList<Entrance> entrances;
        for (int i = 0; i < selected.size(); ++i)
            entrances.append(entrance(QStringLiteral("Gate %1").arg(i + 1), 11.0 + i, 101.0 + i, selected[i]));
        const RouteStopModel stop = RouteStopModel::fromEntity(marketStop(entrances));
        // QTEST compares with the column of that name in the current row, so the expected values
        // need no QFETCH.
        QTEST(stop.nameWithEntrance(), "name");
        QTEST(stop.detailWithEntrance(), "detail");
        const Json json = stop.toJson();
        QTEST(json["lat"].get<double>(), "lat");
        QTEST(json["lng"].get<double>(), "lng");
        // The JSON addresses carry the entrance prefix as well, so they are checked against the
        // same columns as the two label methods.
        QTEST(QString::fromStdString(json["short_address"].get<std::string>()), "name");
        QTEST(QString::fromStdString(json["address"].get<std::string>()), "detail");
    }

    void initDefaultEntrance_data()
    {
        // The columns are optional lists, so a row can tell an empty list from an absent one.
        QTest::addColumn<std::optional<QList<Entrance>>>("entrances");
        QTest::addColumn<std::optional<QList<Entrance>>>("expected");
        const auto a = entrance("A", 1, 2, false), b = entrance("B", 3, 4, false);
        // The copies keep the unselected originals intact, since the rows below need both forms of
        // each entrance.
        auto aOn = a, bOn = b;
        aOn.isSelected = bOn.isSelected = true;
        QTest::newRow("none selected: first") << std::optional(QList{a, b}) << std::optional(QList{aOn, b});
        // An existing choice must survive. Selecting A as well would move the sent position from B
        // to A, because the position follows the first selected entrance.
        QTest::newRow("one selected: unchanged") << std::optional(QList{a, bOn}) << std::optional(QList{a, bOn});
        QTest::newRow("empty: unchanged") << std::optional(QList<Entrance>{}) << std::optional(QList<Entrance>{});
        QTest::newRow("absent stays absent") << std::optional<QList<Entrance>>{} << std::optional<QList<Entrance>>{};
    }
    void initDefaultEntrance()
    {
        QFETCH(std::optional<QList<Entrance>>, entrances);
        RouteStop stop = marketStop(entrances);
        // The stop is changed in place. The whole list is compared afterwards, so an extra or lost
        // selection on a later entrance is noticed too.
        stop.initDefaultEntrance();
        QTEST(stop.entrances, "expected");
    }

    void featureEntranceOperations()
    {
        Feature feature = decode<FeatureModel>(
            j(featureJson("null", "[{'name':'North gate','short_name':'N','coordinate':[10.1,106.1]},"
                                  "{'name':'South gate','short_name':'S','coordinate':[10.2,106.2]},"
                                  "{'name':'East gate','short_name':'E','coordinate':[10.3,106.3]}]")));
        QCOMPARE(feature.entranceLength(), 3);
        QVERIFY(feature.haveEntrance());
        // Three entrances do not yet count as multiple; the fourth one appended below turns the
        // answer to true.
        QVERIFY(!feature.isMultiEntrance());
        // The name is split at its first comma: the part before it is the name, and the rest,
        // without the separator, is the detail. Later commas stay in the detail.
        QCOMPARE(feature.nameAddress(), QStringLiteral("Central Market"));
        QCOMPARE(feature.detailAddress(), QStringLiteral("Le Loi, District 1"));
        (*feature.properties.entrances)[1].isSelected = true;
        // The prefix is the short name "S", not "South gate", and it appears as soon as the flag
        // is set, without any further call.
        QCOMPARE(feature.nameAddress(), QStringLiteral("S - Central Market"));
        feature.properties.entrances->append(entrance("W", 1, 2, false));
        QVERIFY(feature.isMultiEntrance());
        // The stop carries the entrances, so the choice travels with it.
        QCOMPARE(feature.mapToRouteStop().entranceName(), QStringLiteral("S"));
    }

    void propertiesEntrancesThatAreNoList()
    {
        // A text, a null and a number in place of the list are all read as no entrances and do not
        // fail the feature.
        for (const char *value : {"'none'", "null", "7"}) {
            const auto f = decode<FeatureModel>(j(featureJson("null", value)));
            // The expected value is an optional holding an empty list. An absent optional would
            // not compare equal to it.
            QCOMPARE(f.properties.entrances, std::optional(QList<Entrance>{}));
        }
        // The leniency ends once the value is a list: an element that is not an entrance object
        // fails the reading.
        QVERIFY(!failureOf<FeatureModel>(j(featureJson("null", "['gate']"))).isEmpty());
    }

    // One broken element fails the whole answer, and the message says where.
    void autoCompleteAnswer()
    {
        const QByteArray good = featureJson("{'type':'Point','coordinates':[106.7,10.77]}");
        const AutoComplete answer = decode<AutoCompleteModel>(j("{'features':[" + good + "," + good + "]}"));
        QCOMPARE(answer.features.size(), 2);
        // An absent source_list gives an empty list, whereas the features key is required, as the
        // last check shows.
        QCOMPARE(answer.sourceList, QStringList{});
        QCOMPARE(decode<AutoCompleteModel>(j("{'source_list':['geo','google'],'features':[]}")).sourceList,
                 (QStringList{"geo", "google"}));

        // The replacement has to match the name written in featureJson exactly. If that text
        // changes, nothing is replaced, the answer reads without error and the next comparison
        // fails on an empty message.
        QByteArray broken = good;
        broken.replace("\"name\":\"Central Market, Le Loi, District 1\"", "\"name\":null");
        // The intact feature comes first, so the index 1 in the path shows that the position in
        // the list is counted and not fixed.
        QCOMPARE(failureOf<AutoCompleteModel>(j("{'features':[" + good + "," + broken + "]}")),
                 QStringLiteral("features[1].properties.name: expected text, got null"));
        QCOMPARE(failureOf<AutoCompleteModel>(j("{'source_list':['geo']}")),
                 QStringLiteral("features: required key is absent"));
    }

    void savedPlaces_data()
    {
        // A change is empty for the untouched record, "key" to remove a member, or "key=json" to
        // replace its value.
        QTest::addColumn<QByteArray>("change");
        QTest::addColumn<QString>("failure");
        QTest::newRow("complete") << QByteArray() << QString();
        QTest::newRow("without sort") << QByteArray("sort") << "sort: required key is absent";
        QTest::newRow("created_at integer") << QByteArray("created_at=5") << "created_at: expected float, got integer";
        // Even a float with no fraction is refused where an integer is expected, so 5.0 is not
        // taken for 5.
        QTest::newRow("count float") << QByteArray("count=5.0") << "count: expected integer, got float";
        QTest::newRow("contact_name null")
            << QByteArray("contact_name=null") << "contact_name: expected text, got null";
    }
    void savedPlaces()
    {
        QFETCH(QByteArray, change);
        QFETCH(QString, failure);
        Json place = parseJson(j("{'address':'12 Le Loi, District 1','address_detail':'','code':'c','contact_name':'',"
                                 "'contact_number':'','count':0,'created_at':1.5,"
                                 "'location':{'type':'Point','coordinates':[106.7,10.77]},'type':'home','name':'Home',"
                                 "'sort':1,'updated_at':2.5,'user_id':'u1'}"));
        if (!change.isEmpty()) {
            // The split is made at each '=' and only the first two parts are used, so a value in
            // the table must not contain that character.
            const auto parts = change.split('=');
            if (parts.size() == 1)
                place.erase(parts[0].toStdString());
            else
                place[parts[0].toStdString()] = Json::parse(parts[1].toStdString());
        }
        // The record goes back to text so that decode parses it like a real answer. The dump keeps
        // 5.0 apart from 5, on which the typing rows depend.
        const QByteArray text = QByteArray::fromStdString(place.dump());
        QCOMPARE(failureOf<SavePlaceModel>(text), failure);
        // The mapping is checked only for the complete record; in the other rows decode would
        // throw here.
        if (failure.isEmpty()) {
            const RouteStop stop = decode<SavePlaceModel>(text).mapToRouteStop();
            QCOMPARE(stop.lat, 10.77);
            QCOMPARE(stop.lng, 106.7);
            // The place's own name becomes the short address. It is not cut out of the address,
            // which would give "12 Le Loi".
            QCOMPARE(stop.shortAddress, QStringLiteral("Home"));
            QCOMPARE(stop.address, QStringLiteral("12 Le Loi, District 1"));
            QCOMPARE(stop.entrances, std::nullopt);
        }
    }

    void placeDetail_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shortAddress");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lng");
        // The short address is cut from formatted_address at its first comma, and the name 'x'
        // shows up in neither address.
        QTest::newRow("full") << j("{'name':'x','formatted_address':'Ben Thanh, District 1','geometry':{'location':"
                                   "{'lat':10.77,'lng':106.7}},'types':['market']}")
                              << "Ben Thanh, District 1"
                              << "Ben Thanh" << 10.77 << 106.7;
        // A null latitude and an absent longitude both become 0.0, and a missing formatted_address
        // gives empty texts.
        QTest::newRow("no address, no position") << j("{'geometry':{'location':{'lat':null}}}") << ""
                                                 << "" << 0.0 << 0.0;
    }
    void placeDetail()
    {
        QFETCH(QByteArray, json);
        const RouteStop stop = decode<PlaceDetailModel>(json).mapToRouteStop();
        QTEST(stop.address, "address");
        QTEST(stop.shortAddress, "shortAddress");
        QTEST(stop.lat, "lat");
        QTEST(stop.lng, "lng");
    }

    void placeDetailFailures()
    {
        QCOMPARE(failureOf<PlaceDetailModel>(j("{'formatted_address':'a'}")),
                 QStringLiteral("geometry: required key is absent"));
        QCOMPARE(failureOf<PlaceDetailModel>(j("{'geometry':{}}")),
                 QStringLiteral("geometry.location: required key is absent"));
        // Null is accepted for this latitude in the table above, but an integer is not.
        QCOMPARE(failureOf<PlaceDetailModel>(j("{'geometry':{'location':{'lat':10}}}")),
                 QStringLiteral("geometry.location.lat: expected float, got integer"));
    }

    // The back end sends the phone under "modile"; "mobile" is only what we write.
    void routeStopFromOrderDetails()
    {
        // The two address pieces are joined by the compiler into 'a, b'. An explicit null for
        // remarks reads the same as the absent entrances key.
        const auto withModile = decode<RouteStopModel>(
            j("{'address':'a, "
              "b','short_address':'a','lat':10.5,'lng':106.5,'modile':'0901','name':'An','remarks':null}"));
        QCOMPARE(withModile.mobile, QStringLiteral("0901"));
        QCOMPARE(withModile.name, QStringLiteral("An"));
        QCOMPARE(withModile.remarks, std::nullopt);
        QCOMPARE(withModile.entrances, std::nullopt);
        const auto withMobile =
            decode<RouteStopModel>(j("{'address':'a','short_address':'a','lat':1.5,'lng':2.5,'mobile':'0901'}"));
        // A number under "mobile" is ignored without an error, so JSON written by toJson loses its
        // phone when read back here.
        QCOMPARE(withMobile.mobile, std::nullopt);
        QCOMPARE(failureOf<RouteStopModel>(j("{'address':'a','short_address':'a','lat':10,'lng':2.5}")),
                 QStringLiteral("lat: expected float, got integer"));
    }

    void routeStopToJson()
    {
        RouteStop stop(QStringLiteral("12 Le Loi"), 10.5, 106.5, QStringLiteral("Le Loi"),
                       {.mobile = QStringLiteral("0901")});
        const Json json = RouteStopModel::fromEntity(stop).toJson();
        // Comparing the dumped text fixes the key order as well. Absent remarks and name are
        // written as null, while the absent entrances leave no key at all.
        QCOMPARE(QString::fromStdString(json.dump()),
                 QStringLiteral("{\"address\":\"12 Le Loi\",\"short_address\":\"Le Loi\",\"lat\":10.5,\"lng\":106.5,"
                                "\"remarks\":null,\"name\":null,\"mobile\":\"0901\"}"));
    }

    void routeStopFromHostMap_data()
    {
        QTest::addColumn<QVariantMap>("map");
        QTest::addColumn<QString>("failure");
        const QVariantMap good{
            {"address", "12 Le Loi, D1"}, {"short_address", "12 Le Loi"}, {"lat", 10.5}, {"lng", 106.5}};
        QTest::newRow("complete") << good << QString();
        QVariantMap intLat = good;
        intLat["lat"] = 10;
        // A host's JSON writer may drop the fraction of a whole number.
        QTest::newRow("integer latitude") << intLat << QString();
        QVariantMap nullLat = good;
        // The variant holds a null pointer, which stands for a JSON null: the key is present, so
        // the message is about the kind and not about a missing key.
        nullLat["lat"] = QVariant::fromValue(nullptr);
        QTest::newRow("null latitude") << nullLat << "lat: expected number, got null";
        QVariantMap noAddress = good;
        noAddress.remove("short_address");
        QTest::newRow("no short address") << noAddress << "short_address: required key is absent";
        QVariantMap textLng = good;
        // Numeric texts pass in a GeoJSON point but not in this map.
        textLng["lng"] = "106.5";
        // Messages name the JSON kinds the host wrote, not the types that carry them here.
        QTest::newRow("text longitude") << textLng << "lng: expected number, got text";
    }
    void routeStopFromHostMap()
    {
        QFETCH(QVariantMap, map);
        QFETCH(QString, failure);
        // Both outcomes share one body. A map accepted against expectation fails at the check for
        // an empty failure, and an unexpected refusal fails when its message is compared with the
        // empty text.
        try {
            const RouteStop stop = RouteStop::create(map);
            QVERIFY(failure.isEmpty());
            QCOMPARE(stop.shortAddress, QStringLiteral("12 Le Loi"));
            QCOMPARE(stop.lng, 106.5);
            QCOMPARE(stop.entrances, std::nullopt);
        } catch (const JsonReadError &e) {
            QCOMPARE(QString::fromUtf8(e.what()), failure);
        }
    }
};

// The macro supplies a main without GUI support, which is enough for tests on plain records. The
// moc output is included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(PlaceRecordsTest)
#include "test_place_records.moc"
