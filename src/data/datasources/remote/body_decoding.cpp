#include "data/datasources/remote/body_decoding.h"

#include <zlib.h>

#include <memory>

namespace corvela {

namespace {

// windowBits 15 + 32 reads a zlib or a gzip header; -15 reads a raw deflate stream.
DecodedBody inflateWith(int windowBits, const QByteArray &raw, qint64 maxBytes)
{
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK)
        return {{}, BodyDecodeFailure::Broken};
    const std::unique_ptr<z_stream, int (*)(z_stream *)> owner(&stream, inflateEnd);

    DecodedBody out;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(raw.constData()));
    stream.avail_in = uInt(raw.size());
    char chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            return {{}, BodyDecodeFailure::Broken};
        out.body.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
        if (out.body.size() > maxBytes)
            return {{}, BodyDecodeFailure::TooLarge};
        // All input used and room left over without reaching the end: the stream was cut short.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
            return {{}, BodyDecodeFailure::Broken};
    }
    if (stream.avail_in != 0)
        return {{}, BodyDecodeFailure::Broken};
    return out;
}

} // namespace

bool isCompressedEncoding(const QByteArray &contentEncoding)
{
    const QByteArray coding = contentEncoding.trimmed().toLower();
    return coding == "gzip" || coding == "x-gzip" || coding == "deflate";
}

DecodedBody decodeBody(const QByteArray &contentEncoding, const QByteArray &raw, qint64 maxBytes)
{
    // No body at all (a HEAD answer, a 204) has no stream to end.
    if (!isCompressedEncoding(contentEncoding) || raw.isEmpty())
        return {raw, std::nullopt};
    DecodedBody decoded = inflateWith(15 + 32, raw, maxBytes);
    if (decoded.failure == BodyDecodeFailure::Broken && contentEncoding.trimmed().toLower() == "deflate")
        return inflateWith(-15, raw, maxBytes);
    return decoded;
}

} // namespace corvela
