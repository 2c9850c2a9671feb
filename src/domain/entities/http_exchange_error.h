#pragma once
// A failed exchange with a back end, as the domain sees it: the error record of the answer,
// empty when no answer came (a time-out, no network). The HTTP client's errors are of this kind.

#include "core/error.h"
#include "domain/entities/http_error.h"

namespace corvela {

class HttpExchangeError : public Error
{
public:
    using Error::Error;

    // The "title" and "description" texts of the answer's body, each when present.
    virtual HttpError httpError() const = 0;
};

} // namespace corvela
