#pragma once
// What the development host answers, read from a profile JSON file (host/profiles/*.json).
//
//   "config"                 object the host hands over for "setConfig" (null: none)
//   "pickup"                 location record for "getPickup" (null: the host fails the call)
//   "current_location"       location record for "getCurrentLocation" (null: no position)
//   "device"                 the phone's location facility (FixedLocationService::deviceFromJson)
//   "contacts"               the phone's address book (FixedContactsService::phoneFromJson)
//   "payment_methods"        [{"code","method_id","label"}]: what the picker offers
//   "payment_choice"         object answered to "getOrderPaymentMethod" when unattended (null: closed)
//   "phone_pattern"          regular expression that "validatePhoneNumber" accepts
//   "create_order_request"   object for "createOrderDeeplink", handed out once (null: none)
//   "apps_flyer"             object for "getAppsFlyerConversionData"
//   "sandbox_order_status"   {"order_id","status"}: set on the sandbox before the module starts,
//                            e.g. to give the user an order in progress

#include "core/json/json_reader.h"
#include "core/platform/fixed_contacts_service.h"
#include "core/platform/fixed_location_service.h"

#include <QString>

#include <optional>

namespace corvela::host {

struct PaymentOption
{
    QString code;
    std::optional<QString> methodId;
    QString label;
};

struct HostProfile
{
    Json config;
    Json pickup;
    Json currentLocation;
    FixedLocationService::Device device;
    FixedContactsService::Phone contacts;
    QList<PaymentOption> paymentMethods;
    Json paymentChoice;
    QString phonePattern;
    Json createOrderRequest;
    Json appsFlyer;
    Json sandboxOrderStatus;

    // Throws JsonReadError (naming the key) or std::runtime_error for an unreadable file.
    static HostProfile load(const QString &path);
};

} // namespace corvela::host
