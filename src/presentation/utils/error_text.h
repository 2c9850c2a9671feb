#pragma once
// The one rule for the text a failure shows to the user: the back end's own message when the
// failure carries a non-empty one, otherwise the generic "something_went_wrong".

#include "core/error.h"

namespace corvela {

class Localization;

QString errorText(const ErrorPtr &error, const Localization &localization);

} // namespace corvela
