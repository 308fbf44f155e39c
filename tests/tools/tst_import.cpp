/*
 * Tests the command-line importer end to end. initTestCase builds a private SWORD library in a
 * temporary directory from the inline IMP texts and conf files with imp2vs. It then runs the
 * importer three times to make the files protestant, orthodox and synodal in the work directory,
 * and most later slots only read those files. Each file holds a header line of '^'-separated
 * key=value fields, then one line per canon verse line, checked against FixtureWriter's numbering.
 * Other slots run the importer again to check listing, summary output, folder numbering with
 * --into, error exits and numbering chosen from the versification, and to check installed system
 * modules as read by TranslationCatalogue and SearchEngine.
 */
#include "common/fixturewriter.h"
#include "common/testmain.h"
#include "core/canontables.h"
#include "core/searchengine.h"
#include "core/translationcatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// A module in the NRSVA versification with the awkward parts of real modules:
// a missing verse (Gen 1:2), notes, Strong's markup, paragraph marks, poetry
// lines, supplied words, a canonical psalm title and a section heading, books
// that are chapters of the canon, books that are not in it (PrMan, 4Macc), a
// verse past the canon's count (Rev 12:18) and a glossary after the last verse.
const char kTestModule[] = R"($$$Gen.1.1
In the beginning God created the heaven and the earth.
$$$Gen.1.3
And God<note placement="foot">Hebrew: Elohim</note>said, Let there be light<note type="crossReference"><reference osisRef="John.1.4">John 1:4</reference></note>: and there was light.
$$$Gen.1.4
And <w lemma="strong:H0430 H0431" morph="strongMorph:TH8799">God</w> saw the <w lemma="strong:H0216">light</w>, that it was good.
$$$Gen.1.5
¶ And God called the light Day, <l level="1" sID="l1"/>and   the darkness<l eID="l1" level="1"/><l level="1" sID="l2"/>he called Night.<l eID="l2" level="1"/>
$$$Gen.1.6
<w lemma="strong:H0559">y díjo</w><transChange type="added">le</transChange><w lemma="strong:H0430">Dios</w>: <w>Pide</w> <w>lo que</w><transChange type="added">quisieres que</transChange><w>yo te dé</w>.
$$$Ps.9.1
<div type="x-milestone" subType="x-preverse" sID="pv1"/><title canonical="true" type="psalm">To the chief Musician, A Psalm of David.</title> <div type="x-milestone" subType="x-preverse" eID="pv1"/>I will praise thee, O LORD.
$$$Ps.10.1
<div type="x-milestone" subType="x-preverse" sID="pv2"/><title type="section">A Prayer against the Wicked</title><div type="x-milestone" subType="x-preverse" eID="pv2"/>Why standest thou afar off, O LORD?
$$$Ps.10.2
The wicked in his pride doth persecute the poor.
$$$Sus.1.1
There dwelt a man in Babylon, called Joacim.
$$$Bel.1.1
And king Astyages was gathered to his fathers.
$$$Bar.6.1
A copy of an epistle, which Jeremy sent.
$$$AddPs.1.1
I was small among my brethren.
$$$1Esd.1.1
And Josias held the feast of the passover in Jerusalem.
$$$2Esd.1.1
The second book of the prophet Esdras.
$$$PrMan.1.1
O Lord, Almighty God of our fathers.
$$$4Macc.1.1
The subject that I am about to discuss is most philosophical.
$$$Jas.1.1
James, a servant of God.
$$$John.18.6
As soon then as he had said unto them, <q marker="" who="Jesus">“I am he,”</q><w lemma="strong:G1">they</w> went backward.
$$$Rev.12.18
And I stood upon the sand of the sea.
$$$Rev.22.21
The grace of our Lord Jesus Christ be with you all. Amen. <chapter eID="Rev.22"/> <div canonical="true" eID="b1" osisID="Rev" type="book"/> <div sID="g1" type="glossary"/> <title type="main">Glossary</title> Abba: father.<div eID="g1" type="glossary"/>
)";

const char kTestConf[] = R"([LumTest]
DataPath=./modules/texts/rawtext/lumtest/
ModDrv=RawText
SourceType=OSIS
Encoding=UTF-8
Versification=NRSVA
Lang=en
Abbreviation=LT
Description=Lumaris test Bible
About=A test\par module, 2 < 3 = three
Copyright=Public domain
DistributionLicense=Public Domain
Version=1.0
)";

// Psalms numbered as in the Synodal versification: the title is verse 1 and
// Psalm 9 runs on into what the canon counts as Psalm 10.
const char kSynodalModule[] = R"($$$Ps.3.1
A Psalm of David, when he fled from Absalom his son.
$$$Ps.3.2
LORD, how are they increased that trouble me!
$$$Ps.9.22
Why standest thou afar off, O LORD?
$$$Dan.3.24
And they walked in the midst of the fire.
)";

// Imported in initTestCase with --numbering protestant into the synodal file. Without that flag,
// numbering_followsTheVersification expects orthodox numbering from its Versification line.
const char kSynodalConf[] = R"([LumSynodal]
DataPath=./modules/texts/rawtext/lumsynodal/
ModDrv=RawText
SourceType=OSIS
Encoding=UTF-8
Versification=Synodal
Description=Synodal test Bible
)";

// The same data seen as a commentary, and a Bible locked by a cipher.
const char kOtherConfs[] = R"([LumCommentary]
DataPath=./modules/texts/rawtext/lumtest/
ModDrv=RawCom
SourceType=OSIS
Versification=NRSVA
Description=Lumaris test commentary

[LumLocked]
DataPath=./modules/texts/rawtext/lumtest/
ModDrv=RawText
SourceType=OSIS
Versification=NRSVA
CipherKey=
Description=Locked test Bible
)";

// Expected tail of stderr for a LumTest import. kTestModule has 20 verse entries; PrMan 1:1, 4Macc
// 1:1 and Rev 12:18 have no canon place, which leaves the 17 written.
const QString kSummary = QStringLiteral("  verses written: 17\n"
                                        "  canon verses the module lacks: 37039\n"
                                        "  module verses with no place in the canon: 3\n"
                                        "    PrMan: 1\n"
                                        "    4Macc: 1\n"
                                        "    Rev: 1\n");

// True only when the file opens and every byte goes out, so a short write counts as a failure. The
// char arrays above convert to QByteArray, stopping at their terminating NUL.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

// Each private slot is a QtTest case. initTestCase must succeed first, because it builds the
// library and the three output files that the layout, verse and header tests read.
class TestImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void list_showsBiblesOnly();
    void layout_followsTheCanon_data();
    void layout_followsTheCanon();
    void verseLines_data();
    void verseLines();
    void header_data();
    void header();
    void summary_countsWhatHasNoPlace();
    void numbering_followsTheVersification_data();
    void numbering_followsTheVersification();
    void into_takesTheLowestFreeNumber();
    void errors_data();
    void errors();
    void debianModules_importAsReadableFiles_data();
    void debianModules_importAsReadableFiles();

private:
    bool buildModule(const QString &imp, const QString &dataPath, const QString &versification);
    // Runs the importer on the test library (or on the system's modules) and
    // returns its exit status, -1 when it did not finish.
    int runImport(const QStringList &arguments, QString *errorText = nullptr, bool systemModules = false,
                  QString *outputText = nullptr);
    // Reads a file as raw lines without decoding, so callers compare bytes or decode UTF-8
    // themselves.
    static QList<QByteArray> lines(const QString &path);

    // Canon tables handed to FixtureWriter and to the reader, so both map verse lines the same
    // way.
    CanonTables canon;
    // Root of the test SWORD library: mods.d plus module data. runImport also points SWORD_PATH
    // and HOME at it.
    QTemporaryDir library;
    // Working directory of every importer run, so relative paths in arguments and all output files
    // land here.
    QTemporaryDir work;
    QString output;
    QStringList outputs;
};

// Runs in the library root so that relative IMP and data paths match the DataPath lines of the
// confs. Success needs a normal exit with code 0 within 60 seconds.
bool TestImport::buildModule(const QString &imp, const QString &dataPath, const QString &versification)
{
    QProcess process;
    process.setWorkingDirectory(library.path());
    process.start(QStringLiteral(LUMARIS_IMP2VS_PATH),
                  {imp, QStringLiteral("-o"), dataPath, QStringLiteral("-v"), versification});
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Streams are read only after the process ends, so the text is complete. A nonzero exit code is
// still returned as is, which lets errors() expect 2.
int TestImport::runImport(const QStringList &arguments, QString *errorText, bool systemModules, QString *outputText)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!systemModules) {
        // Only the modules of the test library: no ~/.sword, no system modules.
        environment.insert(QStringLiteral("SWORD_PATH"), library.path());
        environment.insert(QStringLiteral("HOME"), library.path());
    }
    process.setProcessEnvironment(environment);
    // Relative arguments such as "failed/translation.1" in errors_data resolve under work.
    process.setWorkingDirectory(work.path());
    process.start(QStringLiteral(LUMARIS_IMPORT_PATH), arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    if (errorText)
        *errorText = QString::fromUtf8(process.readAllStandardError());
    if (outputText)
        *outputText = QString::fromUtf8(process.readAllStandardOutput());
    return process.exitCode();
}

// An unreadable or missing file gives an empty list, and callers' size checks catch that.
QList<QByteArray> TestImport::lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> result = file.readAll().split('\n');
    // Drops only the one empty item that a final newline leaves, e.g. "a\nb\n" splits to a, b, ""
    // and becomes a, b. Blank lines in the middle stay.
    if (!result.isEmpty() && result.constLast().isEmpty())
        result.removeLast();
    return result;
}

void TestImport::initTestCase()
{
    // Without imp2vs no module can be built, so the whole case is skipped rather than failed.
    if (!QFileInfo(QStringLiteral(LUMARIS_IMP2VS_PATH)).isExecutable())
        QSKIP("imp2vs (libsword-utils) is not installed");
    QVERIFY(library.isValid() && work.isValid());
    const QDir root(library.path());
    // These paths must match DataPath in the conf files, or SWORD finds no data for the modules.
    QVERIFY(root.mkpath(QStringLiteral("mods.d")));
    QVERIFY(root.mkpath(QStringLiteral("modules/texts/rawtext/lumtest")));
    QVERIFY(root.mkpath(QStringLiteral("modules/texts/rawtext/lumsynodal")));
    QVERIFY(writeFile(root.filePath(QStringLiteral("test.imp")), kTestModule));
    QVERIFY(writeFile(root.filePath(QStringLiteral("synodal.imp")), kSynodalModule));
    QVERIFY(writeFile(root.filePath(QStringLiteral("mods.d/lumtest.conf")), kTestConf));
    QVERIFY(writeFile(root.filePath(QStringLiteral("mods.d/lumsynodal.conf")), kSynodalConf));
    QVERIFY(writeFile(root.filePath(QStringLiteral("mods.d/others.conf")), kOtherConfs));
    QVERIFY(buildModule(QStringLiteral("test.imp"), QStringLiteral("modules/texts/rawtext/lumtest/"),
                        QStringLiteral("NRSVA")));
    QVERIFY(buildModule(QStringLiteral("synodal.imp"), QStringLiteral("modules/texts/rawtext/lumsynodal/"),
                        QStringLiteral("Synodal")));

    const QDir out(work.path());
    // Default numbering run, the file the protestant rows read.
    QCOMPARE(runImport({QStringLiteral("LumTest"), out.filePath(QStringLiteral("protestant"))}), 0);
    // The module is given in lower case and the run must still succeed. The name, description and
    // info overrides feed header_data's "overridden" row, where "=" and "^" in the name come out
    // as full-width characters.
    QCOMPARE(runImport({QStringLiteral("--numbering"), QStringLiteral("orthodox"), QStringLiteral("--name"),
                        QStringLiteral("Тест=1^2"), QStringLiteral("--description"), QStringLiteral("Описание"),
                        QStringLiteral("--info"), QStringLiteral("<b>x</b>=y"), QStringLiteral("lumtest"),
                        out.filePath(QStringLiteral("orthodox"))}),
             0);
    // Forces protestant numbering on a Synodal module, so verseLines can check that Synodal Psalm
    // 9:22 lands on Psalm 10:1.
    QCOMPARE(runImport({QStringLiteral("--numbering"), QStringLiteral("protestant"), QStringLiteral("LumSynodal"),
                        out.filePath(QStringLiteral("synodal"))}),
             0);
}

// Expects each Bible listed as its name, spaces and description on one line. The locked Bible is
// listed, and the commentary built on the same data is not.
void TestImport::list_showsBiblesOnly()
{
    QString list;
    QCOMPARE(runImport({QStringLiteral("--list")}, nullptr, false, &list), 0);
    QVERIFY(list.contains(
        QRegularExpression(QStringLiteral("^LumTest +Lumaris test Bible$"), QRegularExpression::MultilineOption)));
    QVERIFY(list.contains(QStringLiteral("LumSynodal")));
    QVERIFY(list.contains(QStringLiteral("LumLocked")));
    QVERIFY(!list.contains(QStringLiteral("LumCommentary")));
}

void TestImport::layout_followsTheCanon_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("orthodox");
    QTest::newRow("protestant") << QStringLiteral("protestant") << false;
    QTest::newRow("orthodox") << QStringLiteral("orthodox") << true;
    QTest::newRow("synodal module") << QStringLiteral("synodal") << false;
}

// Each file must have one header line plus exactly LineCount verse lines. The header must have 5
// fields, matching version, numbering, name, description and info. Every verse line starts with
// the number FixtureWriter expects and a dot, either alone for a verse the module lacks or
// followed by a space and text.
void TestImport::layout_followsTheCanon()
{
    QFETCH(QString, file);
    QFETCH(bool, orthodox);
    const QList<QByteArray> content = lines(QDir(work.path()).filePath(file));
    QCOMPARE(content.size(), CanonTables::LineCount + 1);
    QCOMPARE(content.at(0).split('^').size(), 5);
    const QList<int> numbers = FixtureWriter::verseNumbers(canon, orthodox);
    for (int line = 0; line < CanonTables::LineCount; ++line) {
        const QByteArray &text = content.at(line + 1);
        const QByteArray prefix = QByteArray::number(numbers.at(line)) + '.';
        if (text != prefix && !text.startsWith(prefix + ' '))
            QFAIL(qPrintable(QStringLiteral("verse line %1 reads \"%2\"").arg(line).arg(QString::fromUtf8(text))));
    }
}

// Each row names a file and a canon reference, with the exact line expected there. The reference
// is mapped to a line by FixtureWriter::lineOf.
void TestImport::verseLines_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("verse");
    QTest::addColumn<QString>("expected");

    const QString protestant = QStringLiteral("protestant");
    const QString orthodox = QStringLiteral("orthodox");
    const QString synodal = QStringLiteral("synodal");
    QTest::newRow("plain verse") << protestant << 1 << 1 << 1
                                 << "1. In the beginning God created the heaven and the earth.";
    // Gen 1:2 is absent from the module, so only the number is written.
    QTest::newRow("missing verse") << protestant << 1 << 1 << 2 << "2.";
    QTest::newRow("notes out, words apart")
        << protestant << 1 << 1 << 3 << "3. And God said, Let there be light: and there was light.";
    QTest::newRow("Strong's markup") << protestant << 1 << 1 << 4 << "4. And God saw the light, that it was good.";
    QTest::newRow("paragraph mark, poetry lines")
        << protestant << 1 << 1 << 5 << "5. And God called the light Day, and the darkness he called Night.";
    QTest::newRow("supplied words") << protestant << 1 << 1 << 6
                                    << "6. y díjole Dios: Pide lo que quisieres que yo te dé.";
    QTest::newRow("quotation end") << protestant << 54 << 18 << 6
                                   << "6. As soon then as he had said unto them, “I am he,” they went backward.";
    QTest::newRow("psalm title kept") << protestant << 22 << 9 << 1
                                      << "1. To the chief Musician, A Psalm of David. I will praise thee, O LORD.";
    QTest::newRow("section heading dropped") << protestant << 22 << 10 << 1 << "1. Why standest thou afar off, O LORD?";
    // In orthodox numbering the module's Psalm 10 runs on as Psalm 9:21 and 9:22, and 9:1 keeps
    // the psalm title.
    QTest::newRow("orthodox Psalm 9:1") << orthodox << 22 << 9 << 1
                                        << "1. To the chief Musician, A Psalm of David. I will praise thee, O LORD.";
    QTest::newRow("orthodox Psalm 9:21") << orthodox << 22 << 9 << 21 << "21. Why standest thou afar off, O LORD?";
    QTest::newRow("orthodox Psalm 9:22") << orthodox << 22 << 9 << 22
                                         << "22. The wicked in his pride doth persecute the poor.";
    QTest::newRow("Susanna is Daniel 13")
        << protestant << 34 << 13 << 1 << "1. There dwelt a man in Babylon, called Joacim.";
    QTest::newRow("Bel is Daniel 14") << protestant << 34 << 14 << 1
                                      << "1. And king Astyages was gathered to his fathers.";
    QTest::newRow("Baruch 6 is the Epistle of Jeremiah")
        << protestant << 31 << 1 << 1 << "1. A copy of an epistle, which Jeremy sent.";
    QTest::newRow("AddPs is Psalm 151") << protestant << 22 << 151 << 1 << "1. I was small among my brethren.";
    QTest::newRow("1Esd is 2 Ездра") << protestant << 17 << 1 << 1
                                     << "1. And Josias held the feast of the passover in Jerusalem.";
    QTest::newRow("2Esd is 3 Ездра") << protestant << 50 << 1 << 1 << "1. The second book of the prophet Esdras.";
    QTest::newRow("James follows Acts") << protestant << 56 << 1 << 1 << "1. James, a servant of God.";
    // The module's Rev 12:18 has no canon place and is not moved onto the 12:17 it lacks, which
    // keeps the bare number.
    QTest::newRow("no verse past the canon") << protestant << 77 << 12 << 17 << "17.";
    QTest::newRow("glossary cut from the last verse")
        << protestant << 77 << 22 << 21 << "21. The grace of our Lord Jesus Christ be with you all. Amen.";
    // The Synodal title verse 3:1 and verse 3:2 share canon verse 1, joined by a space.
    QTest::newRow("synodal psalm title opens verse 1")
        << synodal << 22 << 3 << 1
        << "1. A Psalm of David, when he fled from Absalom his son. LORD, how are they increased that trouble me!";
    QTest::newRow("synodal Psalm 9:22 is Psalm 10:1")
        << synodal << 22 << 10 << 1 << "1. Why standest thou afar off, O LORD?";
    QTest::newRow("synodal Daniel as numbered")
        << synodal << 34 << 3 << 24 << "24. And they walked in the midst of the fire.";
}

// Only the "orthodox" file is looked up with orthodox numbering; the synodal file was imported as
// protestant. The +1 skips the header line, and a negative line means the reference has no place
// in the canon.
void TestImport::verseLines()
{
    QFETCH(QString, file);
    QFETCH(int, book);
    QFETCH(int, chapter);
    QFETCH(int, verse);
    QFETCH(QString, expected);
    const QList<QByteArray> content = lines(QDir(work.path()).filePath(file));
    QCOMPARE(content.size(), CanonTables::LineCount + 1);
    const int line = FixtureWriter::lineOf(canon, book, chapter, verse, file == QLatin1String("orthodox"));
    QVERIFY(line >= 0);
    QCOMPARE(QString::fromUtf8(content.at(line + 1)), expected);
}

void TestImport::header_data()
{
    // The whole first line is compared, so field order and escaping both matter.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    // From the module's configuration: the about text as HTML, the licence left
    // out when it only repeats the copyright.
    QTest::newRow("from the module")
        << QStringLiteral("protestant")
        << "version=1^numbering=1^name=LT^description=Lumaris test Bible^info=A test<br>module, 2 &lt; 3 &#61; "
           "three<br>Public domain<br>SWORD module LumTest, version 1.0, language: en";
    // Given on the command line; "=" and "^" never reach a header value.
    QTest::newRow("overridden") << QStringLiteral("orthodox")
                                << "version=1^numbering=2^name=Тест＝1＾2^description=Описание^info=<b>x</b>&#61;y";
}

void TestImport::header()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    const QList<QByteArray> content = lines(QDir(work.path()).filePath(file));
    QVERIFY(!content.isEmpty());
    QCOMPARE(QString::fromUtf8(content.at(0)), expected);
}

// Imports again into a fresh file and checks only the end of stderr, so any diagnostics earlier in
// the output do not fail the test.
void TestImport::summary_countsWhatHasNoPlace()
{
    QString errorText;
    QCOMPARE(runImport({QStringLiteral("LumTest"), QDir(work.path()).filePath(QStringLiteral("again"))}, &errorText),
             0);
    QVERIFY2(errorText.endsWith(kSummary), qPrintable(errorText));
}

// translation.1 and translation.3 hold "x", and translation.2 is a dangling link, so numbers 1 to
// 3 are taken. The import must land in translation.4 with full layout.
void TestImport::into_takesTheLowestFreeNumber()
{
    const QDir folder(QDir(work.path()).filePath(QStringLiteral("translations")));
    QVERIFY(QDir().mkpath(folder.path()));
    QVERIFY(writeFile(folder.filePath(QStringLiteral("translation.1")), "x"));
    QVERIFY(writeFile(folder.filePath(QStringLiteral("translation.3")), "x"));
    // A dangling link takes its number: writing through it would land elsewhere.
    QVERIFY(QFile::link(QDir(work.path()).filePath(QStringLiteral("nowhere")),
                        folder.filePath(QStringLiteral("translation.2"))));
    QString errorText;
    QCOMPARE(runImport({QStringLiteral("LumTest"), QStringLiteral("--into"), folder.path()}, &errorText), 0);
    QCOMPARE(lines(folder.filePath(QStringLiteral("translation.4"))).size(), CanonTables::LineCount + 1);
    // The files the reader will pass over are named, with the reason.
    QVERIFY2(
        errorText.contains(
            QStringLiteral("skipped %1: not a translation file").arg(folder.filePath(QStringLiteral("translation.1")))),
        qPrintable(errorText));
    QVERIFY2(
        errorText.contains(
            QStringLiteral("skipped %1: not a regular file").arg(folder.filePath(QStringLiteral("translation.2")))),
        qPrintable(errorText));

    // A folder that does not exist yet is made.
    const QString fresh = QDir(work.path()).filePath(QStringLiteral("fresh/translations"));
    // --into given before the module is also accepted. The missing nested folder is created and
    // its first file is translation.1.
    QCOMPARE(runImport({QStringLiteral("--into"), fresh, QStringLiteral("LumTest")}), 0);
    QVERIFY(QFileInfo::exists(QDir(fresh).filePath(QStringLiteral("translation.1"))));

    // With neither a file nor a folder: the user's own translation folder, made when missing.
    QDir user(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/lumaris/translations"));
    // Starting empty makes the two runs below yield exactly translation.1 and then translation.2.
    QVERIFY(user.removeRecursively());
    QCOMPARE(runImport({QStringLiteral("LumTest")}), 0);
    QCOMPARE(runImport({QStringLiteral("LumTest")}), 0);
    QCOMPARE(user.entryList(QDir::Files),
             QStringList({QStringLiteral("translation.1"), QStringLiteral("translation.2")}));
}

// Each row must end with exit code 2 and stderr containing its message. Paths are relative to
// work, inside the folder errors() rebuilds.
void TestImport::errors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    const QString target = QStringLiteral("failed/translation.1");
    QTest::newRow("unknown module") << QStringList{QStringLiteral("NoSuchBible"), target}
                                    << "no installed module \"NoSuchBible\"";
    QTest::newRow("not a Bible") << QStringList{QStringLiteral("LumCommentary"), target} << "is not a Bible";
    QTest::newRow("locked") << QStringList{QStringLiteral("LumLocked"), target} << "is locked";
    // failed/file is a plain file, so no output can be made beneath it.
    QTest::newRow("unwritable output") << QStringList{QStringLiteral("LumTest"), QStringLiteral("failed/file/out")}
                                       << "cannot write";
    // Every number from 1 to 99 is taken in failed, and the row expects the importer to report the
    // folder full.
    QTest::newRow("full folder") << QStringList{QStringLiteral("LumTest"), QStringLiteral("--into"),
                                                QStringLiteral("failed")}
                                 << "is full";
    QTest::newRow("unknown numbering") << QStringList{QStringLiteral("--numbering"), QStringLiteral("catholic"),
                                                      QStringLiteral("LumTest"), target}
                                       << "--numbering takes protestant, orthodox or auto";
    // An output file and --into together are refused, with the same usage message as giving no
    // module.
    QTest::newRow("output file and --into")
        << QStringList{QStringLiteral("LumTest"), target, QStringLiteral("--into"), QStringLiteral("failed")}
        << "give a module, and an output file or --into DIR";
    QTest::newRow("no module") << QStringList{} << "give a module, and an output file or --into DIR";
}

void TestImport::errors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // A folder that is full, and a plain file standing where a folder should be.
    QDir failed(QDir(work.path()).filePath(QStringLiteral("failed")));
    QVERIFY(failed.removeRecursively());
    QVERIFY(QDir().mkpath(failed.path()));
    // Writes translation.2 to translation.100 (99 files). The rename below turns 100 into 1,
    // leaving 1 to 99.
    for (int number = 2; number <= 100; ++number)
        QVERIFY(writeFile(failed.filePath(QStringLiteral("translation.%1").arg(number)), "x"));
    QVERIFY(writeFile(failed.filePath(QStringLiteral("file")), "x"));
    QVERIFY(QFile::rename(failed.filePath(QStringLiteral("translation.100")),
                          failed.filePath(QStringLiteral("translation.1"))));
    // Hidden entries are included so that a leftover temporary file would also show up in the
    // comparison below.
    const QStringList before = failed.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    QString errorText;
    QCOMPARE(runImport(arguments, &errorText), 2);
    // The message must start with the program's name prefix, not just appear somewhere in stderr.
    QVERIFY2(errorText.startsWith(QStringLiteral("lumaris-import: ")) && errorText.contains(message),
             qPrintable(errorText));
    // Nothing is left behind, not even a temporary file.
    QCOMPARE(failed.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

void TestImport::numbering_followsTheVersification_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QByteArray>("numbering");
    QTest::newRow("NRSVA: Protestant") << QStringLiteral("LumTest") << QByteArray("^numbering=1^");
    QTest::newRow("Synodal: Orthodox") << QStringLiteral("LumSynodal") << QByteArray("^numbering=2^");
}

// No --numbering is passed, so the importer chooses from the module's versification. Matching with
// the carets on both sides pins the whole numbering field, not a prefix of a longer value.
void TestImport::numbering_followsTheVersification()
{
    QFETCH(QString, module);
    QFETCH(QByteArray, numbering);
    const QString path = QDir(work.path()).filePath(module + QStringLiteral(".auto"));
    QCOMPARE(runImport({module, path}), 0);
    const QList<QByteArray> content = lines(path);
    QVERIFY(!content.isEmpty() && content.constFirst().contains(numbering));
}

// Names of modules that may be installed on the system, each with a word expected throughout its
// text.
void TestImport::debianModules_importAsReadableFiles_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("word");
    QTest::newRow("KJV") << QStringLiteral("engKJV2006eb") << QStringLiteral("Jerusalem");
    QTest::newRow("WEB") << QStringLiteral("engWEB2015eb") << QStringLiteral("Jerusalem");
    QTest::newRow("RV 1909") << QStringLiteral("spaRV1909eb") << QStringLiteral("Jerusalem");
}

// Runs against the real SWORD setup, not the test library. The module name must be followed by a
// space in the list so that a longer name sharing its prefix does not count.
void TestImport::debianModules_importAsReadableFiles()
{
    QFETCH(QString, module);
    QFETCH(QString, word);
    QString list;
    QCOMPARE(runImport({QStringLiteral("--list")}, nullptr, true, &list), 0);
    if (!list.contains(module + QLatin1Char(' ')))
        QSKIP("the module is not installed");

    const QString path = QDir(work.path()).filePath(module);
    QCOMPARE(runImport({module, path}, nullptr, true), 0);
    const QList<QByteArray> content = lines(path);
    QCOMPARE(content.size(), CanonTables::LineCount + 1);
    const QList<int> numbers = FixtureWriter::verseNumbers(canon, false);
    // Plain single-line text: no markup, no paragraph marks, no doubled spaces, no
    // words run together where markup was taken out.
    static const QRegularExpression flaw(QStringLiteral("[<>¶\\r\\t]|  | $|\\p{Ll}\\p{Lu}"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    for (int line = 0; line < CanonTables::LineCount; ++line) {
        const QByteArray &text = content.at(line + 1);
        const QByteArray prefix = QByteArray::number(numbers.at(line)) + '.';
        QVERIFY(text == prefix || text.startsWith(prefix + ' '));
        // Each verse line must stay under 4096 bytes.
        QVERIFY(text.size() < 4096);
        if (QString::fromUtf8(text).contains(flaw))
            QFAIL(qPrintable(QStringLiteral("verse line %1 reads \"%2\"").arg(line).arg(QString::fromUtf8(text))));
    }

    // The reader accepts the file and finds text in it.
    TranslationEntry entry;
    // The file must open with protestant numbering, matching the numbers checked above.
    QVERIFY(TranslationCatalogue::openTranslation(path, canon, entry));
    QCOMPARE(entry.orthodox, false);
    // Searches for the word as a part-word match, ignoring case. More than 500 hits shows that the
    // text is readable across the book, not only that the file opens.
    std::optional<SearchRequest> request =
        SearchRequest::parse(word, engine::Mode::Part, engine::Logic::All, engine::Case::Ignored);
    QVERIFY(request);
    request->translation = &entry;
    const SearchResult searched = SearchEngine::search(*request);
    QCOMPARE(searched.status(), SearchResult::Status::Ok);
    QVERIFY2(searched.found() > 500, qPrintable(QString::number(searched.found())));
    // closeAll takes a list, so the single entry is wrapped in one to release it.
    QList<TranslationEntry> opened{entry};
    TranslationCatalogue::closeAll(opened);
}

// TestImport is declared in this .cpp, so the moc output included below supplies its Q_OBJECT
// code.
LUMARIS_TEST_MAIN(QCoreApplication, TestImport)
#include "tst_import.moc"
