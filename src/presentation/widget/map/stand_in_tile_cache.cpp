/*
 * Paints tiles and names on a few background threads and keeps the images in memory. A request
 * returns the stored image, or a null one after queueing the painting; the result is posted back
 * to the cache's thread, stored there and announced by tileReady, upon which the caller can ask
 * again. The maps and sets have no lock, so requests must come from the cache's own thread.
 */
#include "presentation/widget/map/stand_in_tile_cache.h"

#include "presentation/widget/map/stand_in_city.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace corvela {

StandInTileCache &StandInTileCache::shared()
{
    // Owned by the application: it stops painting and frees its tiles as the application ends.
    static QPointer<StandInTileCache> cache;
    if (!cache)
        cache = new StandInTileCache(QCoreApplication::instance());
    return *cache;
}

StandInTileCache::StandInTileCache(QObject *parent)
    : QObject(parent)
{
    // Painters leave a processor to the GUI thread.
    m_painters.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 4));
}

StandInTileCache::~StandInTileCache()
{
    // Jobs hold a bare `this`: waiting ones are dropped and running ones finished before the
    // members go.
    m_painters.clear();
    m_painters.waitForDone();
}

// The index becomes part of the keys, so looks are only appended, never removed or reordered.
qsizetype StandInTileCache::lookOf(const MapStyle &style, double ratio) const
{
    const auto at = std::find(m_looks.cbegin(), m_looks.cend(), std::pair(style, ratio));
    return at == m_looks.cend() ? -1 : at - m_looks.cbegin();
}

// y takes bits 0 to 22, x 23 to 45, zoom 46 to 51 and the look the 12 above. Negative coordinates
// would spill into the other fields.
quint64 StandInTileCache::key(qsizetype look, int zoom, int x, int y)
{
    // Zoom up to 22: x and y fit in 23 bits.
    return (quint64(look) << 52) | (quint64(zoom) << 46) | (quint64(x) << 23) | quint64(y);
}

QImage StandInTileCache::cachedTile(const MapStyle &style, double ratio, int zoom, int x, int y) const
{
    const qsizetype look = lookOf(style, ratio);
    if (look < 0)
        return {};
    const QImage *image = m_tiles.object(key(look, zoom, x, y));
    return image ? *image : QImage();
}

QImage StandInTileCache::tile(const MapStyle &style, double ratio, int zoom, int x, int y)
{
    qsizetype look = lookOf(style, ratio);
    if (look < 0) {
        look = m_looks.size();
        m_looks.append({style, ratio});
    }
    const quint64 k = key(look, zoom, x, y);
    if (const QImage *image = m_tiles.object(k))
        return *image;
    if (m_painting.contains(k))
        return {};
    // Keeps repeated requests, such as one per frame, from queueing the same tile again.
    m_painting.insert(k);
    m_painters.start([this, k, style, ratio, zoom, x, y] {
        QImage image = StandInCity::paintTile(style, ratio, zoom, x, y);
        // Delivered on the cache's thread; dropped if the cache has gone meanwhile.
        QMetaObject::invokeMethod(
            this,
            [this, k, image = std::move(image)] {
                m_painting.remove(k);
                // The cost is in KiB: 512 by 512 pixels of 4 bytes count 1024. QCache takes
                // ownership and may evict older tiles.
                m_tiles.insert(k, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
                Q_EMIT tileReady();
            },
            Qt::QueuedConnection);
    });
    return {};
}

QImage StandInTileCache::label(const MapStyle &style, double ratio, int kind, const QString &text, int degrees)
{
    qsizetype look = lookOf(style, ratio);
    if (look < 0) {
        look = m_looks.size();
        m_looks.append({style, ratio});
    }
    // The text comes last, after three numbers, so a '|' inside it cannot make two keys alike.
    const QString k = QString::number(look) + QLatin1Char('|') + QString::number(kind) + QLatin1Char('|') +
                      QString::number(degrees) + QLatin1Char('|') + text;
    if (const QImage *image = m_labels.object(k))
        return *image;
    if (m_paintingLabels.contains(k))
        return {};
    m_paintingLabels.insert(k);
    m_painters.start([this, k, style, ratio, kind, text, degrees] {
        QImage image = StandInCity::paintLabel(style, ratio, kind, text, degrees);
        QMetaObject::invokeMethod(
            this,
            [this, k, image = std::move(image)] {
                m_paintingLabels.remove(k);
                // At least 1, so that even a null image has a cost.
                m_labels.insert(k, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
                Q_EMIT tileReady();
            },
            Qt::QueuedConnection);
    });
    return {};
}

} // namespace corvela
