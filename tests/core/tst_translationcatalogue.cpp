/*
 * Checks TranslationCatalogue against translation files that FixtureWriter writes into a fresh
 * temporary folder. The tests cover how scans order and filter numbered files, how the header
 * line's caret-separated key=value fields are judged, where each book starts, and how short,
 * padded, overlong, CRLF, special and oversized files are handled. Each test makes its files
 * through writeFile and opens them with openTranslation, open or one of the scan calls. It then
 * reads single verse lines back through readLineAt, which turns a book and a line within that book
 * into an absolute canon line.
 */
#include "common/fixturewriter.h"
#include "common/testmain.h"
#include "core/translationcatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

class TestTranslationCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void scan_keepsFileOrderAcrossGaps();
    void header_data();
    void header();
    void bookStarts_pointAtFirstVerseOfEachBook();
    void scan_findsBookStartsOnItsWorkerAsOpenDoes();
    void shortFiles_data();
    void shortFiles();
    void extraLines_data();
    void extraLines();
    void overlongLine_countsAsOneLine();
    void crlfLines_keepTheirBreaks();
    void missingDirectory_givesEmptyCatalogue();
    void specialFiles_areSkippedUnopened_data();
    void specialFiles_areSkippedUnopened();
    void overlongHeader_isRejectedAtTheLineLimit();
    void hugeFile_isRefusedUnread();
    void endlessLine_endsTheFile_data();
    void endlessLine_endsTheFile();

private:
    QString writeFile(int number, const FixtureShape &shape);
    QByteArray readLineAt(const TranslationEntry &entry, int book, int lineInBook);

    // The writer and the catalogue share these canon tables, so the written files and the expected
    // book starts follow the same line numbering.
    CanonTables canon;
    // init recreates this before every test function and data row. Resetting the pointer deletes
    // the previous folder, so no translation file carries over between tests.
    QScopedPointer<QTemporaryDir> dir;
};

void TestTranslationCatalogue::init()
{
    dir.reset(new QTemporaryDir);
    // The scans find translation.N files in the translations folder below the temporary path, as
    // the expected path in scan_keepsFileOrderAcrossGaps shows, so every test starts with that
    // folder present and empty.
    QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("translations")));
}

QString TestTranslationCatalogue::writeFile(int number, const FixtureShape &shape)
{
    // The file name is translation.<number>, and the number alone decides where a scan places it.
    // A failed write stops the whole run through qFatal.
    const QString path = QStringLiteral("%1/translations/translation.%2").arg(dir->path()).arg(number);
    if (!FixtureWriter::write(path, canon, shape))
        qFatal("cannot write fixture");
    return path;
}

QByteArray TestTranslationCatalogue::readLineAt(const TranslationEntry &entry, int book, int lineInBook)
{
    const int line = canon.firstLineOfBook(book) + lineInBook;
    return TranslationCatalogue::readLines(entry, line, line + 1).constFirst().toUtf8();
}

void TestTranslationCatalogue::scan_keepsFileOrderAcrossGaps()
{
    FixtureShape shape;
    shape.lineCount = 40;
    // The files are written as 99, 3, 1, so neither the writing order nor the gap in numbers
    // decides the result. The entries must come back in ascending number order, each holding its
    // open file until closeAll empties the list.
    for (int number : {99, 3, 1}) {
        shape.name = QStringLiteral("N%1").arg(number);
        writeFile(number, shape);
    }
    QList<TranslationEntry> entries = TranslationCatalogue::scanApplicationDir(dir->path(), canon);
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.at(0).name, QStringLiteral("N1"));
    QCOMPARE(entries.at(1).name, QStringLiteral("N3"));
    QCOMPARE(entries.at(2).name, QStringLiteral("N99"));
    QCOMPARE(entries.at(2).path, dir->path() + QStringLiteral("/translations/translation.99"));
    QVERIFY(entries.at(0).file->isOpen());
    TranslationCatalogue::closeAll(entries);
    QVERIFY(entries.isEmpty());
}

void TestTranslationCatalogue::header_data()
{
    // The header is read by position as five caret-separated fields. The version must be exactly
    // 1, any numbering value other than 1 marks the translation orthodox, and only name,
    // description and info are kept. Four or six fields, or a bad version, reject the file. Info
    // is the last field before the line break, so its expected value keeps that break.
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("orthodox");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("info");
    QTest::newRow("plain") << "v=1^n=1^name=Име^d=Опис^i=Инфо" << true << false << "Име"
                           << "Опис"
                           << "Инфо\n";
    QTest::newRow("four fields") << "v=1^n=1^name=A^d=B" << false << false << ""
                                 << ""
                                 << "";
    QTest::newRow("six fields") << "v=1^n=1^name=A^d=B^i=C^x=D" << false << false << ""
                                << ""
                                << "";
    QTest::newRow("version 2") << "v=2^n=1^name=A^d=B^i=C" << false << false << ""
                               << ""
                               << "";
    QTest::newRow("version text") << "v=one^n=1^name=A^d=B^i=C" << false << false << ""
                                  << ""
                                  << "";
    QTest::newRow("numbering 2") << "v=1^n=2^name=A^d=B^i=C" << true << true << "A"
                                 << "B"
                                 << "C\n";
    QTest::newRow("numbering 0") << "v=1^n=0^name=A^d=B^i=C" << true << true << "A"
                                 << "B"
                                 << "C\n";
    QTest::newRow("numbering text") << "v=1^n=prot^name=A^d=B^i=C" << true << true << "A"
                                    << "B"
                                    << "C\n";
    // Keys are not checked: with every key empty, the values still land by position, and numbering
    // 1 stays not orthodox.
    QTest::newRow("empty keys") << "=1^=1^=A^=B^=C" << true << false << "A"
                                << "B"
                                << "C\n";
    // Only the text before a second equals sign is kept. For the last field this also drops the
    // line break, so info is C with no trailing newline.
    QTest::newRow("second equals sign cuts") << "v=1^n=1^name=A=x^d=B^i=C=y" << true << false << "A"
                                             << "B"
                                             << "C";
    // A field with no equals sign gets an empty value instead of rejecting the header.
    QTest::newRow("field without equals sign is empty") << "v=1^n=1^name^d=B^i=C" << true << false << ""
                                                        << "B"
                                                        << "C\n";
}

void TestTranslationCatalogue::header()
{
    QFETCH(QString, header);
    FixtureShape shape;
    shape.header = header;
    // Three verse lines are enough for the header to be judged.
    shape.lineCount = 3;
    writeFile(1, shape);
    QList<TranslationEntry> entries = TranslationCatalogue::scanApplicationDir(dir->path(), canon);
    QFETCH(bool, accepted);
    QCOMPARE(entries.size(), accepted ? 1 : 0);
    if (accepted) {
        const TranslationEntry &entry = entries.first();
        QFETCH(bool, orthodox);
        QCOMPARE(entry.orthodox, orthodox);
        // The entry's lineChapter must be the canon's chapter table for the same orthodox flag.
        QCOMPARE(entry.lineChapter, canon.chapterTable(orthodox));
        QTEST(entry.name, "name");
        QTEST(entry.description, "description");
        QTEST(entry.info, "info");
    }
    TranslationCatalogue::closeAll(entries);
}

void TestTranslationCatalogue::bookStarts_pointAtFirstVerseOfEachBook()
{
    const QString path = writeFile(1, FixtureShape());
    TranslationEntry entry;
    QVERIFY(TranslationCatalogue::openTranslation(path, canon, entry));
    // The header is the built fixture's first line, line break included, and book 1 must start at
    // the byte right after it.
    const QByteArray header = FixtureWriter::build(canon, FixtureShape()).left(100).split('\n').first() + '\n';
    QCOMPARE(entry.bookStart(1), qint64(header.size()));
    // The checks are spread over the file: the first verse of books 2 and 51 and the last line of
    // book 77, each found through its book start plus a line count.
    QCOMPARE(readLineAt(entry, 2, 0), QByteArray("1. Изход 1:1\n"));
    QCOMPARE(readLineAt(entry, 51, 0), QByteArray("1. Матей 1:1\n"));
    QCOMPARE(readLineAt(entry, 77, 403), QByteArray("21. Откровение 22:21\n"));
}

void TestTranslationCatalogue::scan_findsBookStartsOnItsWorkerAsOpenDoes()
{
    FixtureShape cut;
    cut.lineCount = 1600;
    // The middle file is cut at 1600 lines, so a short file's pass is compared as well as two
    // whole ones.
    const QStringList paths = {writeFile(1, FixtureShape()), writeFile(2, cut), writeFile(3, FixtureShape())};
    QList<TranslationEntry> scanned =
        TranslationCatalogue::scanDirectory(dir->path() + QStringLiteral("/translations"), canon);
    QCOMPARE(scanned.size(), 3);
    // Reading an entry's own file while the passes may still run disturbs nothing
    // of theirs (whether the two overlap is the threads' timing).
    for (const TranslationEntry &entry : std::as_const(scanned)) {
        char head[64];
        QVERIFY(entry.file->readAt(0, head, sizeof head));
    }
    // Each scanned entry must end with the same line table that openTranslation builds on its own
    // for the same path.
    for (qsizetype i = 0; i < scanned.size(); ++i) {
        TranslationEntry alone;
        QVERIFY(TranslationCatalogue::openTranslation(paths.at(i), canon, alone));
        QVERIFY(scanned.at(i).lines() == alone.lines());
    }
    // The third entry's book starts must serve a real read, here the first verse of book 51.
    QCOMPARE(readLineAt(scanned.at(2), 51, 0), QByteArray("1. Матей 1:1\n"));
    // Entries given up at once, with their passes maybe still running, wait for them.
    TranslationCatalogue::scanDirectory(dir->path() + QStringLiteral("/translations"), canon);
    TranslationCatalogue::closeAll(scanned);
}

void TestTranslationCatalogue::extraLines_data()
{
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("splitLine");
    QTest::addColumn<QByteArray>("appended");
    QTest::addColumn<bool>("extra");
    // An extra line is reported only for text past the canon's last verse line. A file that ends
    // early, trailing blank lines of spaces, tabs or CR, and trailing padding bytes do not count.
    QTest::newRow("whole") << int(CanonTables::LineCount) << -1 << QByteArray() << false;
    QTest::newRow("ends early") << 1600 << -1 << QByteArray() << false;
    QTest::newRow("blank lines after the last verse")
        << int(CanonTables::LineCount) << -1 << QByteArray("\n \r\n\t\n") << false;
    QTest::newRow("padding after the last verse")
        << int(CanonTables::LineCount) << -1 << QByteArray("\n\x1A\0\0\f", 6) << false;
    // splitLine 40 breaks that verse after its first four bytes. Every later verse moves down one
    // line, so the last one falls past the canon's end.
    QTest::newRow("a verse broken in two") << int(CanonTables::LineCount) << 40 << QByteArray() << true;
    QTest::newRow("text after the last verse") << int(CanonTables::LineCount) << -1 << QByteArray("още\n") << true;
}

// Lines added to a file shift every verse after them: the pass notices text past
// the canon's last verse line, and only text.
void TestTranslationCatalogue::extraLines()
{
    QFETCH(int, lineCount);
    QFETCH(int, splitLine);
    QFETCH(QByteArray, appended);
    QFETCH(bool, extra);
    FixtureShape shape;
    shape.lineCount = lineCount;
    shape.text = [this, splitLine](int line, int book, int chapter, int verse) {
        const QByteArray text = FixtureWriter::defaultText(canon, book, chapter, verse);
        return line == splitLine ? text.left(4) + '\n' + text.mid(4) : text;
    };
    const QString path = writeFile(1, shape);
    // The tail is appended after the writer has finished, so it follows the last verse without
    // changing any verse line.
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write(appended);
    file.close();
    TranslationEntry entry;
    QVERIFY(TranslationCatalogue::openTranslation(path, canon, entry));
    QCOMPARE(entry.hasExtraLines(), extra);
}

void TestTranslationCatalogue::shortFiles_data()
{
    QTest::addColumn<int>("lineCount");
    // Neither row reaches book 3, so the start of every missing book is the file length.
    QTest::newRow("header only") << 0;
    QTest::newRow("cut inside Exodus") << 1600;
}

void TestTranslationCatalogue::shortFiles()
{
    QFETCH(int, lineCount);
    FixtureShape shape;
    shape.lineCount = lineCount;
    const QString path = writeFile(1, shape);
    TranslationEntry entry;
    QVERIFY(TranslationCatalogue::openTranslation(path, canon, entry));
    const qint64 length = QFileInfo(path).size();
    // Books the file never reaches start at its length, whether near the end of the canon like
    // book 77 or near the start like book 3.
    QCOMPARE(entry.bookStart(77), length);
    QCOMPARE(entry.bookStart(3), length);
    // Only the row cut inside Exodus reaches book 2, whose first verse must then read normally.
    if (lineCount > 1533) {
        QVERIFY(entry.bookStart(2) < length);
        QCOMPARE(readLineAt(entry, 2, 0), QByteArray("1. Изход 1:1\n"));
    }
    // A line of an absent book reads back empty.
    QCOMPARE(readLineAt(entry, 3, 0), QByteArray());
}

void TestTranslationCatalogue::overlongLine_countsAsOneLine()
{
    FixtureShape shape;
    shape.text = [this](int line, int book, int chapter, int verse) {
        QByteArray text = FixtureWriter::defaultText(canon, book, chapter, verse);
        if (line == 5)
            text += QByteArray(40000, 'x');
        return text;
    };
    const QString path = writeFile(1, shape);
    TranslationEntry entry;
    QVERIFY(TranslationCatalogue::openTranslation(path, canon, entry));
    const QByteArray longLine = readLineAt(entry, 1, 5);
    // Reading it yields exactly MaxLineLength bytes with the verse's start kept. The next verse
    // and every later book start stay in place, so the overlong text still counts as one line.
    QCOMPARE(longLine.size(), TranslationCatalogue::MaxLineLength);
    QVERIFY(longLine.startsWith("6. Битие 1:6"));
    QCOMPARE(readLineAt(entry, 1, 6), QByteArray("7. Битие 1:7\n"));
    QCOMPARE(readLineAt(entry, 2, 0), QByteArray("1. Изход 1:1\n"));
    QCOMPARE(readLineAt(entry, 77, 403), QByteArray("21. Откровение 22:21\n"));
}

void TestTranslationCatalogue::crlfLines_keepTheirBreaks()
{
    FixtureShape shape;
    // Every line, the header included, ends with CR LF, and both the info field and a verse keep
    // the CR.
    shape.lineEnd = "\r\n";
    const QString path = writeFile(1, shape);
    TranslationEntry entry;
    QVERIFY(TranslationCatalogue::openTranslation(path, canon, entry));
    QCOMPARE(entry.info, QStringLiteral("Информация\r\n"));
    QCOMPARE(readLineAt(entry, 2, 0), QByteArray("1. Изход 1:1\r\n"));
}

void TestTranslationCatalogue::missingDirectory_givesEmptyCatalogue()
{
    // A missing application folder and an existing but empty translations folder both give an
    // empty list.
    QVERIFY(TranslationCatalogue::scanApplicationDir(dir->path() + QStringLiteral("/nowhere"), canon).isEmpty());
    QVERIFY(TranslationCatalogue::scanDirectory(dir->path() + QStringLiteral("/translations"), canon).isEmpty());
}

// Each sits as translation.2 between two good translations; the scan goes past it
// at once (a FIFO or /dev/zero would block or never end if read) and names it with
// the reason.
void TestTranslationCatalogue::specialFiles_areSkippedUnopened_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << QStringLiteral("fifo") << QStringLiteral("not a regular file");
    QTest::newRow("link to /dev/zero") << QStringLiteral("zero") << QStringLiteral("not a regular file");
    QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("not a regular file");
    QTest::newRow("dangling link") << QStringLiteral("dangling") << QStringLiteral("not a regular file");
    // A regular file of zero bytes gets past the regular-file check and fails at the header, so it
    // is named with the other reason.
    QTest::newRow("not a translation") << QStringLiteral("text") << QStringLiteral("not a translation file");
}

void TestTranslationCatalogue::specialFiles_areSkippedUnopened()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    FixtureShape first;
    first.name = QStringLiteral("A");
    writeFile(1, first);
    FixtureShape third;
    third.name = QStringLiteral("C");
    writeFile(3, third);
    const QString path = dir->filePath(QStringLiteral("translations/translation.2"));
    // Translation 2 is made in the form the row asks for. The last branch creates an empty regular
    // file and extends it to 100 zero bytes.
    if (kind == QLatin1String("fifo"))
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    else if (kind == QLatin1String("zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    else if (kind == QLatin1String("dangling"))
        QVERIFY(QFile::link(dir->filePath(QStringLiteral("nowhere")), path));
    else
        QVERIFY(QFile(path).open(QIODevice::WriteOnly) && QFile(path).resize(100));

    // ignoreMessage fails the test unless this exact warning, with the full path and the reason,
    // is emitted during the scan.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("skipped %1: %2").arg(path, reason)));
    QList<TranslationEntry> entries = TranslationCatalogue::scanApplicationDir(dir->path(), canon);
    // Only the two good translations remain, still in number order, so the scan went on past
    // translation.2.
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).name, QStringLiteral("A"));
    QCOMPARE(entries.at(1).name, QStringLiteral("C"));
    TranslationCatalogue::closeAll(entries);
}

void TestTranslationCatalogue::overlongHeader_isRejectedAtTheLineLimit()
{
    FixtureShape shape;
    // An info value one character over MaxLineLength makes the header line itself too long, and
    // open reports NotTranslation for it.
    shape.info = QString(TranslationCatalogue::MaxLineLength + 1, QLatin1Char('i'));
    const QString path = writeFile(1, shape);
    TranslationEntry entry;
    QCOMPARE(TranslationCatalogue::open(path, canon, entry), TranslationCatalogue::OpenResult::NotTranslation);
}

// Larger than any translation plus the margin: refused by its size, without
// reading, though it begins as a whole translation does.
void TestTranslationCatalogue::hugeFile_isRefusedUnread()
{
    const QString path = writeFile(1, FixtureShape());
    QFile file(path);
    QVERIFY(file.resize(TranslationCatalogue::MaxFileBytes + 1)); // sparse: costs no disk
    TranslationEntry entry;
    QCOMPARE(TranslationCatalogue::open(path, canon, entry), TranslationCatalogue::OpenResult::NotTranslation);
    // Shrinking the file back to exactly MaxFileBytes lets it open, so the size limit is
    // inclusive. resize keeps the written header and verses at the start of the file.
    QVERIFY(file.resize(TranslationCatalogue::MaxFileBytes));
    QCOMPARE(TranslationCatalogue::open(path, canon, entry), TranslationCatalogue::OpenResult::Opened);
}

// A line without end (megabytes of text and no line break) is skipped only up to
// MaxSkippedLineBytes; the file counts as ending there, the lines before it stay.
// The catalogue's pass and the line reader draw that limit at the same byte.
void TestTranslationCatalogue::endlessLine_endsTheFile_data()
{
    QTest::addColumn<qint64>("length"); // of the line, its break included
    QTest::addColumn<bool>("ends");
    // The longest line still taken as one line is MaxLineLength bytes kept plus
    // MaxSkippedLineBytes skipped. One byte more ends the file at that line.
    const qint64 limit = TranslationCatalogue::MaxLineLength + TranslationCatalogue::MaxSkippedLineBytes;
    QTest::newRow("at the limit") << limit << false;
    QTest::newRow("one byte over") << limit + 1 << true;
    QTest::newRow("far over") << limit + 100000 << true;
}

void TestTranslationCatalogue::endlessLine_endsTheFile()
{
    QFETCH(qint64, length);
    QFETCH(bool, ends);
    FixtureShape shape;
    shape.lineCount = 10;
    shape.text = [this, length](int line, int book, int chapter, int verse) {
        if (line == 3)
            return QByteArray(length - 1, 'x');
        return FixtureWriter::defaultText(canon, book, chapter, verse);
    };
    const QString path = writeFile(1, shape);
    TranslationEntry entry;
    QVERIFY(TranslationCatalogue::openTranslation(path, canon, entry));
    // The verse before the long line reads the same in every row.
    QCOMPARE(readLineAt(entry, 1, 2), QByteArray("3. Битие 1:3\n"));
    if (ends) {
        // When the file ends at the long line, book 2 counts as starting before the file's real
        // end, and verse 1:4 reads empty.
        QVERIFY(entry.bookStart(2) < QFileInfo(path).size());
        QCOMPARE(readLineAt(entry, 1, 3), QByteArray());
    } else {
        // At the limit the long line is one line: it reads as MaxLineLength bytes, the verse after
        // it reads normally, and book 2 starts at the file's end.
        QCOMPARE(entry.bookStart(2), QFileInfo(path).size());
        QCOMPARE(readLineAt(entry, 1, 3).size(), TranslationCatalogue::MaxLineLength);
        QCOMPARE(readLineAt(entry, 1, 4), QByteArray("5. Битие 1:5\n"));
    }
}

LUMARIS_TEST_MAIN(QCoreApplication, TestTranslationCatalogue)
#include "tst_translationcatalogue.moc"
