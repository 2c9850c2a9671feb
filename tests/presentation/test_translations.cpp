// Both translation files hold the same keys, every key the code asks for, and texts for them;
// lookups fill placeholders in order and show a missing key as itself.

#include "presentation/localization.h"
#include "support/log_capture.h"
#include "support/source_path.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

using namespace corvela;

namespace {

// The keys the module's sources look up: tr("key"...), trCount("key"...), countText("key"...) and
// localization.text(QStringLiteral("key")...).
QSet<QString> keysUsedBySources()
{
    const QString src = test::sourcePath(QStringLiteral("src"));
    static const QRegularExpression use(
        QStringLiteral("(?:\\btr(?:Count)?|\\bcountText|[Ll]ocalization(?:\\(\\))?\\s*(?:\\.|->)\\s*text)\\("
                       "\\s*(?:QStringLiteral\\(\\s*)?\"([a-z][a-z0-9_]*)\""));
    QSet<QString> keys;
    QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const auto &m : use.globalMatch(text))
            keys.insert(m.captured(1));
    }
    return keys;
}

} // namespace

class TranslationsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void bothLanguagesHoldTheSameKeysWithTexts()
    {
        const auto en = Localization::loadFile(Localization::filePath(Language::en));
        const auto vi = Localization::loadFile(Localization::filePath(Language::vi));
        QVERIFY(en.size() >= 100);
        // A count's "<key>_one" form is a language's own: it stands beside its key, with the
        // same placeholders, in the languages that have it.
        QStringList strayCountForms;
        const auto withoutCountForms = [&strayCountForms](const QHash<QString, QString> &texts) {
            QSet<QString> keys;
            for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
                const QString base = it.key().chopped(it.key().endsWith(QStringLiteral("_one")) ? 4 : 0);
                if (base == it.key())
                    keys.insert(base);
                else if (!texts.contains(base) ||
                         it->count(QStringLiteral("{}")) != texts.value(base).count(QStringLiteral("{}")))
                    strayCountForms.append(it.key());
            }
            return keys;
        };
        const QSet<QString> enKeys = withoutCountForms(en);
        const QSet<QString> viKeys = withoutCountForms(vi);
        QCOMPARE(strayCountForms, QStringList());
        QCOMPARE(QSet<QString>(enKeys - viKeys), QSet<QString>());
        QCOMPARE(QSet<QString>(viKeys - enKeys), QSet<QString>());
        for (const auto &key : enKeys) {
            QVERIFY2(!en.value(key).trimmed().isEmpty() && !vi.value(key).trimmed().isEmpty(), qPrintable(key));
            // An argument slot in one language is one in the other too.
            QVERIFY2(en.value(key).count(QStringLiteral("{}")) == vi.value(key).count(QStringLiteral("{}")),
                     qPrintable(key));
        }
    }

    void everyKeyTheCodeUsesExists()
    {
        const auto en = Localization::loadFile(Localization::filePath(Language::en));
        const QSet<QString> used = keysUsedBySources();
        QVERIFY(used.contains(QStringLiteral("something_went_wrong")));
        QStringList missing;
        for (const auto &key : used) {
            if (!en.contains(key))
                missing.append(key);
        }
        missing.sort();
        QCOMPARE(missing, QStringList());
    }

    void argumentsFillPlaceholdersInOrder()
    {
        Localization en(Language::en);
        QCOMPARE(
            en.tr(QStringLiteral("special_request_desc"), {QStringLiteral("Child seat"), QStringLiteral("₫10,000")}),
            QStringLiteral("Add Child seat for ₫10,000"));
        // An argument holding "{}" is not filled again.
        QCOMPARE(en.text(QStringLiteral("search_keyword"), {QStringLiteral("{}")}),
                 QStringLiteral("Search for \"{}\""));
        // Too few arguments leave the rest of the text as it is.
        QCOMPARE(en.text(QStringLiteral("special_request_desc"), {QStringLiteral("Pet")}),
                 QStringLiteral("Add Pet for {}"));
        Localization vi(Language::vi);
        QCOMPARE(vi.tr(QStringLiteral("see_all_entrances"), {3}), QStringLiteral("Xem thêm 3 lối vào"));
    }

    void missingKeyShowsTheKeyAndIsLoggedOnce()
    {
        test::LogCapture log;
        Localization en(Language::en);
        QCOMPARE(en.text(QStringLiteral("no_such_key")), QStringLiteral("no_such_key"));
        QCOMPARE(en.text(QStringLiteral("no_such_key")), QStringLiteral("no_such_key"));
        QCOMPARE(log.errors.filter(QStringLiteral("no_such_key")).size(), 1);
    }
};

QTEST_MAIN(TranslationsTest)
#include "test_translations.moc"
