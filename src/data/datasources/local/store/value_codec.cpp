/*
 * Encodes single values as tagged little-endian bytes and splits a stored record back into typed
 * fields. Writing appends to one caller-owned buffer. Reading has two stages: the RecordReader
 * constructor walks the whole record with a Cursor, checks its structure and keeps a view of each
 * field, and the getters later find a view by number, check its tag and decode only that value.
 * The views point into the caller's bytes, which must therefore outlive the reader. A value that
 * does not fit ends in a StoreError, so no getter returns a half-read result.
 */
#include "data/datasources/local/store/value_codec.h"

#include <QStringDecoder>
#include <QtEndian>

#include <cstring>

namespace corvela {

namespace {

// Walks the bytes of a value; every read checks that the bytes are there.
class Cursor
{
public:
    // Borrows the bytes without copying: they must outlive the cursor and the views it hands out.
    explicit Cursor(QByteArrayView bytes)
        : m_pos(bytes.data())
        , m_end(bytes.data() + bytes.size())
    {}

    const char *pos() const { return m_pos; }
    qsizetype remaining() const { return m_end - m_pos; }

    quint8 byte()
    {
        need(1);
        return quint8(*m_pos++);
    }
    quint32 u32()
    {
        need(4);
        const quint32 v = qFromLittleEndian<quint32>(m_pos);
        m_pos += 4;
        return v;
    }
    qint64 i64()
    {
        need(8);
        const qint64 v = qFromLittleEndian<qint64>(m_pos);
        m_pos += 8;
        return v;
    }
    // The bits travel as an integer so that the byte order is handled in one place, then are
    // copied unchanged into the double. 1.0 is stored as 00 00 00 00 00 00 f0 3f.
    double f64()
    {
        const quint64 bits = quint64(i64());
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // The check comes before the pointer moves, and it compares in 64 bits, so even a length of
    // 0xffffffff is refused rather than wrapping to a negative number.
    QByteArrayView bytes(quint32 n)
    {
        need(n);
        const QByteArrayView v(m_pos, qsizetype(n));
        m_pos += n;
        return v;
    }

    // Moves past one whole value, checking its structure.
    void skipValue(int depth)
    {
        // Bounds the recursion, so damaged bytes cannot exhaust the stack. The fields of a
        // top-level record are walked at depth 1 and the elements of a list in it at depth 2;
        // depth 32 still passes, 33 throws.
        if (depth > codec::maxDepth)
            throw StoreError(QStringLiteral("values nested deeper than %1").arg(codec::maxDepth));
        const quint8 tag = byte();
        switch (tag) {
        case codec::Absent:
        case codec::False:
        case codec::True:
            return;
        case codec::Integer:
        case codec::Float:
            bytes(8);
            return;
        case codec::Text:
            // The length is read first, then that many bytes are passed over: "hi" is 05 02 00 00
            // 00 68 69, seven bytes with its tag.
            bytes(u32());
            return;
        case codec::DateTime:
            // Eight bytes of milliseconds and the zone mark. The mark's value is not checked until
            // dateTime() reads it.
            bytes(9);
            return;
        case codec::List: {
            const quint32 count = u32();
            // A damaged count cannot keep this loop running: each element needs at least its tag
            // byte, so the walk throws as soon as the bytes run out.
            for (quint32 i = 0; i < count; ++i)
                skipValue(depth + 1);
            return;
        }
        case codec::Record: {
            byte(); // type number
            const quint8 count = byte();
            for (quint8 i = 0; i < count; ++i) {
                byte(); // field number
                skipValue(depth + 1);
            }
            return;
        }
        default:
            // The length of an unknown value is unknown too, so it cannot be stepped over: one
            // such tag makes the whole record unreadable, even in a field that no adapter asks
            // for.
            throw StoreError(QStringLiteral("unknown value tag 0x%1").arg(tag, 2, 16, QLatin1Char('0')));
        }
    }

private:
    void need(qint64 n) const
    {
        if (remaining() < n)
            throw StoreError(QStringLiteral("record ends early"));
    }

    const char *m_pos;
    const char *m_end;
};

// Shared by integers, floats and date-times; Cursor::i64 is its counterpart. 258 becomes 02 01
// followed by six zero bytes.
void appendLe64(QByteArray &out, quint64 v)
{
    char buf[8];
    qToLittleEndian(v, buf);
    out.append(buf, 8);
}

} // namespace

namespace codec {

QString kindName(quint8 tag)
{
    switch (tag) {
    case Absent:
        return QStringLiteral("absent");
    case False:
    case True:
        return QStringLiteral("boolean");
    case Integer:
        return QStringLiteral("integer");
    case Float:
        return QStringLiteral("float");
    case Text:
        return QStringLiteral("text");
    case DateTime:
        return QStringLiteral("date-time");
    case List:
        return QStringLiteral("list");
    case Record:
        return QStringLiteral("record");
    default:
        return QStringLiteral("unknown tag 0x%1").arg(tag, 2, 16, QLatin1Char('0'));
    }
}

void writeCount(QByteArray &out, quint32 count)
{
    char buf[4];
    qToLittleEndian(count, buf);
    out.append(buf, 4);
}

// An absent value still takes one byte, so its field counts towards the record's field count.
void writeValue(QByteArray &out, std::nullopt_t)
{
    out.append(char(Absent));
}

void writeValue(QByteArray &out, bool value)
{
    out.append(char(value ? True : False));
}

void writeValue(QByteArray &out, qint64 value)
{
    out.append(char(Integer));
    // The cast keeps the two's complement bits: -1 is written as eight ff bytes.
    appendLe64(out, quint64(value));
}

void writeValue(QByteArray &out, double value)
{
    out.append(char(Float));
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    appendLe64(out, bits);
}

void writeValue(QByteArray &out, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    out.append(char(Text));
    // The length counts UTF-8 bytes, not QString units: "é" has size 1 but writes 2. A null and an
    // empty string both write 0, so the difference is not kept.
    writeCount(out, quint32(utf8.size()));
    out.append(utf8);
}

void writeValue(QByteArray &out, const QDateTime &value)
{
    out.append(char(DateTime));
    appendLe64(out, quint64(value.toMSecsSinceEpoch()));
    // Only Qt::UTC is marked 1. A time with an offset or a named zone gets 0: its moment survives,
    // but it is read back as local time.
    out.append(char(value.timeSpec() == Qt::UTC ? 1 : 0));
}

} // namespace codec

RecordReader::RecordReader(QByteArrayView bytes, quint8 typeNumber, const char *typeName, int depth)
    : m_typeName(typeName)
    , m_depth(depth)
{
    // Stays outside the try block because this message already names the type; the handler below
    // would add the name a second time.
    if (depth > codec::maxDepth)
        throw StoreError(
            QStringLiteral("%1: values nested deeper than %2").arg(QLatin1String(typeName)).arg(codec::maxDepth));
    try {
        Cursor cursor(bytes);
        const quint8 tag = cursor.byte();
        if (tag != codec::Record)
            throw StoreError(QStringLiteral("expected a record, got %1").arg(codec::kindName(tag)));
        const quint8 storedType = cursor.byte();
        // Field numbers mean something only within one type, so another type's record must not
        // reach this adapter.
        if (storedType != typeNumber)
            throw StoreError(
                QStringLiteral("expected a record of type %1, got type %2").arg(typeNumber).arg(storedType));
        const quint8 count = cursor.byte();
        m_fields.reserve(count);
        for (quint8 i = 0; i < count; ++i) {
            const quint8 number = cursor.byte();
            // Taken after the field number and before the tag, so the view starts with the tag.
            // skipValue has then read at least that byte, which is why the getters may call
            // front() on a field without an emptiness check.
            const char *start = cursor.pos();
            cursor.skipValue(depth + 1);
            m_fields.append(Field{number, QByteArrayView(start, cursor.pos() - start)});
        }
    } catch (const StoreError &e) {
        // The cursor's messages do not know the record type; it is added here.
        throw StoreError(QLatin1String(typeName) + QStringLiteral(": ") + e.message());
    }
}

bool RecordReader::has(quint8 number) const
{
    return optional(number).has_value();
}

std::optional<QByteArrayView> RecordReader::optional(quint8 number) const
{
    // A field written twice is read as its last occurrence, as a table built by number would.
    for (auto it = m_fields.crbegin(); it != m_fields.crend(); ++it) {
        if (it->number == number) {
            // The last occurrence decides even when it is absent: a field written as text and then
            // as absent gives nothing, not the earlier text.
            if (quint8(it->value.front()) == codec::Absent)
                return std::nullopt;
            return it->value;
        }
    }
    return std::nullopt;
}

QByteArrayView RecordReader::required(quint8 number, const char *expected) const
{
    const auto value = optional(number);
    if (!value)
        fail(number, QStringLiteral("required %1 missing").arg(QLatin1String(expected)));
    return *value;
}

void RecordReader::fail(quint8 number, const QString &what) const
{
    throw StoreError(QStringLiteral("%1 field %2: %3").arg(QLatin1String(m_typeName)).arg(number).arg(what));
}

// For a bad list element the callers pass the element, so the message names that element's kind
// and not "list".
void RecordReader::wrongKind(quint8 number, const char *expected, QByteArrayView value) const
{
    fail(number,
         QStringLiteral("expected %1, got %2").arg(QLatin1String(expected), codec::kindName(quint8(value.front()))));
}

double RecordReader::readNumber(quint8 number, QByteArrayView value) const
{
    Cursor cursor(value);
    switch (cursor.byte()) {
    case codec::Integer:
        // Whole numbers are accepted and widened. Above 2^53 the result is rounded:
        // 9007199254740993 is read as 9007199254740992.
        return double(cursor.i64());
    case codec::Float:
        return cursor.f64();
    default:
        wrongKind(number, "number", value);
    }
}

QString RecordReader::readText(quint8 number, QByteArrayView value) const
{
    Cursor cursor(value);
    if (cursor.byte() != codec::Text)
        wrongKind(number, "text", value);
    const QByteArrayView utf8 = cursor.bytes(cursor.u32());
    // A leading U+FEFF is part of the text (the default would drop it as a byte-order mark).
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // decode() returns a lazy object, and the conversion runs on assignment to QString. The error
    // test must therefore come after this line, and `auto` here would leave nothing decoded yet.
    QString text = decoder.decode(utf8);
    if (decoder.hasError())
        fail(number, QStringLiteral("text is not valid UTF-8"));
    return text;
}

QList<QByteArrayView> RecordReader::listElements(quint8 number, QByteArrayView value) const
{
    Cursor cursor(value);
    if (cursor.byte() != codec::List)
        wrongKind(number, "list", value);
    const quint32 count = cursor.u32();
    QList<QByteArrayView> elements;
    // Every element takes at least one byte: a damaged count cannot make us reserve gigabytes.
    elements.reserve(qMin<qsizetype>(count, cursor.remaining()));
    for (quint32 i = 0; i < count; ++i) {
        const char *start = cursor.pos();
        // The list itself sits at m_depth + 1, as in the constructor's walk, and its elements one
        // level deeper.
        cursor.skipValue(m_depth + 2);
        elements.append(QByteArrayView(start, cursor.pos() - start));
    }
    return elements;
}

QString RecordReader::text(quint8 number) const
{
    return readText(number, required(number, "text"));
}

// Only a missing or absent field gives nothing; a value of another kind still throws.
std::optional<QString> RecordReader::optText(quint8 number) const
{
    const auto value = optional(number);
    return value ? std::optional(readText(number, *value)) : std::nullopt;
}

// Stricter than number(): a stored integer is refused here, not widened.
double RecordReader::float64(quint8 number) const
{
    const QByteArrayView value = required(number, "float");
    Cursor cursor(value);
    if (cursor.byte() != codec::Float)
        wrongKind(number, "float", value);
    return cursor.f64();
}

double RecordReader::number(quint8 number) const
{
    return readNumber(number, required(number, "number"));
}

std::optional<double> RecordReader::optNumber(quint8 number) const
{
    const auto value = optional(number);
    return value ? std::optional(readNumber(number, *value)) : std::nullopt;
}

qint64 RecordReader::integer(quint8 number) const
{
    const QByteArrayView value = required(number, "integer");
    Cursor cursor(value);
    if (cursor.byte() != codec::Integer)
        wrongKind(number, "integer", value);
    return cursor.i64();
}

std::optional<qint64> RecordReader::optInteger(quint8 number) const
{
    if (!has(number))
        return std::nullopt;
    return integer(number);
}

bool RecordReader::boolean(quint8 number) const
{
    const QByteArrayView value = required(number, "boolean");
    switch (quint8(value.front())) {
    case codec::True:
        return true;
    case codec::False:
        return false;
    default:
        wrongKind(number, "boolean", value);
    }
}

QDateTime RecordReader::dateTime(quint8 number) const
{
    const QByteArrayView value = required(number, "date-time");
    Cursor cursor(value);
    if (cursor.byte() != codec::DateTime)
        wrongKind(number, "date-time", value);
    const qint64 ms = cursor.i64();
    const quint8 zone = cursor.byte();
    if (zone > 1)
        fail(number, QStringLiteral("unknown time zone mark %1").arg(zone));
    // The mark changes only how the moment is shown. Zero milliseconds with mark 1 is midnight UTC
    // on 1970-01-01; with mark 0 it is the same moment on the device's clock.
    return QDateTime::fromMSecsSinceEpoch(ms, zone == 1 ? Qt::UTC : Qt::LocalTime);
}

QList<double> RecordReader::floatList(quint8 number) const
{
    QList<double> out;
    const QList<QByteArrayView> elements = listElements(number, required(number, "list"));
    out.reserve(elements.size());
    for (const QByteArrayView element : elements) {
        Cursor cursor(element);
        // One element of another kind, even an integer, fails the whole list.
        if (cursor.byte() != codec::Float)
            wrongKind(number, "list of floats", element);
        out.append(cursor.f64());
    }
    return out;
}

} // namespace corvela
