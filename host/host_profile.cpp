/*
 * Turns a profile's JSON into a HostProfile in one pass over the root object. Parts that are kept
 * as raw Json are null when their key is absent; the rest is read into typed fields. An exception
 * from any reader ends the load, so callers get a whole profile or none.
 */
#include "host_profile.h"

#include <QFile>

#include <stdexcept>

namespace corvela::host {

namespace {

Json member(const JsonReader &r, std::string_view key)
{
    // at() throws on a missing key, so absence is tested first.
    return r.json().contains(key) ? r.json().at(key) : Json(nullptr);
}

} // namespace

HostProfile HostProfile::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read profile " + path.toStdString());
    const Json root = parseJson(file.readAll());
    const JsonReader r(root);
    r.requireObject();

    HostProfile p;
    p.config = member(r, "config");
    p.pickup = member(r, "pickup");
    p.currentLocation = member(r, "current_location");
    if (const auto device = r.optAt("device"))
        p.device = FixedLocationService::deviceFromJson(*device);
    if (const auto contacts = r.optAt("contacts"))
        p.contacts = FixedContactsService::phoneFromJson(*contacts);
    if (const auto options = r.optList("payment_methods", [](const JsonReader &o) {
            // An entry without a label takes its code as the label.
            return PaymentOption{o.text("code"), o.optText("method_id"), o.optText("label").value_or(o.text("code"))};
        }))
        p.paymentMethods = *options;
    p.paymentChoice = member(r, "payment_choice");
    // The default accepts 0 or +84 and then exactly nine digits.
    p.phonePattern = r.optText("phone_pattern").value_or(QStringLiteral("^(0|\\+84)[0-9]{9}$"));
    p.createOrderRequest = member(r, "create_order_request");
    p.appsFlyer = member(r, "apps_flyer");
    // Absent or null conversion data becomes {}, so the field still holds an object.
    if (p.appsFlyer.is_null())
        p.appsFlyer = Json::object();
    // Checked where it stands, so a failure names the whole key path.
    r.optObject("sandbox_order_status", [](const JsonReader &o) {
        o.text("order_id");
        o.text("status");
        return true;
    });
    p.sandboxOrderStatus = member(r, "sandbox_order_status");
    return p;
}

} // namespace corvela::host
