#include "static_pictures.h"

#include <QFile>

namespace corvela::sandbox {

namespace {

// Only the formats the pictures come in; anything else is not a picture of ours.
QByteArray contentTypeOf(const QString &name)
{
    if (name.endsWith(QLatin1String(".png")))
        return "image/png";
    if (name.endsWith(QLatin1String(".jpg")) || name.endsWith(QLatin1String(".jpeg")))
        return "image/jpeg";
    return {};
}

} // namespace

SandboxReply staticPicture(const QStringList &segments)
{
    const SandboxReply missing = SandboxReply::error(404, QStringLiteral("No such picture"));
    // Decoded segments could climb out of the pictures folder; none of ours needs to.
    for (const QString &segment : segments) {
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String("..") ||
            segment.contains(QLatin1Char('/')))
            return missing;
    }
    const QByteArray type = contentTypeOf(segments.value(segments.size() - 1));
    if (segments.isEmpty() || type.isEmpty())
        return missing;
    QFile file(QStringLiteral(":/sandbox/fixtures/pictures/") + segments.join(QLatin1Char('/')));
    if (!file.open(QIODevice::ReadOnly))
        return missing;
    return SandboxReply{200, file.readAll(), {{"Content-Type", type}, {"Cache-Control", "max-age=86400"}}};
}

QByteArray withLocalPictures(QByteArray body, const QString &baseUrl)
{
    return body.replace(kPictureHost,
                        (baseUrl + QLatin1Char('/') + QLatin1String(kPictureMount) + QLatin1Char('/')).toUtf8());
}

} // namespace corvela::sandbox
