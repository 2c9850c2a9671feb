/*
 * Creates the shared registry on the first call to instance().
 */
#include "injector/injector.h"

namespace corvela {

Injector &Injector::instance()
{
    static Injector registry;
    return registry;
}

} // namespace corvela
