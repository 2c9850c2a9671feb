// The binary value encoding shared with native hosts, and the C interface around it.

#include "corvela/ride_module.h"
#include "native_channel/native_channel.h"
#include "platform_channel/method_codec.h"
#include "platform_channel/module_host.h"
#include "presentation/app_theme.h"
#include "support/log_capture.h"

#include <QCoroTask>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace corvela;

namespace {

// Builds a buffer from int literals, so a row can write bytes above 0x7F such as 0xFE. The char
// cast keeps the low eight bits, and zeros are appended like other bytes.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// A native host written against the C header only.
struct CHost
{
    struct Reply
    {
        int status = 1;
        QByteArray data;
        // Tells a fresh reply from an old one, since two calls can leave the same status and data.
        int count = 0;
    };

    QList<QPair<QString, QByteArray>> calls; // channel/method, encoded arguments
    QHash<QString, QByteArray> answers;      // method -> encoded answer
    int closes = 0;

    // Static, because the C header takes a plain function pointer; the CHost comes back through
    // the context. It replies once, before returning, on either path.
    static void invoke(void *context, const char *channel, const char *method, const uint8_t *arguments, size_t size,
                       corvela_reply_fn reply, void *replyContext)
    {
        auto *host = static_cast<CHost *>(context);
        // The arguments are copied, so the record does not depend on how long the caller keeps its
        // buffer.
        host->calls.append({QString::fromUtf8(channel) + QLatin1Char('/') + QString::fromUtf8(method),
                            QByteArray(reinterpret_cast<const char *>(arguments), qsizetype(size))});
        const auto it = host->answers.constFind(QString::fromUtf8(method));
        // A method without an entry is reported as not implemented. The return matters: falling
        // through would read the end iterator and reply a second time.
        if (it == host->answers.constEnd()) {
            reply(replyContext, CORVELA_ERR_NOT_IMPLEMENTED, nullptr, 0);
            return;
        }
        // The pointer leads into the byte array held by answers, so that entry must not change
        // while the reply runs.
        reply(replyContext, CORVELA_OK, reinterpret_cast<const uint8_t *>(it->constData()), size_t(it->size()));
    }
    static void close(void *context) { ++static_cast<CHost *>(context)->closes; }
    static void onReply(void *context, int32_t status, const uint8_t *data, size_t size)
    {
        auto *r = static_cast<Reply *>(context);
        r->status = status;
        r->data = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
        ++r->count;
    }

    // The context is this object's own address, so the CHost must stay in place and outlive the
    // module. The tests destroy the module while their local host still exists.
    corvela_host_callbacks callbacks() { return corvela_host_callbacks{this, &invoke, &close}; }
};

} // namespace

// Qt Test runs each private slot as a test; one with a _data twin runs once per row of that table.
class TestMethodCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("encoded"); // empty: not checked byte by byte

        QTest::newRow("null") << QVariant() << bytes({0});
        QTest::newRow("false") << QVariant(false) << bytes({1});
        QTest::newRow("true") << QVariant(true) << bytes({2});
        // Tag 3 is followed by eight bytes, lowest first, in two's complement: -2 is
        // 0xFFFFFFFFFFFFFFFE, so FE comes first.
        QTest::newRow("int -2") << QVariant(qint64(-2)) << bytes({3, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
        QTest::newRow("int max") << QVariant(std::numeric_limits<qint64>::max()) << QByteArray();
        QTest::newRow("int min") << QVariant(std::numeric_limits<qint64>::min()) << QByteArray();
        // 1.5 is 0x3FF8000000000000 as a 64-bit double. With the lowest byte first, F8 and 3F come
        // last.
        QTest::newRow("double 1.5") << QVariant(1.5) << bytes({4, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F});
        QTest::newRow("double -0.0") << QVariant(-0.0) << QByteArray();
        // Even a null QString is written as text of length 0 and not as the null tag.
        QTest::newRow("empty text") << QVariant(QString()) << bytes({5, 0, 0, 0, 0});
        // The length takes four bytes, lowest first, and counts UTF-8 bytes rather than
        // characters. In the U+FEFF row below, three characters give length 5, because the mark
        // alone takes three bytes.
        QTest::newRow("text hi") << QVariant(QStringLiteral("hi")) << bytes({5, 2, 0, 0, 0, 'h', 'i'});
        QTest::newRow("text multibyte") << QVariant(QStringLiteral("Đà Nẵng ₫ 🚕")) << QByteArray();
        // U+FEFF at the start is a character of the text, not a byte-order mark to drop.
        QTest::newRow("text leading U+FEFF")
            << QVariant(QStringLiteral("\uFEFFab")) << bytes({5, 5, 0, 0, 0, 0xEF, 0xBB, 0xBF, 'a', 'b'});
        QTest::newRow("text only U+FEFF U+FEFF") << QVariant(QStringLiteral("\uFEFF\uFEFF")) << QByteArray();
        // The length prefix, not a terminator, ends the text, so a NUL inside it survives.
        QTest::newRow("text with NUL") << QVariant(QString(QChar(0)) + QStringLiteral("a"))
                                       << bytes({5, 2, 0, 0, 0, 0, 'a'});
        // The count is of elements, not bytes: 2 covers a one-byte null and a nine-byte integer.
        QTest::newRow("list") << QVariant(QVariantList{QVariant(), qint64(1)})
                              << bytes({6, 2, 0, 0, 0, 0, 3, 1, 0, 0, 0, 0, 0, 0, 0});
        // The count is of pairs. A key is a complete text value with its own tag and length,
        // followed directly by its value, here 2 for true.
        QTest::newRow("map") << QVariant(QVariantMap{{QStringLiteral("a"), true}})
                             << bytes({7, 1, 0, 0, 0, 5, 1, 0, 0, 0, 'a', 2});
        QTest::newRow("nested") << QVariant(QVariantMap{
                                       {QStringLiteral("l"), QVariantList{QVariantMap{}, QVariantList{}, 2.25}},
                                       {QStringLiteral("t"), QStringLiteral("x")}})
                                << QByteArray();
    }

    void roundTrip()
    {
        QFETCH(QVariant, value);
        QFETCH(QByteArray, encoded);
        const QByteArray out = encodeMethodValue(value);
        // An empty array can stand for "not checked" because no value encodes to nothing; null
        // already takes one byte.
        if (!encoded.isEmpty())
            QCOMPARE(out, encoded);
        QCOMPARE(corvela_check_encoding(reinterpret_cast<const uint8_t *>(out.constData()), size_t(out.size())),
                 CORVELA_OK);
        const QVariant back = decodeMethodValue(out);
        QCOMPARE(back, value);
        // -0.0 equals 0.0 in a comparison, so a lost sign would go unnoticed without looking at
        // the sign bit.
        if (value.typeId() == QMetaType::Double)
            QCOMPARE(std::signbit(back.toDouble()), std::signbit(value.toDouble()));
    }

    void smallerIntegersWidenToInt64()
    {
        QCOMPARE(decodeMethodValue(encodeMethodValue(QVariant(int(7)))), QVariant(qint64(7)));
    }

    void unencodableValuesAreRefused()
    {
        QVERIFY_THROWS_EXCEPTION(MethodCodecError, encodeMethodValue(QVariant(QPoint(1, 2))));
        // The largest quint64, 18446744073709551615, does not fit the signed 64-bit integer of the
        // format and would turn into -1 if it were simply cast.
        QVERIFY_THROWS_EXCEPTION(MethodCodecError, encodeMethodValue(QVariant(std::numeric_limits<quint64>::max())));
        // The innermost list is empty and gets wrapped CORVELA_MAX_DEPTH + 1 times, which makes
        // CORVELA_MAX_DEPTH + 2 nested lists.
        QVariant deep = QVariantList{};
        for (int i = 0; i < CORVELA_MAX_DEPTH + 1; ++i)
            deep = QVariantList{deep};
        QVERIFY_THROWS_EXCEPTION(MethodCodecError, encodeMethodValue(deep));
    }

    void malformedBuffers_data()
    {
        QTest::addColumn<QByteArray>("buffer");
        QTest::addColumn<int>("code");

        // CORVELA_MAX_DEPTH + 1 list headers, each announcing one element, with a null inside the
        // last. The buffer is complete, so depth is the only reason to refuse it.
        QByteArray tooDeep;
        for (int i = 0; i <= CORVELA_MAX_DEPTH; ++i)
            tooDeep += bytes({6, 1, 0, 0, 0});
        tooDeep += bytes({0});

        QTest::newRow("empty") << QByteArray() << CORVELA_ERR_TRUNCATED;
        QTest::newRow("unknown tag") << bytes({8}) << CORVELA_ERR_BAD_TAG;
        QTest::newRow("tag 0xFF") << bytes({0xFF}) << CORVELA_ERR_BAD_TAG;
        QTest::newRow("int cut short") << bytes({3, 1, 2, 3}) << CORVELA_ERR_TRUNCATED;
        QTest::newRow("double cut short") << bytes({4, 0, 0}) << CORVELA_ERR_TRUNCATED;
        QTest::newRow("text length cut short") << bytes({5, 1, 0}) << CORVELA_ERR_TRUNCATED;
        QTest::newRow("text longer than buffer") << bytes({5, 3, 0, 0, 0, 'a'}) << CORVELA_ERR_TRUNCATED;
        // The length is 4294967295. Adding it to the five bytes already read would wrap to 4 in
        // 32-bit arithmetic and look as if it fitted, so this row pins the comparison with what is
        // left.
        QTest::newRow("text length 4 GiB") << bytes({5, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}) << CORVELA_ERR_TRUNCATED;
        // 0xC3 opens a two-byte sequence, whose second byte must lie in 0x80 to 0xBF; 0x28 does
        // not.
        QTest::newRow("invalid utf-8") << bytes({5, 2, 0, 0, 0, 0xC3, 0x28}) << CORVELA_ERR_BAD_UTF8;
        // These three bytes would give U+D800, half of a surrogate pair, which UTF-8 does not
        // allow.
        QTest::newRow("utf-16 surrogate as utf-8") << bytes({5, 3, 0, 0, 0, 0xED, 0xA0, 0x80}) << CORVELA_ERR_BAD_UTF8;
        // The count claims 2147483647 elements with one byte left, so it cannot be trusted as a
        // size to reserve.
        QTest::newRow("list count beyond buffer") << bytes({6, 0xFF, 0xFF, 0xFF, 0x7F, 0}) << CORVELA_ERR_TRUNCATED;
        QTest::newRow("list missing element") << bytes({6, 2, 0, 0, 0, 0}) << CORVELA_ERR_TRUNCATED;
        QTest::newRow("map key not text")
            << bytes({7, 1, 0, 0, 0, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0}) << CORVELA_ERR_BAD_KEY;
        // A second 'a' is an error; it neither replaces the first entry nor is ignored.
        QTest::newRow("map repeated key")
            << bytes({7, 2, 0, 0, 0, 5, 1, 0, 0, 0, 'a', 0, 5, 1, 0, 0, 0, 'a', 1}) << CORVELA_ERR_BAD_KEY;
        QTest::newRow("map value missing") << bytes({7, 1, 0, 0, 0, 5, 1, 0, 0, 0, 'a'}) << CORVELA_ERR_TRUNCATED;
        // A buffer holds exactly one value, so a complete null followed by another byte is
        // refused.
        QTest::newRow("trailing byte") << bytes({0, 0}) << CORVELA_ERR_TRAILING_BYTES;
        QTest::newRow("too deep") << tooDeep << CORVELA_ERR_TOO_DEEP;
    }

    void malformedBuffers()
    {
        QFETCH(QByteArray, buffer);
        QFETCH(int, code);
        // A heap copy of exactly the buffer's size, so a read past its end shows under a sanitizer.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[size_t(buffer.size()) + 1]);
        std::memcpy(exact.get(), buffer.constData(), size_t(buffer.size()));
        // The empty row passes a null pointer with size 0, which must be reported as truncated
        // without being read. Below, the throwing decoder has to give the same code as this C
        // check.
        QCOMPARE(corvela_check_encoding(buffer.isEmpty() ? nullptr : exact.get(), size_t(buffer.size())), code);
        try {
            decodeMethodValue(buffer);
            QFAIL("decoded a malformed buffer");
        } catch (const MethodCodecError &e) {
            QCOMPARE(e.code(), code);
        }
    }

    void everyTruncationOfAValidBufferIsRejected()
    {
        // The value mixes map, list, double, text, null, true and integer, so the cuts fall inside
        // different kinds of payload as well as between elements.
        const QByteArray full = encodeMethodValue(QVariantMap{
            {QStringLiteral("path"), QVariantList{1.5, QStringLiteral("Bến Thành"), QVariant(), true, qint64(-9)}},
            {QStringLiteral("m"), QVariantMap{{QStringLiteral("k"), QStringLiteral("v")}}}});
        for (qsizetype n = 0; n < full.size(); ++n)
            QVERIFY2(corvela_check_encoding(reinterpret_cast<const uint8_t *>(full.constData()), size_t(n)) !=
                         CORVELA_OK,
                     qPrintable(QString::number(n)));
    }

    void moduleRejectsIncompleteCallbacks()
    {
        QCOMPARE(corvela_module_create(nullptr), nullptr);
        // A host that cannot be told to close is refused at creation, so no module exists to
        // destroy.
        corvela_host_callbacks noClose{nullptr, &CHost::invoke, nullptr};
        QCOMPARE(corvela_module_create(&noClose), nullptr);
        QCOMPARE(corvela_module_start(nullptr), CORVELA_ERR_INVALID_ARGUMENT);
    }

    void nativeHostGivesTheTextScale()
    {
        CHost host;
        const corvela_host_callbacks callbacks = host.callbacks();
        corvela_module *module = corvela_module_create(&callbacks);
        QVERIFY(module);
        QCOMPARE(corvela_module_set_text_scale(module, 1.5), CORVELA_OK);
        // 16 at a factor of 1.5 gives 24.
        QCOMPARE(AppTheme::textSize(16), 24);
        // Factors the views are not laid out for change nothing.
        for (const double bad : {0.0, -1.0, 0.49, 3.01, std::nan(""), std::numeric_limits<double>::infinity()})
            QCOMPARE(corvela_module_set_text_scale(module, bad), CORVELA_ERR_INVALID_ARGUMENT);
        QCOMPARE(corvela_module_set_text_scale(nullptr, 1.0), CORVELA_ERR_INVALID_ARGUMENT);
        // Still 1.5 after the refused factors, and also after the call without a module, whose
        // factor of 1.0 was itself acceptable.
        QCOMPARE(AppTheme::textScale(), 1.5);
        // The scale is read through static AppTheme calls and so is shared by the process; setting
        // 1.0 again keeps it from reaching later tests.
        QCOMPARE(corvela_module_set_text_scale(module, 1.0), CORVELA_OK);
        QCOMPARE(AppTheme::textSize(16), 16);
        corvela_module_destroy(module);
    }

    void nativeHostWithoutConfigurationClosesTheModule()
    {
        test::LogCapture log;
        CHost host;
        host.answers.insert(QStringLiteral("setConfig"), bytes({0}));
        const corvela_host_callbacks callbacks = host.callbacks();
        corvela_module *module = corvela_module_create(&callbacks);
        QVERIFY(module);
        // Starting succeeds even though there is no configuration; that outcome reaches the host
        // through the close callback, which is why the next line waits.
        QCOMPARE(corvela_module_start(module), CORVELA_OK);
        QTRY_COMPARE(host.closes, 1);
        QCOMPARE(host.calls.value(0).first, QStringLiteral("channelCommon/setConfig"));
        QCOMPARE(host.calls.value(0).second, bytes({0})); // no argument: null
        // The close callback only counts. The host still has to destroy the module, and that is
        // what clears the connection.
        corvela_module_destroy(module);
        QCOMPARE(ModuleHost::connection(), nullptr);
    }

    void nativeHostCallsIntoTheModule()
    {
        CHost host;
        const corvela_host_callbacks callbacks = host.callbacks();
        corvela_module *module = corvela_module_create(&callbacks);
        QVERIFY(module);
        corvela_module_start(module); // the host has no configuration to give: closes, stays attached

        CHost::Reply reply;
        const QByteArray null = bytes({0});
        // The return value says whether the call was accepted; the outcome arrives later through
        // onReply. The calls share one reply object, so its count grows from 1 to 3 over the test.
        const auto call = [&](const QByteArray &arguments) {
            return corvela_module_call(module, "quickBooking", reinterpret_cast<const uint8_t *>(arguments.constData()),
                                       size_t(arguments.size()), &CHost::onReply, &reply);
        };

        // Nobody handles the channel yet.
        QCOMPARE(call(null), CORVELA_OK);
        QTRY_COMPARE(reply.count, 1);
        QCOMPARE(reply.status, CORVELA_ERR_NOT_IMPLEMENTED);

        QList<QPair<QString, QVariant>> pushes;
        // The NativeChannel is a temporary that is gone after this statement, yet its callback
        // serves the later calls. The callback holds pushes by reference, so the list must outlive
        // the module.
        NativeChannel([&](const QString &route, const QVariant &argument) {
            pushes.append({route, argument});
        }).channelMethodFromNative();

        // The argument is one text value containing JSON, not an encoded list.
        const QByteArray stops = encodeMethodValue(QStringLiteral(
            "[{\"address\":\"1 Le Loi, Q1\",\"short_address\":\"Le Loi\",\"lat\":10.77,\"lng\":106.7}]"));
        QCOMPARE(call(stops), CORVELA_OK);
        QTRY_COMPARE(reply.count, 2);
        QCOMPARE(reply.status, CORVELA_OK);
        QCOMPARE(reply.data, null);
        QCOMPARE(pushes.size(), 1);
        QCOMPARE(pushes[0].second.value<QList<RouteStop>>().value(0).shortAddress, QStringLiteral("Le Loi"));

        // A malformed buffer is refused at once: no reply, no navigation.
        QCOMPARE(call(bytes({5, 9, 0, 0, 0, 'x'})), CORVELA_ERR_TRUNCATED);
        // A well-formed but wrong argument fails the call with a message.
        QCOMPARE(call(encodeMethodValue(QStringLiteral("{}"))), CORVELA_OK);
        // The count moves from 2 to 3, not 4, which also shows that the malformed buffer before it
        // produced no reply.
        QTRY_COMPARE(reply.count, 3);
        QCOMPARE(reply.status, CORVELA_ERR_CALL_FAILED);
        QVERIFY(!reply.data.isEmpty());
        QCOMPARE(pushes.size(), 1);

        corvela_module_destroy(module);
    }
};

QTEST_MAIN(TestMethodCodec)
#include "test_method_codec.moc"
