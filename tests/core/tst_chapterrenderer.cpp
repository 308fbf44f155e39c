/*
 * Tests the HTML that ChapterRenderer builds for one chapter across the selected translations.
 * Each test writes fixture files into a fresh temporary application folder, scans them into the
 * catalogue, renders, and then compares the title and the HTML either in full or by the pieces
 * that matter. Cases cover the messages for an empty catalogue and for an empty selection, and a
 * single full table. They also cover Psalms across the two numberings, rows dropped for empty
 * text, invalid positions, a file cut short, a file rewritten after the scan, and a file with a
 * line too many.
 */
#include "common/fixturewriter.h"
#include "common/testmain.h"
#include "core/chapterrenderer.h"

#include <QBitArray>
#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {
// kTable opens every verse table. kGreyOpen opens a cell whose verse is shown in grey with its
// leading spaces.
const QString kTable = QStringLiteral(
    "<table style=\"text-align: left; width: 100%;\" border=\"0\" cellpadding=\"0\" cellspacing=\"3\"><tbody>");
const QString kGreyOpen = QStringLiteral("<td><span style=\"color: rgb(108, 108, 108);\">&nbsp; ");
} // namespace

class TestChapterRenderer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void emptyCatalogue_explainsWhereFilesBelong();
    void nothingSelected_listsTranslations();
    void oneTranslation_genesis1_isExactTable();
    void psalms_data();
    void psalms();
    void emptyLines_dropRows_data();
    void emptyLines_dropRows();
    void invalidPosition_givesHeaderRowsOnly_data();
    void invalidPosition_givesHeaderRowsOnly();
    void shortFile_keepsAnEmptyCell();
    void changedFile_saysSoInsteadOfOtherLines();
    void fileWithAddedLines_isShownUnderAWarning();

private:
    void addTranslation(int number, const FixtureShape &shape);
    QBitArray selection(std::initializer_list<int> indexes) const;

    CanonTables canon;
    QScopedPointer<QTemporaryDir> dir;
    QList<TranslationEntry> translations;
};

void TestChapterRenderer::init()
{
    // Qt Test calls init before each test function and cleanup after it, so every test starts with
    // an empty translations folder and closes the files it scanned.
    dir.reset(new QTemporaryDir);
    QDir(dir->path()).mkdir(QStringLiteral("translations"));
}

void TestChapterRenderer::cleanup()
{
    TranslationCatalogue::closeAll(translations);
}

void TestChapterRenderer::addTranslation(int number, const FixtureShape &shape)
{
    const QString path = QStringLiteral("%1/translations/translation.%2").arg(dir->path()).arg(number);
    QVERIFY(FixtureWriter::write(path, canon, shape));
    // The earlier scan is closed before rescanning, so translations always lists every file
    // written so far in this test, opened once.
    TranslationCatalogue::closeAll(translations);
    translations = TranslationCatalogue::scanApplicationDir(dir->path(), canon);
}

QBitArray TestChapterRenderer::selection(std::initializer_list<int> indexes) const
{
    QBitArray bits(99);
    for (int i : indexes)
        bits.setBit(i);
    return bits;
}

void TestChapterRenderer::emptyCatalogue_explainsWhereFilesBelong()
{
    // The shared data folders are set for this one render, so that the message lists exactly these
    // two after the application folder and the user's folder.
    qputenv("XDG_DATA_DIRS", "/opt/share-a:/opt/share-b");
    QString title;
    QString html;
    // Even with no files, render reports success and fills in the explanation.
    QVERIFY(ChapterRenderer(canon, translations, QStringLiteral("/opt/app"))
                .render(selection({1}), Numbering::Protestant, 3, 1, title, html));
    qunsetenv("XDG_DATA_DIRS");
    QCOMPARE(title, QStringLiteral("<<< >>>"));
    // In test mode writableLocation points inside the temporary home, so this is the folder the
    // message must name.
    const QString user =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/lumaris/translations");
    const QString grey = QStringLiteral("<span style=\"color: rgb(108, 108, 108);\">");
    QVERIFY(html.startsWith(QStringLiteral(
        "<span style=\"color: rgb(223, 0, 0);\"><b>Не са открити файлове с превод на Библията!</b></span><br><br>")));
    // Every folder searched, in lookup order, then how to add a translation and where it goes.
    qsizetype at = 0;
    // at only moves forward, so the folders must appear in this order. Each must start after the
    // previous one, and the first after position 0.
    for (const QString &folder :
         {QStringLiteral("/opt/app/translations"), user, QStringLiteral("/opt/share-a/lumaris/translations"),
          QStringLiteral("/opt/share-b/lumaris/translations")}) {
        const qsizetype next = html.indexOf(grey + QStringLiteral("&nbsp;&nbsp;'%1'</span><br>").arg(folder), at);
        QVERIFY2(next > at, qPrintable(folder));
        at = next;
    }
    QVERIFY(html.indexOf(QStringLiteral("<b>lumaris-import --list</b>"), at) > at);
    QVERIFY(html.contains(QStringLiteral("Преводът се записва в '%1'.").arg(user)));
    QVERIFY(html.endsWith(QStringLiteral("- файловете са повредени или е нарушена тяхната структура.</span>")));
}

void TestChapterRenderer::nothingSelected_listsTranslations()
{
    for (int n : {1, 2, 3}) {
        FixtureShape shape;
        // Two lines are enough because only the header's name and description are listed, and a
        // short file still appears in the list.
        shape.lineCount = 2;
        shape.name = QStringLiteral("Превод %1").arg(n);
        shape.description = QStringLiteral("описание %1").arg(n);
        addTranslation(n, shape);
    }
    QString title;
    QString html;
    // An all-clear selection gives the list of translations in catalogue order and the placeholder
    // title.
    ChapterRenderer(canon, translations, dir->path()).render(QBitArray(99), Numbering::Protestant, 1, 1, title, html);
    QCOMPARE(title, QStringLiteral("<<< >>>"));
    QCOMPARE(html,
             QStringLiteral(
                 "<span style=\"color: rgb(0, 108, 216);\"><b>Няма избран превод на Библията!</b></span><br><br>"
                 "<span style=\"color: rgb(108, 108, 108);\">Изберете превод от менюто на бутон \"Покажи "
                 "превод\".</span><br>"
                 "<span style=\"color: rgb(108, 108, 108);\">От същото меню можете да изберете и номерацията по която "
                 "да се показват стиховете. Коя номерация сте избрали е от значение САМО при едновременно показване на "
                 "протестантски и православен превод и САМО за книгата Псалми глави от 9 до 147. Във всички останали "
                 "случаи правилната номерация се разпознава автоматично и не зависи от вашия избор.<br><br><br>"
                 "<u>Налични са следните преводи:</u><br><br>"
                 "● <b>Превод 1</b> -- описание 1<br>"
                 "● <b>Превод 2</b> -- описание 2<br>"
                 "● <b>Превод 3</b> -- описание 3<br>"
                 "</span>"));
}

void TestChapterRenderer::oneTranslation_genesis1_isExactTable()
{
    FixtureShape shape;
    shape.name = QStringLiteral("Синодален");
    addTranslation(2, shape);
    QString title;
    QString html;
    // Bit 0 is the first catalogue entry, here translation.2, the only file. The title is the full
    // book name and the chapter.
    ChapterRenderer(canon, translations, dir->path()).render(selection({0}), Numbering::Protestant, 1, 1, title, html);
    QCOMPARE(title, QStringLiteral("Битие 1"));
    QString expected = kTable + QStringLiteral("<tr><td><b>Синодален</b></td></tr><tr><td><b>Битие 1</b></td></tr>");
    // Genesis 1 has 31 lines. Each cell keeps the fixture's line break after the verse text.
    for (int v = 1; v <= 31; ++v)
        expected += QStringLiteral("<tr><td>&nbsp; %1. Битие 1:%1\n</td></tr>").arg(v);
    expected += QStringLiteral("</tbody></table>");
    QCOMPARE(html, expected);
}

void TestChapterRenderer::psalms_data()
{
    QTest::addColumn<QStringList>("numberings"); // one per translation, in catalogue order
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<QString>("headerRow");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("firstRowCells");
    QTest::addColumn<QStringList>("lastRowCells");

    const QString n = QStringLiteral("&nbsp; ");
    // With one Orthodox file, the Protestant choice makes no difference: Psalm 9 shows all 38 of
    // its own verses.
    QTest::newRow("one Orthodox translation follows its own numbering")
        << QStringList{"2"} << 1 << 9 << "<td><b>Псалми 9</b></td>" << 38
        << QStringList{"<td>" + n + "1. Псалми 9:1\n</td>"} << QStringList{"<td>" + n + "38. Псалми 9:38\n</td>"};
    // Protestant 10 holds 18 verses, and they match Orthodox 9:21 to 9:38 (after Protestant 9's 20
    // verses), so the Orthodox column follows in grey.
    QTest::newRow("Protestant choice, Psalm 10: Orthodox column grey")
        << QStringList{"1", "2"} << 1 << 10 << "<td><b>Псалми 10</b></td><td><b>Псалми 9</b></td>" << 18
        << QStringList{"<td>" + n + "1. Псалми 10:1\n</td>", kGreyOpen + "21. Псалми 9:21\n</span></td>"}
        << QStringList{"<td>" + n + "18. Псалми 10:18\n</td>", kGreyOpen + "38. Псалми 9:38\n</span></td>"};
    // Under the Orthodox choice, Psalm 9 has 38 rows. The Protestant column runs 9:1 to 9:20, and
    // then Protestant 10:1 to 10:18 in grey, ending with 10:18.
    QTest::newRow("Orthodox choice, Psalm 9: Protestant column grey at the end")
        << QStringList{"1", "2"} << 2 << 9 << "<td><b>Псалми 9</b></td><td><b>Псалми 9</b></td>" << 38
        << QStringList{"<td>" + n + "1. Псалми 9:1\n</td>", "<td>" + n + "1. Псалми 9:1\n</td>"}
        << QStringList{kGreyOpen + "18. Псалми 10:18\n</span></td>", "<td>" + n + "38. Псалми 9:38\n</td>"};
}

void TestChapterRenderer::psalms()
{
    QFETCH(QStringList, numberings);
    QFETCH(int, choice);
    QFETCH(int, chapter);
    QList<int> shown;
    for (int i = 0; i < numberings.size(); ++i) {
        FixtureShape shape;
        shape.numbering = numberings.at(i);
        shape.name = QStringLiteral("T%1").arg(i);
        addTranslation(i + 1, shape);
        shown << i;
    }
    QBitArray bits(99);
    for (int i : shown)
        bits.setBit(i);
    QString title;
    QString html;
    ChapterRenderer(canon, translations, dir->path()).render(bits, Numbering(choice), 22, quint8(chapter), title, html);
    QCOMPARE(title, QStringLiteral("Псалми %1").arg(chapter));

    QFETCH(QString, headerRow);
    QVERIFY2(html.contains(QStringLiteral("</tr><tr>") + headerRow + QStringLiteral("</tr>")),
             qPrintable(html.left(400)));
    // Splitting at "</tr>" gives the table opening with the first header row, then the chapter
    // header row, the verse rows, and finally "</tbody></table>".
    const QStringList rows = html.split(QStringLiteral("</tr>"), Qt::SkipEmptyParts);
    // Two header rows, the verse rows, then the table's end.
    QTEST(int(rows.size() - 3), "rows");
    QFETCH(QStringList, firstRowCells);
    QFETCH(QStringList, lastRowCells);
    // rows.at(2) is the first verse row, right after the two header rows.
    QCOMPARE(rows.at(2), QStringLiteral("<tr>") + firstRowCells.join(QString()));
    QCOMPARE(rows.at(rows.size() - 2), QStringLiteral("<tr>") + lastRowCells.join(QString()));
}

void TestChapterRenderer::emptyLines_dropRows_data()
{
    QTest::addColumn<QByteArray>("firstText");
    QTest::addColumn<bool>("emitted");
    // Two translations, the second line empty ("1." plus a line break: 3 characters).
    // The row stays when both texts together have more than 10 characters.
    QTest::newRow("8 + 3 characters") << QByteArray("1. abcd") << true;
    QTest::newRow("7 + 3 characters") << QByteArray("1. abc") << false;
}

void TestChapterRenderer::emptyLines_dropRows()
{
    QFETCH(QByteArray, firstText);
    FixtureShape first;
    first.lineCount = 40;
    first.text = [&](int line, int book, int chapter, int verse) {
        return line == 0 ? firstText : FixtureWriter::defaultText(canon, book, chapter, verse);
    };
    addTranslation(1, first);
    FixtureShape second;
    second.lineCount = 40;
    second.text = [&](int line, int book, int chapter, int verse) {
        // "1." with no words counts as an empty verse: with the line break it is 3 characters.
        return line == 0 ? QByteArray("1.") : FixtureWriter::defaultText(canon, book, chapter, verse);
    };
    addTranslation(2, second);
    QString title;
    QString html;
    ChapterRenderer(canon, translations, dir->path())
        .render(selection({0, 1}), Numbering::Protestant, 1, 1, title, html);
    QFETCH(bool, emitted);
    // Row 1 appears only when its two texts together pass 10 characters, while row 2 shows in both
    // cases.
    QCOMPARE(html.contains(QString::fromUtf8(firstText)), emitted);
    QVERIFY(html.contains(QStringLiteral("2. Битие 1:2")));

    // A chapter that no translation has gives only the two header rows.
    FixtureShape empty;
    // Every line of book 18 holds only its verse number, so the whole book is empty text, while
    // other books get a short verse.
    empty.text = [](int, int book, int, int verse) {
        return book == 18 ? QByteArray::number(verse) + '.' : QByteArray("1. x");
    };
    addTranslation(3, empty);
    // Bit 2 selects the third file alone. The title row "Товита 1" shows book 18 even though no
    // verse row follows.
    ChapterRenderer(canon, translations, dir->path()).render(selection({2}), Numbering::Protestant, 18, 1, title, html);
    QCOMPARE(html,
             kTable + QStringLiteral("<tr><td><b>Тест</b></td></tr><tr><td><b>Товита 1</b></td></tr></tbody></table>"));
}

void TestChapterRenderer::invalidPosition_givesHeaderRowsOnly_data()
{
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<QString>("chapterCell");
    // An unknown book has no name, so the chapter cell holds only a space and the number.
    QTest::newRow("book 0") << 0 << 1 << "<td><b> 1</b></td>";
    QTest::newRow("book 78") << 78 << 1 << "<td><b> 1</b></td>";
    QTest::newRow("book 255") << 255 << 3 << "<td><b> 3</b></td>";
    // A known book keeps its name in the cell even for a chapter it does not have.
    QTest::newRow("chapter 30 of Ruth") << 8 << 30 << "<td><b>Рут 30</b></td>";
    QTest::newRow("chapter 0 of Revelation") << 77 << 0 << "<td><b>Откровение на Йоан 0</b></td>";
}

void TestChapterRenderer::invalidPosition_givesHeaderRowsOnly()
{
    addTranslation(1, FixtureShape());
    QFETCH(int, book);
    QFETCH(int, chapter);
    QFETCH(QString, chapterCell);
    QString title;
    QString html;
    // render succeeds for a bad position as well; only the table body is empty.
    QVERIFY(ChapterRenderer(canon, translations, dir->path())
                .render(selection({0}), Numbering::Protestant, quint8(book), quint8(chapter), title, html));
    QCOMPARE(html, kTable + QStringLiteral("<tr><td><b>Тест</b></td></tr><tr>") + chapterCell +
                       QStringLiteral("</tr></tbody></table>"));
}

void TestChapterRenderer::shortFile_keepsAnEmptyCell()
{
    FixtureShape full;
    full.name = QStringLiteral("A");
    // The extra words tell this column's text apart from the default text of file B in the same
    // row.
    full.text = [this](int, int book, int chapter, int verse) {
        return FixtureWriter::defaultText(canon, book, chapter, verse) + " в началото Бог";
    };
    addTranslation(1, full);
    FixtureShape cut;
    cut.name = QStringLiteral("B");
    cut.lineCount = 10; // ends after Genesis 1:10
    addTranslation(2, cut);
    QString title;
    QString html;
    ChapterRenderer(canon, translations, dir->path())
        .render(selection({0, 1}), Numbering::Protestant, 1, 1, title, html);
    QVERIFY(html.contains(
        QStringLiteral("<tr><td>&nbsp; 10. Битие 1:10 в началото Бог\n</td><td>&nbsp; 10. Битие 1:10\n</td></tr>")));
    // The second file has ended: its cell stays, empty, so the columns keep their places.
    QVERIFY(html.contains(QStringLiteral("<tr><td>&nbsp; 11. Битие 1:11 в началото Бог\n</td><td></td></tr>")));
    // A place past the end of the shorter file (a bookmark in Revelation): header rows only.
    ChapterRenderer(canon, translations, dir->path())
        .render(selection({1}), Numbering::Protestant, 77, 22, title, html);
    // The title comes from the canon names, even though file B has no Revelation lines.
    QCOMPARE(title, QStringLiteral("%1 22").arg(canon.bookNames[76]));
    // No &nbsp; means that no verse cell was written.
    QVERIFY(!html.contains(QStringLiteral("&nbsp;")));
    ChapterRenderer(canon, translations, dir->path())
        .render(selection({0, 1}), Numbering::Protestant, 77, 22, title, html);
    // With both files selected, B's cell at the end of each row stays empty.
    QVERIFY(html.contains(QStringLiteral("<td></td></tr>")));
}

// An import rewrote the file in place, shorter, while the reader had it open.
void TestChapterRenderer::changedFile_saysSoInsteadOfOtherLines()
{
    addTranslation(1, FixtureShape());
    FixtureShape second;
    second.name = QStringLiteral("B");
    addTranslation(2, second);
    FixtureShape shorter;
    shorter.lineCount = 500;
    shorter.text = [](int, int, int, int) { return QByteArray("чужд ред"); };
    // The first file is rewritten with 500 foreign lines after the scan, while the catalogue still
    // holds the entry made from the full file.
    QVERIFY(FixtureWriter::write(translations.at(0).path, canon, shorter));

    QString title;
    QString html;
    QVERIFY(ChapterRenderer(canon, translations, dir->path())
                .render(selection({0, 1}), Numbering::Protestant, 2, 3, title, html));
    QVERIFY(html.contains(QStringLiteral("Файлът на този превод е променен")));
    QVERIFY(!html.contains(QStringLiteral("чужд ред")));
    // The unchanged translation beside it still shows its verses.
    QVERIFY(html.contains(QStringLiteral("<td></td><td>&nbsp; 1. Изход 3:1\n</td>")));
}

// A verse broken in two by a stray line break: every later verse of the file is one
// line off, so its column warns; the whole file beside it does not.
void TestChapterRenderer::fileWithAddedLines_isShownUnderAWarning()
{
    FixtureShape broken;
    broken.text = [this](int line, int book, int chapter, int verse) {
        const QByteArray text = FixtureWriter::defaultText(canon, book, chapter, verse);
        return line == 3 ? text + "\nчужд ред" : text;
    };
    addTranslation(1, broken);
    FixtureShape whole;
    whole.name = QStringLiteral("B");
    addTranslation(2, whole);

    QString title;
    QString html;
    QVERIFY(ChapterRenderer(canon, translations, dir->path())
                .render(selection({0, 1}), Numbering::Protestant, 2, 3, title, html));
    // The warning takes a row of its own in the broken file's column, with an empty cell beside it
    // for the whole file.
    QVERIFY(html.contains(QStringLiteral("<tr><td><span style=\"color: rgb(223, 0, 0);\">&nbsp; Файлът на този превод "
                                         "има повече редове")));
    QVERIFY(html.contains(QStringLiteral("може да е повреден и стиховете в него да не са на мястото си.</span></td>"
                                         "<td></td></tr>")));
    // Shown all the same, one line off: the broken file's book starts a line early.
    QVERIFY(html.contains(QStringLiteral("<tr><td>&nbsp; 25. Изход 2:25\n</td><td>&nbsp; 1. Изход 3:1\n</td></tr>")));

    // html is cleared so that the check below sees only what this render writes: file B alone gets
    // no warning.
    html.clear();
    QVERIFY(ChapterRenderer(canon, translations, dir->path())
                .render(selection({1}), Numbering::Protestant, 2, 3, title, html));
    QVERIFY(!html.contains(QStringLiteral("повече редове")));
}

LUMARIS_TEST_MAIN(QCoreApplication, TestChapterRenderer)
#include "tst_chapterrenderer.moc"
