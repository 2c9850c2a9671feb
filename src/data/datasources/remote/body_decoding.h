// Decodes a compressed HTTP body (Content-Encoding gzip or deflate) and tells a stream that never
// reached its end from a whole one.
#pragma once

#include <QByteArray>

#include <optional>

namespace corvela {

enum class BodyDecodeFailure { Broken, TooLarge };

struct DecodedBody
{
    QByteArray body;
    std::optional<BodyDecodeFailure> failure;
};

// Whether a Content-Encoding value names a coding decodeBody inflates.
bool isCompressedEncoding(const QByteArray &contentEncoding);

// The body as sent, inflated when the coding is gzip or deflate (a zlib stream, or a raw deflate
// stream as some servers send). A stream that does not end, or is followed by other bytes, is
// Broken; one that inflates past maxBytes is TooLarge. Other codings are returned unchanged.
DecodedBody decodeBody(const QByteArray &contentEncoding, const QByteArray &raw, qint64 maxBytes);

} // namespace corvela
