/*
 * Checks how VoiceCatalogue::offered turns a speech engine's voice list into the entries it
 * offers, folded or not, and how find picks among those entries by language and gender. voices()
 * builds the test voices from "locale name" strings with unknown gender, so every gender in the
 * results is judged from the voice names alone. describe prints each entry as its name followed by
 * (m), (f) or nothing.
 */
#include "common/testmain.h"
#include "core/voicecatalogue.h"

#include <QCoreApplication>

namespace {

using VoiceCatalogue::Gender;

QList<VoiceCatalogue::Voice> voices(const QStringList &shapes)
{
    // "locale name" per voice, e.g. "bg_BG Bulgarian+female2".
    QList<VoiceCatalogue::Voice> list;
    for (const QString &shape : shapes) {
        // Only the first space splits the string, so names such as English (America, New York
        // City) stay whole.
        const qsizetype space = shape.indexOf(QLatin1Char(' '));
        list.append({shape.mid(space + 1), QLocale(shape.left(space)), Gender::Unknown});
    }
    return list;
}

QStringList describe(const QList<VoiceCatalogue::Entry> &entries)
{
    QStringList names;
    for (const VoiceCatalogue::Entry &entry : entries) {
        names << entry.name + (entry.gender == Gender::Male     ? QStringLiteral(" (m)")
                               : entry.gender == Gender::Female ? QStringLiteral(" (f)")
                                                                : QString());
    }
    return names;
}

// As speech-dispatcher lists espeak-ng's voices: each base voice, then its variants.
const QStringList kEspeak{"bg_BG Bulgarian",
                          "bg_BG Bulgarian+Half-LifeAnnouncementSystem",
                          "bg_BG Bulgarian+female3",
                          "bg_BG Bulgarian+male2",
                          "bg_BG Bulgarian+female1",
                          "en_GB English (Great Britain)",
                          "en_GB English (Great Britain)+female1",
                          "en_US English (Caribbean)",
                          "en_US English (Caribbean)+female1",
                          "en_US English (America)",
                          "en_US English (America)+Alicia",
                          "en_US English (America)+female2",
                          "en_US English (America, New York City)",
                          "en_US English (America, New York City)+female1",
                          "hy_AM Armenian (West Armenia)+klatt",
                          "hy_AM Armenian (West Armenia)"};

} // namespace

// Folding espeak-ng's variants into one voice per language and gender.
class TestVoiceCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void offered_data();
    void offered();
    void find_prefersTheGenderAskedFor();
};

void TestVoiceCatalogue::offered_data()
{
    QTest::addColumn<QStringList>("engine");
    QTest::addColumn<bool>("folded");
    QTest::addColumn<QStringList>("expected");

    // Folded, each language keeps one base voice, shown as male, and one female variant. Bulgarian
    // keeps female1 though female3 is listed first. English keeps the America voice out of four,
    // with its female2 variant. Armenian keeps only its base, since its klatt variant is not
    // female.
    QTest::newRow("espeak folded: base voice and first female variant of each language")
        << kEspeak << true
        << QStringList{"Bulgarian (m)", "Bulgarian+female1 (f)", "English (America) (m)",
                       "English (America)+female2 (f)", "Armenian (West Armenia) (m)"};
    // Unfolded, every voice stays in order. A base voice or a +maleN variant counts as male,
    // +femaleN counts as female, and any other variant has no gender.
    QTest::newRow("all voices, genders from the names")
        << kEspeak.mid(0, 5) << false
        << QStringList{"Bulgarian (m)", "Bulgarian+Half-LifeAnnouncementSystem", "Bulgarian+female3 (f)",
                       "Bulgarian+male2 (m)", "Bulgarian+female1 (f)"};
    // Names without espeak-ng's form keep their place and get no gender, while the Bulgarian
    // voices beside them are still folded.
    QTest::newRow("an engine's own voices are kept as they are")
        << QStringList{"ru_RU Elena", "ru_RU Aleksandr", "bg_BG Bulgarian", "bg_BG Bulgarian+female1"} << true
        << QStringList{"Elena", "Aleksandr", "Bulgarian (m)", "Bulgarian+female1 (f)"};
    // es_ES is chosen over es_419 although it comes later, and the +f variant of es_419 is dropped
    // with it.
    QTest::newRow("the main country's voice, whatever the order")
        << QStringList{"es_419 Spanish (Latin America)", "es_419 Spanish (Latin America)+f", "es_ES Spanish (Spain)",
                       "es_ES Spanish (Spain)+female4"}
        << true << QStringList{"Spanish (Spain) (m)", "Spanish (Spain)+female4 (f)"};
    QTest::newRow("no voices") << QStringList() << true << QStringList();
}

void TestVoiceCatalogue::offered()
{
    QFETCH(QStringList, engine);
    QFETCH(bool, folded);
    QFETCH(QStringList, expected);
    QCOMPARE(describe(VoiceCatalogue::offered(voices(engine), folded)), expected);
}

void TestVoiceCatalogue::find_prefersTheGenderAskedFor()
{
    const QList<VoiceCatalogue::Entry> entries = VoiceCatalogue::offered(voices(kEspeak), true);
    // A female request gets the female variant and an unknown gender gets the base voice. Armenian
    // has no female entry, so its base is returned instead. This list has no Spanish voice, so
    // find gives nothing.
    QCOMPARE(VoiceCatalogue::find(entries, QLocale::English, Gender::Female)->name,
             QStringLiteral("English (America)+female2"));
    QCOMPARE(VoiceCatalogue::find(entries, QLocale::English, Gender::Unknown)->name,
             QStringLiteral("English (America)"));
    QCOMPARE(VoiceCatalogue::find(entries, QLocale::Armenian, Gender::Female)->name,
             QStringLiteral("Armenian (West Armenia)"));
    QVERIFY(!VoiceCatalogue::find(entries, QLocale::Spanish, Gender::Male));
}

LUMARIS_TEST_MAIN(QCoreApplication, TestVoiceCatalogue)
#include "tst_voicecatalogue.moc"
