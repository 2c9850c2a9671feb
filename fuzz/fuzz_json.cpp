// The strict JSON reader: any text either parses or ends in a JsonReadError, in time linear in
// its length; what parses writes back to text that parses to the same value.

#include "core/json/json_reader.h"

#include <cstdlib>

using namespace corvela;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    Json value;
    try {
        value = parseJson(text, 64);
    } catch (const JsonReadError &) {
        return 0;
    }
    const std::string written = value.dump();
    if (parseJson(written, 64) != value)
        std::abort();
    return 0;
}
