/*
 * Compares two JSON values by recursion, led by the shape of the expected one: objects by its
 * keys, arrays by position, the rest by equality.
 */
#include "json_subset.h"

namespace corvela::host {

bool jsonContains(const Json &actual, const Json &expected)
{
    // Only an expected object or array opens a text; an expected string is compared with the text
    // as it stands.
    if (actual.is_string() && (expected.is_object() || expected.is_array())) {
        try {
            return jsonContains(parseJson(actual.get<std::string>()), expected);
        } catch (const JsonReadError &) {
            return false;
        }
    }
    if (expected.is_object()) {
        if (!actual.is_object())
            return false;
        // An empty expected object matches any object, whereas an empty array matches only an
        // empty one.
        for (const auto &[key, value] : expected.items()) {
            if (!actual.contains(key) || !jsonContains(actual.at(key), value))
                return false;
        }
        return true;
    }
    if (expected.is_array()) {
        if (!actual.is_array() || actual.size() != expected.size())
            return false;
        for (size_t i = 0; i < expected.size(); ++i) {
            if (!jsonContains(actual.at(i), expected.at(i)))
                return false;
        }
        return true;
    }
    if (expected.is_number() && actual.is_number())
        return actual.get<double>() == expected.get<double>();
    return actual == expected;
}

} // namespace corvela::host
