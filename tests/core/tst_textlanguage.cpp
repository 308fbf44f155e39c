/*
 * Tests TextLanguage::recorded, which reads a language code from a translation's information text,
 * and TextLanguage::guess, which infers the language from verse lines. Both return
 * QLocale::AnyLanguage when they cannot decide.
 */
#include "common/testmain.h"
#include "core/textlanguage.h"

#include <QCoreApplication>

// The language of a translation: recorded in its information text, else guessed
// from its verses.
class TestTextLanguage : public QObject
{
    Q_OBJECT

private slots:
    void recorded_data();
    void recorded();
    void guess_data();
    void guess();
};

void TestTextLanguage::recorded_data()
{
    QTest::addColumn<QString>("info");
    QTest::addColumn<QLocale::Language>("expected");
    // Codes after "Lang=" and after "language:" are both read, and two- and three-letter codes are
    // both accepted.
    QTest::newRow("SWORD's key") << "King James Version<br>Lang=en" << QLocale::English;
    QTest::newRow("written out") << "SWORD module RV1909, language: es" << QLocale::Spanish;
    QTest::newRow("three letters") << "Lang=grc" << QLocale::AncientGreek;
    QTest::newRow("none") << "Public domain" << QLocale::AnyLanguage;
    // A key that only begins like the expected one is not taken as a language code.
    QTest::newRow("a word that only starts alike") << "Language=english" << QLocale::AnyLanguage;
    // An unknown code gives AnyLanguage, not a nearby guess.
    QTest::newRow("an unknown code") << "Lang=zzz" << QLocale::AnyLanguage;
}

void TestTextLanguage::recorded()
{
    QFETCH(QString, info);
    QFETCH(QLocale::Language, expected);
    QCOMPARE(TextLanguage::recorded(info), expected);
}

void TestTextLanguage::guess_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QLocale::Language>("expected");
    // Each line starts with its verse number and a dot, so guess must cope with that prefix.
    QTest::newRow("Bulgarian") << QStringList{"1.В началото Бог създаде небето и земята.",
                                              "2.А земята беше пуста и празна; и тъмнина покриваше бездната."}
                               << QLocale::Bulgarian;
    // Russian and Bulgarian share the Cyrillic script, so the letters alone cannot tell them
    // apart.
    QTest::newRow("Russian") << QStringList{"1.В начале сотворил Бог небо и землю.",
                                            "2.Земля же была безвидна и пуста, и тьма над бездною, и Дух Божий "
                                            "носился над водою. И сказал Бог: да будет свет. Были вы мы ты."}
                             << QLocale::Russian;
    QTest::newRow("English") << QStringList{"1.In the beginning God created the heaven and the earth.",
                                            "2.And the earth was without form, and void; and darkness was upon the "
                                            "face of the deep."}
                             << QLocale::English;
    QTest::newRow("Spanish") << QStringList{"1.EN el principio crió Dios los cielos y la tierra.",
                                            "2.Y la tierra estaba desordenada y vacía, y las tinieblas estaban sobre "
                                            "la haz del abismo, y el Espíritu de Dios se movía sobre la haz de las "
                                            "aguas."}
                             << QLocale::Spanish;
    // Polytonic text is expected as QLocale::Greek, while recorded maps the code grc to
    // AncientGreek.
    QTest::newRow("Greek") << QStringList{"1.Ἐν ἀρχῇ ἦν ὁ λόγος, καὶ ὁ λόγος ἦν πρὸς τὸν θεόν"} << QLocale::Greek;
    // A single short verse is too little text to decide.
    QTest::newRow("too little text") << QStringList{"1.Amen."} << QLocale::AnyLanguage;
    QTest::newRow("no text") << QStringList() << QLocale::AnyLanguage;
    // Latin script by itself picks no language; with none of the known words the result is
    // AnyLanguage.
    QTest::newRow("Latin script, none of the known words")
        << QStringList{"1.Hapo mwanzo Mungu aliziumba mbingu na nchi. Nchi ilikuwa ukiwa"} << QLocale::AnyLanguage;
}

void TestTextLanguage::guess()
{
    QFETCH(QStringList, lines);
    QFETCH(QLocale::Language, expected);
    QCOMPARE(TextLanguage::guess(lines), expected);
}

LUMARIS_TEST_MAIN(QCoreApplication, TestTextLanguage)
#include "tst_textlanguage.moc"
