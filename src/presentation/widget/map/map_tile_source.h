#pragma once
// Raster map tiles from an XYZ URL template ("{z}", "{x}", "{y}"), fetched at most a few at a
// time, kept decoded in memory and, through the network disk cache, on disk between runs.

#include "presentation/widget/map/map_tile_provider.h"

#include <QCache>
#include <QDeadlineTimer>
#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>

namespace corvela {

class MapTileSource : public QObject, public MapTileProvider
{
    Q_OBJECT
public:
    static constexpr int kMaxZoom = 19;

    // `cacheDirectory` empty keeps tiles in memory only.
    MapTileSource(QString urlTemplate, const QString &cacheDirectory, QObject *parent = nullptr);

    // The tile when it is at hand; otherwise asks for it (once) and returns a null image.
    QImage tile(int zoom, int x, int y) override;
    // The tile only when it is at hand; never fetches.
    QImage cachedTile(int zoom, int x, int y) const override;
    int maxZoom() const override { return kMaxZoom; }
    QUrl urlFor(int zoom, int x, int y) const;

Q_SIGNALS:
    void tileReady();

private:
    static quint64 key(int zoom, int x, int y);
    void fetch(quint64 key, int zoom, int x, int y);

    QString m_urlTemplate;
    QNetworkAccessManager m_network;
    // Decoded tiles, costed in KiB: a screenful of high-resolution tiles and the ones around it.
    QCache<quint64, QImage> m_images{32 * 1024};
    QHash<quint64, QNetworkReply *> m_inFlight;
    QHash<quint64, QDeadlineTimer> m_failedUntil; // failed tiles wait before they are asked again
};

} // namespace corvela
