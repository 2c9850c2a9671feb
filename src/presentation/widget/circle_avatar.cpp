/*
 * Loads a picture from a file, a resource or the network and paints it cropped to a centred disc.
 * A change of source drops the old picture and aborts its download before a new load starts.
 * `m_reply` marks the one download whose result still counts, and a reply that no longer matches
 * it is ignored. Image changes pass through setImage(), which keeps `loaded` and the repaint in
 * step.
 */
#include "presentation/widget/circle_avatar.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>

namespace corvela {

CircleAvatarImage::CircleAvatarImage(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

CircleAvatarImage::~CircleAvatarImage()
{
    // abort() emits finished() at once, so `m_reply` is cleared first; the handler then sees a
    // stale reply and leaves the image alone.
    if (QNetworkReply *previous = m_reply) {
        m_reply = nullptr;
        previous->abort();
    }
}

void CircleAvatarImage::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
    // Until the item is complete only the address is stored; componentComplete() then does the
    // first load.
    if (isComponentComplete())
        load();
}

void CircleAvatarImage::setGroundColor(const QColor &color)
{
    if (color == m_ground)
        return;
    m_ground = color;
    Q_EMIT groundColorChanged();
    update();
}

void CircleAvatarImage::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    load();
}

void CircleAvatarImage::load()
{
    if (QNetworkReply *previous = m_reply) {
        m_reply = nullptr;
        previous->abort();
    }
    // The old picture goes at once, so the bare disc shows while loading and remains if the load
    // fails.
    setImage({});
    if (m_source.isEmpty())
        return;
    if (m_source.isLocalFile() || m_source.scheme() == QLatin1String("qrc")) {
        // QImage wants resource paths with a leading colon: qrc:/img/a.png becomes :/img/a.png.
        const QString path = m_source.isLocalFile() ? m_source.toLocalFile() : QLatin1Char(':') + m_source.path();
        setImage(QImage(path));
        return;
    }
    QQmlEngine *engine = qmlEngine(this);
    QNetworkAccessManager *network = engine ? engine->networkAccessManager() : nullptr;
    // Without a QML engine there is no network manager to use, and the disc stays empty.
    if (!network)
        return;
    QNetworkReply *reply = network->get(QNetworkRequest(m_source));
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        // The reply was replaced or cancelled, so its data must not overwrite the current picture.
        if (reply != m_reply)
            return;
        m_reply = nullptr;
        if (reply->error() == QNetworkReply::NoError)
            setImage(QImage::fromData(reply->readAll()));
    });
}

void CircleAvatarImage::setImage(QImage image)
{
    const bool wasLoaded = loaded();
    m_image = std::move(image);
    // Signals only a change between having a picture and having none, but repaints either way.
    if (wasLoaded != loaded())
        Q_EMIT loadedChanged();
    update();
}

void CircleAvatarImage::paint(QPainter *painter)
{
    const QRectF box(0, 0, width(), height());
    const qreal side = qMin(box.width(), box.height());
    // The largest centred circle: a 60 by 40 item gives a side of 40 and a disc starting at x = 30
    // - 20 = 10.
    const QRectF disc(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_ground);
    painter->drawEllipse(disc);
    if (m_image.isNull())
        return;
    QPainterPath clip;
    clip.addEllipse(disc);
    painter->setClipPath(clip);
    // Fill the disc, cropping the picture's longer side around its centre.
    const QSizeF scaled = QSizeF(m_image.size()).scaled(disc.size(), Qt::KeepAspectRatioByExpanding);
    // In that disc a 200 by 100 picture scales to 80 by 40 and starts at x = 30 - 40 = -10; the
    // clip cuts off what overhangs.
    const QRectF target(disc.center().x() - scaled.width() / 2, disc.center().y() - scaled.height() / 2, scaled.width(),
                        scaled.height());
    painter->drawImage(target, m_image);
}

} // namespace corvela
