#pragma once
// A failure of the device stores (record store or preferences): a damaged file or record, a
// value of the wrong type, a write that could not be committed.

#include "core/error.h"

namespace corvela {

class StoreError : public ErrorOf<StoreError>
{
public:
    using ErrorOf::ErrorOf;
};

} // namespace corvela
