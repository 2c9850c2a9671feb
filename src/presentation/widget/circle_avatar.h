#pragma once
// A round picture loaded from an address, drawn over a light grey disc that stays when the
// picture is missing or fails to load (the driver's photo).

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>

class QNetworkReply;

namespace corvela {

class CircleAvatarImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged FINAL)
    Q_PROPERTY(QColor groundColor READ groundColor WRITE setGroundColor NOTIFY groundColorChanged FINAL)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged FINAL)
public:
    explicit CircleAvatarImage(QQuickItem *parent = nullptr);
    ~CircleAvatarImage() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    QColor groundColor() const { return m_ground; }
    void setGroundColor(const QColor &color);
    bool loaded() const { return !m_image.isNull(); }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void sourceChanged();
    void groundColorChanged();
    void loadedChanged();

protected:
    void componentComplete() override;

private:
    void load();
    void setImage(QImage image);

    QUrl m_source;
    QColor m_ground = QColor(0xFFE3E6EA);
    QImage m_image;
    QPointer<QNetworkReply> m_reply;
};

} // namespace corvela
