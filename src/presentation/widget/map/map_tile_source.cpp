/*
 * Serves raster tiles without blocking the caller. A request is answered from the decoded images
 * in memory, or gets a null image while a download starts; tileReady then tells the caller to ask
 * again. A tile's key is looked up among decoded images, running requests and recent failures, in
 * that order. Requests over the limit are dropped, not queued, so such a tile is loaded only if it
 * is asked for again.
 */
#include "presentation/widget/map/map_tile_source.h"

#include "core/logger.h"

#include <QNetworkDiskCache>
#include <QNetworkReply>

#include <algorithm>

namespace corvela {

namespace {
constexpr int kMaxRequests = 6;
constexpr qint64 kMaxTileBytes = 4 * 1024 * 1024;
constexpr std::chrono::seconds kRetryAfter{30};
} // namespace

MapTileSource::MapTileSource(QString urlTemplate, const QString &cacheDirectory, QObject *parent)
    : QObject(parent)
    , m_urlTemplate(std::move(urlTemplate))
{
    if (!cacheDirectory.isEmpty()) {
        auto *cache = new QNetworkDiskCache(&m_network);
        cache->setCacheDirectory(cacheDirectory);
        cache->setMaximumCacheSize(100 * 1024 * 1024);
        m_network.setCache(cache);
    }
}

// Packs zoom from bit 48, x from bit 24 and y below it; fetch() unpacks the same layout for its
// log. Keys stay distinct while x and y are in 0 to 2^24 - 1, and zoom 19 needs only 2^19 values.
quint64 MapTileSource::key(int zoom, int x, int y)
{
    return (quint64(zoom) << 48) | (quint64(x) << 24) | quint64(y);
}

QUrl MapTileSource::urlFor(int zoom, int x, int y) const
{
    QString url = m_urlTemplate;
    url.replace(QLatin1String("{z}"), QString::number(zoom));
    url.replace(QLatin1String("{x}"), QString::number(x));
    url.replace(QLatin1String("{y}"), QString::number(y));
    return QUrl(url);
}

QImage MapTileSource::cachedTile(int zoom, int x, int y) const
{
    const QImage *image = m_images.object(key(zoom, x, y));
    return image ? *image : QImage();
}

QImage MapTileSource::tile(int zoom, int x, int y)
{
    const quint64 k = key(zoom, x, y);
    if (const QImage *image = m_images.object(k))
        return *image;
    if (m_inFlight.contains(k) || m_inFlight.size() >= kMaxRequests)
        return {};
    // An expired entry stays until the next attempt ends: success removes it, failure replaces it.
    if (const auto failed = m_failedUntil.constFind(k); failed != m_failedUntil.cend() && !failed->hasExpired())
        return {};
    fetch(k, zoom, x, y);
    return {};
}

void MapTileSource::fetch(quint64 k, int zoom, int x, int y)
{
    QNetworkRequest request(urlFor(zoom, x, y));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setTransferTimeout(30000);
    QNetworkReply *reply = m_network.get(request);
    m_inFlight.insert(k, reply);
    // abort() makes the reply finish with an error, so an oversized tile is cleaned up by the
    // handler below.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxTileBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, k] {
        reply->deleteLater();
        m_inFlight.remove(k);
        QImage image;
        if (reply->error() == QNetworkReply::NoError && reply->isOpen())
            image = QImage::fromData(reply->readAll());
        if (image.isNull()) {
            // The address is not logged: tile templates often carry an access key.
            Logger::debug(QStringLiteral("Map tile unavailable: %1/%2/%3")
                              .arg(k >> 48)
                              .arg((k >> 24) & 0xFFFFFF)
                              .arg(k & 0xFFFFFF));
            m_failedUntil.insert(k, QDeadlineTimer(kRetryAfter));
            return;
        }
        m_failedUntil.remove(k);
        auto *decoded = new QImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        // The cache takes ownership. A 256 x 256 tile has 262144 bytes and costs 256, so 128 of
        // them fit. Inserting comes before tileReady so that a listener asking at once finds the
        // image.
        m_images.insert(k, decoded, std::max<qsizetype>(1, decoded->sizeInBytes() / 1024));
        Q_EMIT tileReady();
    });
}

} // namespace corvela
