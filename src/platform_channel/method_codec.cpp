/*
 * Turns a QVariant tree into one flat buffer and back, with a tag byte before each value and
 * fixed-width numbers written low byte first. Encoding recurses and appends to a single output
 * array; decoding walks a view with a cursor that each read checks against the end before moving
 * it. Both directions count depth from 0 and refuse a list or map at the same limit, so nesting
 * that one accepts the other accepts too. A value or buffer that breaks the rules raises
 * MethodCodecError. Decoding reads exactly one value and then requires the end of the buffer.
 */
#include "platform_channel/method_codec.h"

#include "corvela/ride_module.h"

#include <QStringDecoder>

#include <cstring>

namespace corvela {

namespace {

// These numbers are the bytes in the buffer, so changing one breaks the exchange with hosts built
// for the present values.
enum Tag : quint8 { Null = 0, False = 1, True = 2, Int = 3, Double = 4, Text = 5, List = 6, Map = 7 };

// Shifting instead of copying memory keeps the byte order the same on every processor: 300 is
// written as 2C 01 00 00.
void appendUint32(QByteArray &out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

void appendUint64(QByteArray &out, quint64 v)
{
    for (int i = 0; i < 8; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// The length counts UTF-8 bytes, not characters: "hé" has two characters but is written as tag 5,
// length 3, then 68 C3 A9.
void appendText(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    out.append(char(Text));
    appendUint32(out, quint32(utf8.size()));
    out.append(utf8);
}

[[noreturn]] void unsupported(const char *what)
{
    throw MethodCodecError(CORVELA_ERR_INVALID_ARGUMENT, what);
}

void encode(QByteArray &out, const QVariant &value, int depth)
{
    if (!value.isValid() || value.isNull()) {
        // A null QString is a text, not a null: only typeless or nullptr values are null.
        if (!value.isValid() || value.typeId() == QMetaType::Nullptr) {
            out.append(char(Null));
            return;
        }
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        out.append(char(value.toBool() ? True : False));
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
        out.append(char(Int));
        appendUint64(out, quint64(value.toLongLong()));
        return;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // The reader takes the 64 bits as signed, so 2^63 would come back as -2^63; it is refused
        // instead.
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            unsupported("integer out of the 64-bit signed range");
        out.append(char(Int));
        appendUint64(out, value.toULongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        quint64 bits = 0;
        // Copies the bit pattern, so the exact double crosses without rounding.
        std::memcpy(&bits, &d, sizeof bits);
        out.append(char(Double));
        appendUint64(out, bits);
        return;
    }
    case QMetaType::QString:
        appendText(out, value.toString());
        return;
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        // The outermost value has depth 0, so CORVELA_MAX_DEPTH containers may be nested and the
        // innermost may still hold plain values.
        if (depth >= CORVELA_MAX_DEPTH)
            throw MethodCodecError(CORVELA_ERR_TOO_DEEP, "nesting too deep");
        // A QStringList becomes a list of texts here, so it is decoded as a QVariantList.
        const QVariantList list = value.toList();
        out.append(char(List));
        appendUint32(out, quint32(list.size()));
        for (const QVariant &element : list)
            encode(out, element, depth + 1);
        return;
    }
    case QMetaType::QVariantMap: {
        if (depth >= CORVELA_MAX_DEPTH)
            throw MethodCodecError(CORVELA_ERR_TOO_DEEP, "nesting too deep");
        // A QVariantMap holds each key once, so the encoder never writes the repeated key that the
        // decoder rejects.
        const QVariantMap map = value.toMap();
        out.append(char(Map));
        appendUint32(out, quint32(map.size()));
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            appendText(out, it.key());
            encode(out, it.value(), depth + 1);
        }
        return;
    }
    default:
        unsupported("value type without an encoding");
    }
}

// Reads values from the front of a buffer it does not own; the bytes must outlive the decoder,
// while the values it returns are copies.
class Decoder
{
public:
    explicit Decoder(QByteArrayView data)
        : m_data(data)
    {}

    // Reads one whole value, tag included, and leaves the cursor just behind it; that is what lets
    // list elements and map entries follow each other without separators. An empty buffer fails as
    // truncated on the tag.
    QVariant value(int depth)
    {
        switch (byte()) {
        case Null:
            return {};
        case False:
            return false;
        case True:
            return true;
        case Int:
            // The same 64 bits read as signed: eight FF bytes give -1.
            return qint64(uint64());
        case Double: {
            const quint64 bits = uint64();
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);
            return d;
        }
        case Text:
            return textBody();
        case List: {
            if (depth >= CORVELA_MAX_DEPTH)
                fail(CORVELA_ERR_TOO_DEEP, "nesting too deep");
            // The smallest element is a lone tag, such as a null, hence one byte each. The reserve
            // below is bounded by that check.
            const quint32 count = countOf(1);
            QVariantList list;
            list.reserve(qsizetype(count));
            for (quint32 i = 0; i < count; ++i)
                list.append(value(depth + 1));
            return list;
        }
        case Map: {
            if (depth >= CORVELA_MAX_DEPTH)
                fail(CORVELA_ERR_TOO_DEEP, "nesting too deep");
            // Each entry needs at least a 5-byte key and a 1-byte value.
            const quint32 count = countOf(6);
            QVariantMap map;
            for (quint32 i = 0; i < count; ++i) {
                // A key is a full text value with its own tag, as the encoder writes it through
                // appendText.
                if (byte() != Text)
                    fail(CORVELA_ERR_BAD_KEY, "map key is not a text");
                QString key = textBody();
                // insert would silently replace the earlier value, so a repeat is an error.
                if (map.contains(key))
                    fail(CORVELA_ERR_BAD_KEY, "repeated map key");
                map.insert(key, value(depth + 1));
            }
            return map;
        }
        default:
            fail(CORVELA_ERR_BAD_TAG, "unknown tag");
        }
    }

    // Call after value(): it turns leftover bytes into an error, so a buffer holding two values is
    // not taken for the first one.
    void finish() const
    {
        if (m_pos != m_data.size())
            fail(CORVELA_ERR_TRAILING_BYTES, "bytes after the value");
    }

private:
    [[noreturn]] static void fail(int code, const char *what) { throw MethodCodecError(code, what); }

    qsizetype remaining() const { return m_data.size() - m_pos; }

    // Runs before the cursor moves, so a failed read neither touches bytes past the end nor
    // consumes any.
    void need(qsizetype n) const
    {
        if (remaining() < n)
            fail(CORVELA_ERR_TRUNCATED, "buffer ends inside a value");
    }

    quint8 byte()
    {
        need(1);
        return quint8(m_data[m_pos++]);
    }

    quint32 uint32()
    {
        need(4);
        quint32 v = 0;
        for (int i = 0; i < 4; ++i)
            v |= quint32(quint8(m_data[m_pos + i])) << (8 * i);
        m_pos += 4;
        return v;
    }

    quint64 uint64()
    {
        need(8);
        quint64 v = 0;
        // The quint8 cast matters where char is signed: without it a byte such as 0xFF would widen
        // to all ones and overwrite the higher bytes.
        for (int i = 0; i < 8; ++i)
            v |= quint64(quint8(m_data[m_pos + i])) << (8 * i);
        m_pos += 8;
        return v;
    }

    // A count that the rest of the buffer can hold, so a forged count never allocates much.
    quint32 countOf(qsizetype minBytesEach)
    {
        const quint32 count = uint32();
        // With 20 bytes left and 6 per map entry, 3 entries pass and 4 fail.
        if (qsizetype(count) > remaining() / minBytesEach)
            fail(CORVELA_ERR_TRUNCATED, "count larger than the buffer");
        return count;
    }

    QString textBody()
    {
        const quint32 length = uint32();
        if (qsizetype(length) > remaining())
            fail(CORVELA_ERR_TRUNCATED, "text longer than the buffer");
        const QByteArrayView bytes = m_data.sliced(m_pos, qsizetype(length));
        m_pos += qsizetype(length);
        // A leading U+FEFF is part of the text (the default would drop it as a byte-order mark).
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        // The conversion to QString is what runs the decoder, so the error flag below is
        // meaningful only after this line; with auto the decoding would be postponed.
        QString text = decoder.decode(bytes);
        if (decoder.hasError())
            fail(CORVELA_ERR_BAD_UTF8, "text is not valid UTF-8");
        return text;
    }

    QByteArrayView m_data;
    // Stays between 0 and the size of the data.
    qsizetype m_pos = 0;
};

} // namespace

QByteArray encodeMethodValue(const QVariant &value)
{
    QByteArray out;
    encode(out, value, 0);
    return out;
}

QVariant decodeMethodValue(QByteArrayView data)
{
    Decoder decoder(data);
    QVariant value = decoder.value(0);
    decoder.finish();
    return value;
}

} // namespace corvela
