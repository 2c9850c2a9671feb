#include "domain/entities/record_clock.h"

namespace corvela {

QDateTime recordNow()
{
    // Per thread: the record store also makes records on its own thread.
    thread_local qint64 cachedMsecs = -1;
    thread_local QDateTime cached;
    const qint64 msecs = QDateTime::currentMSecsSinceEpoch();
    if (msecs != cachedMsecs) {
        cached = QDateTime::fromMSecsSinceEpoch(msecs);
        cachedMsecs = msecs;
    }
    return cached;
}

} // namespace corvela
