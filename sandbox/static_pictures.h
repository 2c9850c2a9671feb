#pragma once
// The pictures the fixtures' answers point at (services, payment methods, special requests,
// promotions, drivers), served by the sandbox itself from its resources so the demo and the
// screenshots show them on a machine without a network.

#include "sandbox_request.h"

namespace corvela::sandbox {

// Where the fixtures' picture addresses live; answers move them onto the sandbox's own origin.
inline constexpr char kPictureHost[] = "https://static.corvela.vn/";
// The sandbox path that serves them: GET /static/<path under the picture host>.
inline constexpr char kPictureMount[] = "static";

// The answer to GET /static/<segments...>: the picture with its content type, or a 404.
SandboxReply staticPicture(const QStringList &segments);

// `body` with every address on the picture host moved under `baseUrl`/static/.
QByteArray withLocalPictures(QByteArray body, const QString &baseUrl);

} // namespace corvela::sandbox
