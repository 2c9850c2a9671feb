/*
 * Rethrows a captured exception to sort it by type and return it as a shared error value.
 */
#include "core/error.h"

namespace corvela {

ErrorPtr errorFromException(std::exception_ptr current)
{
    try {
        std::rethrow_exception(current);
    } catch (const Error &e) {
        // Must precede the std::exception handler, its base, which would reduce it to a
        // PlainError.
        return e.share();
    } catch (const std::exception &e) {
        return std::make_shared<PlainError>(QString::fromUtf8(e.what()));
    } catch (const QString &text) {
        return std::make_shared<PlainError>(text);
    } catch (const char *text) {
        return std::make_shared<PlainError>(QString::fromUtf8(text));
    } catch (...) {
        return std::make_shared<PlainError>(QStringLiteral("unknown failure"));
    }
}

} // namespace corvela
