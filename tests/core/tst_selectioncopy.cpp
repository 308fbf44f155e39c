/*
 * Tests SelectionCopy::copy and the ChapterPage layout against fixture translations written into a
 * temporary application directory. The fixtures are scanned with TranslationCatalogue and a
 * chapter is rendered through ChapterRenderer. Each fixture verse spells out its own verse number,
 * translation name, book short name and chapter:verse, so the copied text shows which column and
 * which numbering every verse came from. init gives each data row a fresh directory and cleanup
 * closes the translations it opened. addTranslations must run before a renderer is built, because
 * the renderer is given the scanned list.
 */
#include "common/fixturewriter.h"
#include "common/testmain.h"
#include "core/selectioncopy.h"

#include <QBitArray>
#include <QDir>
#include <QTemporaryDir>

// Copy with reference reads the chapter table back: the verses of the selected
// column(s), each under its own translation's name and numbering.
class TestSelectionCopy : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void copiesTheSelectedColumns_data();
    void copiesTheSelectedColumns();
    void pageLayoutMatchesTheDrawnTable_data();
    void pageLayoutMatchesTheDrawnTable();

private:
    // Translations named `names`, numbered as `numberings` ("1" Protestant, "2"
    // Orthodox); every line reads "16. WEB Йоан 3:16" in the file's own numbering.
    void addTranslations(const QStringList &names, const QStringList &numberings);
    // A 99-bit mask with bit i set for each scanned translation i, so every column is drawn.
    QBitArray allShown() const;

    // Shared by fixture writing, scanning, rendering and copying; bookShortNames supplies the book
    // name written into each verse.
    CanonTables canon;
    // Recreated in init, so every data row starts with an empty translations folder.
    QScopedPointer<QTemporaryDir> dir;
    // Filled by addTranslations and closed in cleanup.
    QList<TranslationEntry> translations;
};

void TestSelectionCopy::init()
{
    dir.reset(new QTemporaryDir);
    QDir(dir->path()).mkdir(QStringLiteral("translations"));
}

void TestSelectionCopy::cleanup()
{
    TranslationCatalogue::closeAll(translations);
}

void TestSelectionCopy::addTranslations(const QStringList &names, const QStringList &numberings)
{
    for (int i = 0; i < names.size(); ++i) {
        FixtureShape shape;
        shape.name = names.at(i);
        shape.numbering = numberings.at(i);
        // The name is converted to UTF-8 once and captured by value, so the lambda does not read
        // the names list later.
        const QByteArray name = names.at(i).toUtf8();
        // The first argument is ignored. For book 54, chapter 3, verse 16 and name WEB this
        // returns "16. WEB Йоан 3:16", as the data rows expect.
        shape.text = [this, name](int, int book, int chapter, int verse) {
            return QByteArray::number(verse) + ". " + name + ' ' + canon.bookShortNames[book - 1].toUtf8() + ' ' +
                   QByteArray::number(chapter) + ':' + QByteArray::number(verse);
        };
        // Files are named translation.1, translation.2 and so on, in the order of names.
        QVERIFY(FixtureWriter::write(QStringLiteral("%1/translations/translation.%2").arg(dir->path()).arg(i + 1),
                                     canon, shape));
    }
    // Comparing the count catches a fixture the scan skipped, which would shift every column index
    // after it.
    translations = TranslationCatalogue::scanApplicationDir(dir->path(), canon);
    QCOMPARE(translations.size(), names.size());
}

QBitArray TestSelectionCopy::allShown() const
{
    QBitArray bits(99);
    for (int i = 0; i < translations.size(); ++i)
        bits.setBit(i);
    return bits;
}

void TestSelectionCopy::copiesTheSelectedColumns_data()
{
    QTest::addColumn<QStringList>("numberings"); // of WEB and the second translation
    QTest::addColumn<int>("choice");             // the window's numbering
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("firstRow"); // verse rows, 1-based; 0 is the chapter heading
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<int>("firstColumn");
    QTest::addColumn<int>("lastColumn");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("reference");

    // protestant makes both translations Protestant; mixed makes WEB Protestant and KJV Orthodox.
    const QStringList protestant = {"1", "1"};
    const QStringList mixed = {"1", "2"};
    const int prot = int(Numbering::Protestant);
    const int orth = int(Numbering::Orthodox);
    // The selected verses are joined by spaces and followed by one reference in parentheses with
    // the translation name; the bare reference is returned separately.
    QTest::newRow("first column") << protestant << prot << 54 << 3 << 16 << 17 << 0 << 0
                                  << "16. WEB Йоан 3:16 17. WEB Йоан 3:17 (Йоан 3:16–17, WEB)"
                                  << "Йоан 3:16–17";
    QTest::newRow("second column") << protestant << prot << 54 << 3 << 16 << 17 << 1 << 1
                                   << "16. KJV Йоан 3:16 17. KJV Йоан 3:17 (Йоан 3:16–17, KJV)"
                                   << "Йоан 3:16–17";
    // Two selected columns give one line per column, joined by a newline, each with its own
    // reference.
    QTest::newRow("both columns, each under its name")
        << protestant << prot << 54 << 3 << 16 << 16 << 0 << 1
        << "16. WEB Йоан 3:16 (Йоан 3:16, WEB)\n16. KJV Йоан 3:16 (Йоан 3:16, KJV)"
        << "Йоан 3:16";
    // Row 0 is the heading, so rows 0 to 1 copy verse 1 only.
    QTest::newRow("heading row selected too: from the first verse")
        << protestant << prot << 54 << 3 << 0 << 1 << 1 << 1 << "1. KJV Йоан 3:1 (Йоан 3:1, KJV)"
        << "Йоан 3:1";
    // Two Protestant translations show the Protestant Psalm 22 whatever the window's choice.
    QTest::newRow("Orthodox choice, Protestant page") << protestant << orth << 22 << 22 << 1 << 2 << 1 << 1
                                                      << "1. KJV Псалми 22:1 2. KJV Псалми 22:2 (Псалми 22:1–2, KJV)"
                                                      << "Псалми 22:1–2";
    // With mixed numberings and the Orthodox choice, the Protestant column shows its verses in its
    // own numbering (23:1–2). The text adds the window's numbering in parentheses, while the bare
    // reference keeps the column's own numbering.
    QTest::newRow("Orthodox numbering, Protestant column")
        << mixed << orth << 22 << 22 << 1 << 2 << 0 << 0
        << "1. WEB Псалми 23:1 2. WEB Псалми 23:2 (Псалми 23:1–2 (22:1–2 по православната номерация), WEB)"
        << "Псалми 23:1–2";
    // A column whose numbering matches the choice gets no second reference.
    QTest::newRow("Orthodox numbering, Orthodox column")
        << mixed << orth << 22 << 22 << 1 << 2 << 1 << 1 << "1. KJV Псалми 22:1 2. KJV Псалми 22:2 (Псалми 22:1–2, KJV)"
        << "Псалми 22:1–2";
    // The reverse case: on Protestant Psalm 10 the Orthodox column holds 9:21–22, and its text
    // adds the Protestant 10:1–2.
    QTest::newRow("Protestant numbering, Orthodox column")
        << mixed << prot << 22 << 10 << 1 << 2 << 1 << 1
        << "21. KJV Псалми 9:21 22. KJV Псалми 9:22 (Псалми 9:21–22 (10:1–2 по протестантската номерация), KJV)"
        << "Псалми 9:21–22";
    // The Orthodox Psalm 9 holds the Protestant Psalms 9 (20 verses) and 10.
    QTest::newRow("across a chapter's end")
        << mixed << orth << 22 << 9 << 20 << 21 << 0 << 0
        << "20. WEB Псалми 9:20 1. WEB Псалми 10:1 (Псалми 9:20–10:1 (9:20–21 по православната номерация), WEB)"
        << "Псалми 9:20–10:1";
    // With only the heading selected both strings are empty, even across two columns.
    QTest::newRow("only the heading row: nothing") << protestant << prot << 54 << 3 << 0 << 0 << 0 << 1 << ""
                                                   << "";
}

void TestSelectionCopy::copiesTheSelectedColumns()
{
    QFETCH(QStringList, numberings);
    QFETCH(int, choice);
    QFETCH(int, book);
    QFETCH(int, chapter);
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);
    QFETCH(int, firstColumn);
    QFETCH(int, lastColumn);
    addTranslations({"WEB", "KJV"}, numberings);
    // Every translation is shown; after this only the ChapterPage is handed to copy.
    const ChapterPage page = ChapterRenderer(canon, translations, dir->path())
                                 .page(allShown(), Numbering(choice), quint8(book), quint8(chapter));
    // The heading row is the last header row.
    const int offset = page.headerRows - 1;
    // TableCells counts rows from the top of the table, so the data's verse rows are shifted by
    // the header rows above the heading. With headerRows 2, offset is 1 and verse row 16 becomes
    // table row 17.
    const TableCells cells{firstRow + offset, lastRow + offset, firstColumn, lastColumn};
    const CopiedVerses copied = SelectionCopy::copy(canon, page, cells, true);
    QTEST(copied.text, "copied");
    QTEST(copied.reference, "reference");
}

void TestSelectionCopy::pageLayoutMatchesTheDrawnTable_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("chapter");
    // Both rows draw the Psalms page where one numbering's chapter spans parts of two chapters in
    // the other.
    QTest::newRow("Orthodox Psalm 9") << int(Numbering::Orthodox) << 9;
    QTest::newRow("Protestant Psalm 10") << int(Numbering::Protestant) << 10;
}

void TestSelectionCopy::pageLayoutMatchesTheDrawnTable()
{
    QFETCH(int, choice);
    QFETCH(int, chapter);
    addTranslations({"WEB", "KJV"}, {"1", "2"});
    QString title;
    QString html;
    ChapterPage page;
    ChapterRenderer(canon, translations, dir->path())
        .render(allShown(), Numbering(choice), 22, quint8(chapter), title, html, &page);
    QCOMPARE(page.columns.size(), 2);
    QCOMPARE(page.numbering, Numbering(choice));
    // Every drawn row is a header or a verse row of the layout, with the cells drawn.
    QCOMPARE(html.count(QStringLiteral("</tr>")), page.headerRows + page.rowLines.size());
    // Each layout cell must appear in the HTML, so a copied row holds what the reader saw.
    for (qsizetype row = 0; row < page.rowLines.size(); ++row) {
        for (const QString &cell : page.cells.at(row))
            QVERIFY2(html.contains(cell), qPrintable(cell));
    }
}

LUMARIS_TEST_MAIN(QCoreApplication, TestSelectionCopy)
#include "tst_selectioncopy.moc"
