/*
 * Reads the price figures of one estimate, refusing an answer that lacks a required one; the
 * figures are taken as sent and not checked against each other.
 */
#pragma once

#include "core/json/json_reader.h"
#include "domain/entities/estimated_fee.h"

namespace corvela {

struct EstimatedFeeModel : EstimatedFee
{
    using Entity = EstimatedFee;

    // "discount" and "subtotal_price" are integers: 5000.0 fails the answer.
    static EstimatedFeeModel fromJson(const JsonReader &json)
    {
        EstimatedFeeModel m;
        m.currency = json.text("currency");
        m.totalPay = json.optNumber("total_pay");
        m.polylines = json.text("polylines");
        m.totalBalance = json.optNumber("total_balance");
        m.isChildAccount = json.optBoolean("is_child_account");
        m.discount = json.integer("discount");
        m.totalFee = json.optNumber("total_fee");
        m.subtotalPrice = json.integer("subtotal_price");
        // Read as a number, not an integer, so 40000.5 passes here while it would fail as
        // "discount".
        m.totalPrice = json.number("total_price");
        m.promoErrorMessage = json.optText("promo_error_message");
        m.distance = json.optNumber("distance");
        // Not kept, but still checked: a text under this key fails the estimate.
        json.optBoolean("is_postpaid");
        return m;
    }
};

} // namespace corvela
