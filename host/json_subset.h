#pragma once
// The "holds at least" comparison of journeys: an expected host-call argument is a subset of
// the actual one, so a journey names only the fields it cares about.

#include "core/json/json_reader.h"

namespace corvela::host {

// Whether `actual` holds `expected`: an object holds every key of it (recursively), an array has
// as many elements each holding its counterpart, any other value is equal (numbers as numbers).
// A text that is itself JSON (how host calls carry records) is read as JSON first.
bool jsonContains(const Json &actual, const Json &expected);

} // namespace corvela::host
