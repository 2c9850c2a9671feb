#pragma once
// The record store's value encoding: how a record becomes the bytes of one stored row and back.
//
// THIS IS A FILE FORMAT. Rows written by one version must stay readable by every later one:
// add tags or fields, never change what an existing tag or field number means.
//
// A stored row holds exactly one value. Every value starts with one tag byte; all multi-byte
// numbers are little endian.
//
//   tag   value       payload
//   0x00  absent      none
//   0x01  false       none
//   0x02  true        none
//   0x03  integer     8 bytes, signed two's complement
//   0x04  float       8 bytes, IEEE 754 binary64
//   0x05  text        4 bytes unsigned byte length n, then n bytes of UTF-8
//   0x06  date-time   8 bytes signed milliseconds since 1970-01-01T00:00:00Z, then 1 byte:
//                     0 = the moment is a local time, 1 = a UTC time
//   0x07  list        4 bytes unsigned element count n, then n values
//   0x08  record      1 byte type number, 1 byte field count n, then n times:
//                     1 byte field number followed by one value
//
// Writers put every field of a record in field-number order, absent ones as tag 0x00. Readers
// take fields by number and skip numbers they do not know (so later versions may add fields);
// when a field that a record needs is missing or holds another kind of value, when a value
// ends early or carries an unknown tag, the read fails with a StoreError. Lists and records
// nest at most `maxDepth` deep. The type numbers and field tables of the records are in the
// adapters (data/datasources/local/adapters).

#include "data/datasources/local/store/store_error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVarLengthArray>

#include <concepts>
#include <optional>
#include <utility>

namespace corvela {

// How one record type is written and read. Each stored type specialises it with
// `typeNumber`, `typeName`, `fieldCount`, `write(RecordWriter &, const T &)` and
// `read(const RecordReader &) -> T`.
template<typename T> struct RecordAdapter;

template<typename T>
concept StoredRecord = requires(const T &record)
{
    {
        RecordAdapter<T>::typeNumber
        } -> std::convertible_to<quint8>;
    RecordAdapter<T>::typeName;
};

namespace codec {

enum Tag : quint8 {
    Absent = 0x00,
    False = 0x01,
    True = 0x02,
    Integer = 0x03,
    Float = 0x04,
    Text = 0x05,
    DateTime = 0x06,
    List = 0x07,
    Record = 0x08,
};

inline constexpr int maxDepth = 32;

// The kind named by a tag, for messages ("float", "text", "unknown tag 0x2a").
QString kindName(quint8 tag);

void writeValue(QByteArray &out, std::nullopt_t);
void writeValue(QByteArray &out, bool value);
void writeValue(QByteArray &out, qint64 value);
void writeValue(QByteArray &out, double value);
void writeValue(QByteArray &out, const QString &value);
void writeValue(QByteArray &out, const QDateTime &value);
void writeValue(QByteArray &out, const char *) = delete; // would silently become a bool
template<typename V> void writeValue(QByteArray &out, const std::optional<V> &value);
template<typename V> void writeValue(QByteArray &out, const QList<V> &values);
template<StoredRecord T> void writeValue(QByteArray &out, const T &record);

void writeCount(QByteArray &out, quint32 count);

} // namespace codec

// Writes one record value: the adapter calls `field` once per field, in field-number order.
class RecordWriter
{
public:
    RecordWriter(QByteArray &out, quint8 fieldCount)
        : m_out(out)
        , m_fieldCount(fieldCount)
    {}

    template<typename V> void field(quint8 number, const V &value)
    {
        m_out.append(char(number));
        codec::writeValue(m_out, value);
        ++m_written;
    }

    // True when as many fields were written as announced (checked by encodeRecord).
    bool complete() const { return m_written == m_fieldCount; }

private:
    QByteArray &m_out;
    quint8 m_fieldCount;
    quint8 m_written = 0;
};

// One record value parsed into its fields; the adapter asks for them by number.
// Every getter throws StoreError naming the type and field when the value does not fit.
class RecordReader
{
public:
    // `bytes` is one whole record value (tag included) of type `typeNumber`.
    RecordReader(QByteArrayView bytes, quint8 typeNumber, const char *typeName, int depth = 0);

    // The field is present and holds a value other than absent.
    bool has(quint8 number) const;

    QString text(quint8 number) const;
    std::optional<QString> optText(quint8 number) const;
    double float64(quint8 number) const;
    // A number: integer or float.
    double number(quint8 number) const;
    std::optional<double> optNumber(quint8 number) const;
    qint64 integer(quint8 number) const;
    std::optional<qint64> optInteger(quint8 number) const;
    bool boolean(quint8 number) const;
    QDateTime dateTime(quint8 number) const;
    QList<double> floatList(quint8 number) const;

    template<StoredRecord T> QList<T> recordList(quint8 number) const
    {
        return readRecordList<T>(required(number, "list"), number);
    }
    template<StoredRecord T> std::optional<QList<T>> optRecordList(quint8 number) const
    {
        const auto value = optional(number);
        if (!value)
            return std::nullopt;
        return readRecordList<T>(*value, number);
    }

private:
    struct Field
    {
        quint8 number;
        QByteArrayView value; // tag included
    };

    // The field's value; throws when it is missing or absent.
    QByteArrayView required(quint8 number, const char *expected) const;
    // The field's value, or nothing when it is missing or absent.
    std::optional<QByteArrayView> optional(quint8 number) const;
    [[noreturn]] void fail(quint8 number, const QString &what) const;
    [[noreturn]] void wrongKind(quint8 number, const char *expected, QByteArrayView value) const;
    double readNumber(quint8 number, QByteArrayView value) const;
    QString readText(quint8 number, QByteArrayView value) const;
    // The element values of a list value.
    QList<QByteArrayView> listElements(quint8 number, QByteArrayView value) const;

    template<StoredRecord T> QList<T> readRecordList(QByteArrayView value, quint8 number) const
    {
        QList<T> out;
        const QList<QByteArrayView> elements = listElements(number, value);
        out.reserve(elements.size());
        for (const QByteArrayView element : elements) {
            if (quint8(element.front()) != codec::Record)
                wrongKind(number, "list of records", element);
            out.append(RecordAdapter<T>::read(
                RecordReader(element, RecordAdapter<T>::typeNumber, RecordAdapter<T>::typeName, m_depth + 1)));
        }
        return out;
    }

    const char *m_typeName;
    int m_depth;
    QVarLengthArray<Field, 12> m_fields;
};

// The bytes of one record, ready to be stored.
template<StoredRecord T> QByteArray encodeRecord(const T &record)
{
    QByteArray out;
    codec::writeValue(out, record);
    return out;
}

// The record stored in `bytes`; throws StoreError when they do not hold a readable record of T.
template<StoredRecord T> T decodeRecord(QByteArrayView bytes)
{
    return RecordAdapter<T>::read(RecordReader(bytes, RecordAdapter<T>::typeNumber, RecordAdapter<T>::typeName));
}

namespace codec {

template<typename V> void writeValue(QByteArray &out, const std::optional<V> &value)
{
    if (value)
        writeValue(out, *value);
    else
        writeValue(out, std::nullopt);
}

template<typename V> void writeValue(QByteArray &out, const QList<V> &values)
{
    out.append(char(List));
    writeCount(out, quint32(values.size()));
    for (const V &value : values)
        writeValue(out, value);
}

template<StoredRecord T> void writeValue(QByteArray &out, const T &record)
{
    out.append(char(Record));
    out.append(char(RecordAdapter<T>::typeNumber));
    out.append(char(RecordAdapter<T>::fieldCount));
    RecordWriter writer(out, RecordAdapter<T>::fieldCount);
    RecordAdapter<T>::write(writer, record);
    Q_ASSERT_X(writer.complete(), RecordAdapter<T>::typeName, "field count differs from the fields written");
}

} // namespace codec

} // namespace corvela
