/*
 * Tests the output side of a main window: marking find matches on the page, the status message
 * about them, saving and exporting the shown page, printing and print preview, and the help, about
 * and translations information pages. Each test builds its own window, either through FindSession,
 * which writes a one-translation fixture with known Genesis 1 verses, or through WindowSession.
 * init installs hooks that record message boxes and file requests instead of showing them, and
 * answers each file request with answerFileName. Assertions read the text view's document: find
 * marks are recognised as white-on-black layout format ranges, and highlighter rules are counted
 * through ruleList. PDF output is read back as text with the external pdftotext tool, and cleanup
 * clears all three dialog hooks.
 */
#include "common/testmain.h"
#include "common/windowsession.h"
#include "core/readeroptions.h"
#include "display/dialogs.h"
#include "display/finddialog.h"
#include "display/highlighter.h"
#include "display/textview.h"
#include "window/outputcontroller.h"
#include "window/printpreview.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextLayout>

namespace {
// Genesis 1 of the find fixture, verse by verse; every other verse keeps the fixture's default text.
const QStringList Genesis1{
    QStringLiteral("1. В началото Бог сътвори небето и земята."),
    QStringLiteral("2. И рече бог: нека бъде светлина (вж. 5:3.) и стана."),
    QStringLiteral("3. ГОСПОД БОГ е светлина, а не 5:31 или 5:3x."),
};

// A model over one translation whose Genesis 1 begins with the verses above.
class FindSession
{
public:
    FindSession()
    {
        // The translations subfolder and translation.1 are created before MainObject is
        // constructed over the same directory path.
        QDir(dir.path()).mkdir(QStringLiteral("translations"));
        CanonTables canon;
        FixtureShape shape;
        // The first argument is ignored. For book 1, chapter 1, verses 1 to 3, the 1-based verse
        // picks Genesis1 at verse - 1, so verse 2 returns the line with "(вж. 5:3.)". Verse 4 and
        // every other book or chapter fall back to the fixture's default text.
        shape.text = [&canon](int, int book, int chapter, int verse) {
            if (book == 1 && chapter == 1 && verse <= Genesis1.size())
                return Genesis1.at(verse - 1).toUtf8();
            return FixtureWriter::defaultText(canon, book, chapter, verse);
        };
        FixtureWriter::write(dir.filePath(QStringLiteral("translations/translation.1")), canon, shape);
        model = new MainObject(settings, dir.path());
        window = new MainWindow(model);
        // The window is counted with the model, and then the first translation action is
        // triggered, so the window shows the fixture translation before any test runs.
        model->incrementWindowCount();
        window->translationActs().at(0)->trigger();
    }
    // The last window takes the model along.
    ~FindSession() { delete window.data(); }
    // Copying is disabled because each session owns its temporary directory and its window; the
    // destructor deletes that window.
    FindSession(const FindSession &) = delete;
    FindSession &operator=(const FindSession &) = delete;

    // Declared first, so it is destroyed last: the destructor body deletes the window first, and
    // only after that are settings and the directory torn down.
    QTemporaryDir dir;
    SettingsStore settings{SettingsStore::readerPath()};
    MainObject *model = nullptr;
    // A QPointer, so the destructor's delete gets null rather than a dangling address if the
    // window is already gone.
    QPointer<MainWindow> window;
};

// A range counts as a find mark only if it has all three: a solid black background, black as its
// colour, and a white foreground. A black background with any other foreground is not counted.
bool isFindFormat(const QTextCharFormat &format)
{
    return format.background().style() == Qt::SolidPattern && format.background().color() == QColor(0, 0, 0) &&
           format.foreground().color() == QColor(255, 255, 255);
}

// The stretches of the page drawn white on black.
QStringList findMarks(const QTextDocument *document)
{
    QStringList marks;
    // Walks every block and takes the block text covered by each of its layout format ranges.
    // Marks come back in document order, one entry per range, so a word matched in two verses
    // appears twice.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            if (isFindFormat(range.format))
                marks << block.text().mid(range.start, range.length);
        }
    }
    return marks;
}

// Counts every layout format range of any kind, so a non-zero result only means that some
// highlighting was applied.
int highlightRanges(const QTextDocument *document)
{
    int count = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        count += block.layout()->formats().size();
    return count;
}

// Only rules flagged isFindMark are counted. The tests expect exactly one after a find and none
// after a chapter change.
int findRules(MainWindow *window)
{
    int count = 0;
    for (const HighlightRule &rule : window->textView()->highlighter->ruleList())
        count += rule.isFindMark ? 1 : 0;
    return count;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // An unreadable or missing file gives an empty array, so a missing export fails the later
    // contains or compare check instead of stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString pdfText(const QString &path)
{
    QProcess process;
    // pdftotext writes to standard output when given "-" as its output name. If the tool is
    // missing, findExecutable returns an empty path and the result is an empty string.
    process.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {path, QStringLiteral("-")});
    process.waitForFinished();
    // simplified() collapses the PDF's line breaks and repeated spaces, so a phrase wrapped across
    // lines can still be found with contains().
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

FindDialog *openFindDialog(MainWindow *window)
{
    // The existing FindDialog children are recorded first. This way a dialog from an earlier
    // opening that has not yet been deleted is not taken for the new one. nullptr means the action
    // did not trigger or no new dialog appeared.
    const QList<FindDialog *> before = window->findChildren<FindDialog *>();
    if (!WindowSession::trigger(window, "findAct"))
        return nullptr;
    for (FindDialog *dialog : window->findChildren<FindDialog *>()) {
        if (!before.contains(dialog))
            return dialog;
    }
    return nullptr;
}
} // namespace

class TestMainWindowOutput : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void find_marksEveryMatchWhiteOnBlack_data();
    void find_marksEveryMatchWhiteOnBlack();
    void find_saysHowManyOrNone_data();
    void find_saysHowManyOrNone();
    void find_secondReplacesFirstAndChapterChangeRemovesIt();
    void find_isDrawnOverSearchAndReferenceMarks();
    void findDialog_reopensWithTheLastStringSelected();
    void export_savesTheShownChapter_data();
    void export_savesTheShownChapter();
    void export_cancelledWritesNothing();
    void export_savesAnInformationOrResultsPage();
    void print_offersTheSelectionOnlyWhenThereIsOne();
    void printPreview_opensModalOnACopy();
    void infoPages_haveNoHighlightFormatting_data();
    void infoPages_haveNoHighlightFormatting();
    void translationsPage_listsTheCatalogueInOrder();
    void translationsPage_withoutTranslationsLeavesTheView();
    void showTranslation_returnsToTheChapterAtTheSameVerse();

private:
    // Every message the window asked to show, recorded by the hook set in init; most tests require
    // it to stay empty.
    QList<Dialogs::Message> messages;
    QList<Dialogs::FileRequest> fileRequests;
    // What the file hook returns for each request. init leaves it empty, and the cancel test
    // relies on that empty answer writing nothing.
    QString answerFileName;
};

void TestMainWindowOutput::init()
{
    // Clears the application's stored settings, so state saved by an earlier test does not shape
    // this one's window.
    QSettings(QStringLiteral("velmora"), QStringLiteral("Lumaris")).clear();
    messages.clear();
    fileRequests.clear();
    answerFileName.clear();
    // Each message is recorded and answered with Ok at once, so no modal box can block the test.
    Dialogs::setMessageHook([this](const Dialogs::Message &m) {
        messages.append(m);
        return QMessageBox::Ok;
    });
    Dialogs::setFileHook([this](const Dialogs::FileRequest &request) {
        fileRequests.append(request);
        return answerFileName;
    });
}

void TestMainWindowOutput::cleanup()
{
    Dialogs::setMessageHook({});
    Dialogs::setFileHook({});
    // The print hook set in the print test captures that test's locals by reference. Clearing it
    // here keeps the next test from calling into destroyed variables.
    Dialogs::setPrintHook({});
}

void TestMainWindowOutput::find_marksEveryMatchWhiteOnBlack_data()
{
    QTest::addColumn<QString>("findString");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QStringList>("marks");

    // Case-insensitive "бог" matches one spelling in each of the three fixture verses, in verse
    // order.
    QTest::newRow("case off: every spelling") << "бог" << false << QStringList{"Бог", "бог", "БОГ"};
    QTest::newRow("case on: only the same letters") << "Бог" << true << QStringList{"Бог"};
    // The full stop and colon must be literal: the search matches "5:3." in verse 2 but neither
    // "5:31" nor "5:3x" in verse 3.
    QTest::newRow("full stop and colon literal") << "5:3." << false << QStringList{"5:3."};
    QTest::newRow("parenthesis literal") << "(вж." << false << QStringList{"(вж."};
    // The bar still works as alternation: "земята" matches once in verse 1, and "светлина" matches
    // once in each of verses 2 and 3.
    QTest::newRow("bar keeps its alternation")
        << "земята|светлина" << false << QStringList{"земята", "светлина", "светлина"};
    // These zero-length matches yield no visible range, yet the test still expects one find rule
    // and the string remembered.
    QTest::newRow("caret matches an empty stretch") << "^" << false << QStringList{};
    QTest::newRow("dollar matches an empty stretch") << "$" << false << QStringList{};
    // An invalid pattern marks nothing, but the string is still stored as the last find and one
    // find rule is still expected.
    QTest::newRow("trailing backslash is not valid") << "бог\\" << false << QStringList{};
}

void TestMainWindowOutput::find_marksEveryMatchWhiteOnBlack()
{
    QFETCH(QString, findString);
    QFETCH(bool, caseSensitive);
    QFETCH(QStringList, marks);

    FindSession session;
    MainWindow *window = session.window;
    const QString textBefore = window->textView()->toPlainText();
    const int cursorBefore = window->textView()->textCursor().position();

    // Calls the find slot directly, without the dialog, with the case flag mapped to
    // Qt::CaseSensitivity.
    window->output()->SlotFindGo(findString, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    QCOMPARE(findMarks(window->textView()->document()), marks);
    QCOMPARE(window->output()->lastFindString(), findString);
    // Exactly one find rule must exist, whatever the pattern matched.
    QCOMPARE(findRules(window), 1);
    // Nothing moves and nothing is changed.
    QCOMPARE(window->textView()->textCursor().position(), cursorBefore);
    QCOMPARE(window->textView()->toPlainText(), textBefore);
}

void TestMainWindowOutput::find_saysHowManyOrNone_data()
{
    QTest::addColumn<QString>("findString");
    QTest::addColumn<QString>("message");
    QTest::newRow("found") << "бог"
                           << "Намерени на тази страница: 3";
    QTest::newRow("not found") << "ковчег"
                               << "„ковчег“ не се среща на тази страница.";
}

void TestMainWindowOutput::find_saysHowManyOrNone()
{
    QFETCH(QString, findString);
    QFETCH(QString, message);
    FindSession session;
    MainWindow *window = session.window;
    window->output()->SlotFindGo(findString, Qt::CaseInsensitive);
    QCOMPARE(window->statusBar()->currentMessage(), message);
}

void TestMainWindowOutput::find_secondReplacesFirstAndChapterChangeRemovesIt()
{
    FindSession session;
    MainWindow *window = session.window;
    window->output()->SlotFindGo(QStringLiteral("бог"), Qt::CaseInsensitive);
    // A second find replaces the first rather than adding to it. The case-sensitive "земята"
    // leaves one mark, and the rule count stays at 1.
    window->output()->SlotFindGo(QStringLiteral("земята"), Qt::CaseSensitive);
    QCOMPARE(findMarks(window->textView()->document()), QStringList{QStringLiteral("земята")});
    QCOMPARE(findRules(window), 1);

    // Moving to the next chapter drops the find rule. Going back again does not bring the marks
    // back.
    QVERIFY(WindowSession::trigger(window, "nextChapterAct"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Битие 2 - Lumaris"));
    QCOMPARE(findRules(window), 0);
    QVERIFY(findMarks(window->textView()->document()).isEmpty());
    QVERIFY(WindowSession::trigger(window, "previousChapterAct"));
    QVERIFY(findMarks(window->textView()->document()).isEmpty());
}

// The find mark is the last rule, so on a results page it wins over the pattern and reference marks.
void TestMainWindowOutput::find_isDrawnOverSearchAndReferenceMarks()
{
    FindSession session;
    MainWindow *window = session.window;
    window->textView()->setPageKind(PageKind::Results);
    window->textView()->resetPage();
    window->textView()->setPlainText(QStringLiteral("Йоан 3:16. Защото Бог толкова възлюби света"));
    // A search-pattern rule for "Бог" is added before the find, and the find string spans the
    // reference and that word. A single white-on-black stretch covering all of it shows that the
    // find format wins over both.
    window->textView()->highlighter->addSearchPatterns({QStringLiteral("Бог")}, Qt::CaseInsensitive);
    window->output()->SlotFindGo(QStringLiteral("Йоан 3:16. Защото Бог"), Qt::CaseSensitive);
    QCOMPARE(findMarks(window->textView()->document()), QStringList{QStringLiteral("Йоан 3:16. Защото Бог")});
}

void TestMainWindowOutput::findDialog_reopensWithTheLastStringSelected()
{
    FindSession session;
    MainWindow *window = session.window;
    window->show();
    // The window must be exposed before the dialog is opened and its button clicked.
    QVERIFY(QTest::qWaitForWindowExposed(window));

    QPointer<FindDialog> dialog = openFindDialog(window);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->findEdit->text(), QString());
    // QTest types only Latin-1 keys; Cyrillic goes in as the field's text.
    dialog->findEdit->setText(QStringLiteral("светлина"));
    // With case on, only the lowercase form in verses 2 and 3 matches, giving two marks.
    dialog->caseCheck->setChecked(true);
    QTest::mouseClick(dialog->findButton, Qt::LeftButton);
    QCOMPARE(window->output()->lastFindString(), QStringLiteral("светлина"));
    QCOMPARE(findMarks(window->textView()->document()),
             (QStringList{QStringLiteral("светлина"), QStringLiteral("светлина")}));
    // The dialog goes away after a find. QTRY waits for the event loop to delete it, which nulls
    // the QPointer.
    QTRY_VERIFY(dialog.isNull());

    dialog = openFindDialog(window);
    QVERIFY(dialog);
    // On reopening, the last string is prefilled and fully selected so that typing replaces it.
    // The case box is not remembered.
    QCOMPARE(dialog->findEdit->text(), QStringLiteral("светлина"));
    QCOMPARE(dialog->findEdit->selectedText(), QStringLiteral("светлина"));
    QVERIFY(!dialog->caseCheck->isChecked());

    // An empty search changes nothing.
    dialog->findEdit->clear();
    // An empty search still closes the dialog, but it keeps the last string and both existing
    // marks.
    QTest::mouseClick(dialog->findButton, Qt::LeftButton);
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(window->output()->lastFindString(), QStringLiteral("светлина"));
    QCOMPARE(findMarks(window->textView()->document()).size(), 2);
}

void TestMainWindowOutput::export_savesTheShownChapter_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("caption");

    // A bare name gets the action's extension added. Names that already have an extension are
    // saved as typed; the PDF export is tested only with a bare name.
    QTest::newRow("text") << "saveAsAct"
                          << "chapter"
                          << "chapter.txt"
                          << "Save As";
    QTest::newRow("html") << "exportHtmlAct"
                          << "chapter"
                          << "chapter.html"
                          << "Export HTML";
    QTest::newRow("pdf") << "exportPdfAct"
                         << "chapter"
                         << "chapter.pdf"
                         << "Export PDF";
    QTest::newRow("text as typed") << "saveAsAct"
                                   << "chapter.doc"
                                   << "chapter.doc"
                                   << "Save As";
    QTest::newRow("html as typed") << "exportHtmlAct"
                                   << "chapter.doc"
                                   << "chapter.doc"
                                   << "Export HTML";
}

void TestMainWindowOutput::export_savesTheShownChapter()
{
    QFETCH(QString, action);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(QString, caption);

    const bool pdf = action == QLatin1String("exportPdfAct");
    // Only the PDF row needs pdftotext; the other rows run without it.
    if (pdf && QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    FindSession session;
    MainWindow *window = session.window;
    QTemporaryDir out;
    answerFileName = out.filePath(typed);
    QVERIFY(WindowSession::trigger(window, action.toLatin1().constData()));

    // Exactly one file request, parented to the window and captioned per action. No message is
    // shown, and the chosen file is the only one written.
    QCOMPARE(fileRequests.size(), 1);
    QCOMPARE(fileRequests.first().parent, window);
    QCOMPARE(fileRequests.first().caption, caption);
    QVERIFY(messages.isEmpty());
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{saved});

    const QString path = out.filePath(saved);
    // PDF output is read back through pdftotext; text and HTML files are read as raw UTF-8.
    const QString text = pdf ? pdfText(path) : QString::fromUtf8(readAll(path));
    QVERIFY2(text.contains(QStringLiteral("В началото Бог сътвори небето и земята.")), qPrintable(text.left(500)));
    if (action == QLatin1String("exportHtmlAct")) {
        QVERIFY(text.contains(QStringLiteral("content=\"text/html;charset=UTF-8\"")));
        QVERIFY(!text.contains(QStringLiteral("content=\"1\"")));
    }
}

void TestMainWindowOutput::export_cancelledWritesNothing()
{
    FindSession session;
    const QString htmlBefore = session.window->textView()->toHtml();
    // With answerFileName left empty, all three actions ask once each and then write nothing, show
    // nothing, and leave the page unchanged.
    for (const char *action : {"saveAsAct", "exportHtmlAct", "exportPdfAct"})
        QVERIFY(WindowSession::trigger(session.window, action));
    QCOMPARE(fileRequests.size(), 3);
    QVERIFY(messages.isEmpty());
    QCOMPARE(session.window->textView()->toHtml(), htmlBefore);
}

void TestMainWindowOutput::export_savesAnInformationOrResultsPage()
{
    WindowSession session(1);
    MainWindow *window = session.open();
    // The export takes the shown information page, not the chapter behind it, so no chapter
    // reference may appear.
    QVERIFY(WindowSession::trigger(window, "aboutAct"));
    QTemporaryDir out;
    answerFileName = out.filePath(QStringLiteral("about"));
    QVERIFY(WindowSession::trigger(window, "exportHtmlAct"));
    const QString html = QString::fromUtf8(readAll(out.filePath(QStringLiteral("about.html"))));
    QVERIFY(html.contains(QStringLiteral("Ver 0.3 (unstable)")));
    QVERIFY(!html.contains(QStringLiteral("Битие 1:1")));

    QVERIFY(WindowSession::trigger(window, "helpAct"));
    // answerFileName still names "about", so the help page is saved as about.txt.
    QVERIFY(WindowSession::trigger(window, "saveAsAct"));
    const QString text = QString::fromUtf8(readAll(out.filePath(QStringLiteral("about.txt"))));
    QVERIFY(text.startsWith(QStringLiteral("Lumaris\nКак се работи с програмата")));
    // The shortcut table comes from the window's own actions.
    for (const char *row : {"Ctrl+N", "Нов прозорец", "Ctrl+F", "Търсене в текста", "F1", "Помощ"})
        QVERIFY2(text.section(QStringLiteral("Клавишни комбинации"), 1).contains(QString::fromUtf8(row)), row);

    // A results page, filled the way the search fills it.
    window->textView()->setPageKind(PageKind::Results);
    // A results page is saved as its plain text exactly, with nothing added before or after it.
    window->textView()->resetPage();
    window->textView()->setPlainText(QStringLiteral("Йоан 3:16. Защото Бог толкова възлюби света"));
    answerFileName = out.filePath(QStringLiteral("results"));
    QVERIFY(WindowSession::trigger(window, "saveAsAct"));
    QCOMPARE(QString::fromUtf8(readAll(out.filePath(QStringLiteral("results.txt")))),
             QStringLiteral("Йоан 3:16. Защото Бог толкова възлюби света"));
    QVERIFY(messages.isEmpty());
}

void TestMainWindowOutput::print_offersTheSelectionOnlyWhenThereIsOne()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    FindSession session;
    MainWindow *window = session.window;
    QTemporaryDir out;
    QList<Dialogs::PrintRequest> requests;
    // The hook returns this flag, so false plays a cancelled print dialog.
    bool accept = false;
    bool fullPage = false;
    // Each request sends the printer to its own PDF named after the request count (print1, print2,
    // print3). When a selection is offered, the hook picks the selection range, as a user choosing
    // it would.
    Dialogs::setPrintHook([&](const Dialogs::PrintRequest &request) {
        requests.append(request);
        fullPage = request.printer->fullPage();
        request.printer->setOutputFormat(QPrinter::PdfFormat);
        request.printer->setOutputFileName(out.filePath(QStringLiteral("print%1.pdf").arg(requests.size())));
        if (request.selectionOffered)
            request.printer->setPrintRange(QPrinter::Selection);
        return accept;
    });

    QVERIFY(WindowSession::trigger(window, "printAct"));
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().kind, Dialogs::PrintRequest::Print);
    QCOMPARE(requests.first().parent, window);
    QCOMPARE(requests.first().title, QStringLiteral("Print Document"));
    // A fresh window has no selection, so none is offered. The printer comes to the dialog set to
    // full page.
    QVERIFY(!requests.first().selectionOffered);
    QVERIFY(fullPage);
    // The refused first print must not produce a file.
    QVERIFY(!QFile::exists(out.filePath(QStringLiteral("print1.pdf"))));

    accept = true;
    QVERIFY(WindowSession::trigger(window, "printAct"));
    QVERIFY(pdfText(out.filePath(QStringLiteral("print2.pdf"))).contains(QStringLiteral("ГОСПОД БОГ е светлина")));

    // A selection is offered, and printing it prints only the selection.
    QTextCursor cursor = window->textView()->document()->find(QStringLiteral("В началото"));
    QVERIFY(!cursor.isNull());
    window->textView()->setTextCursor(cursor);
    QVERIFY(WindowSession::trigger(window, "printAct"));
    QVERIFY(requests.last().selectionOffered);
    const QString selection = pdfText(out.filePath(QStringLiteral("print3.pdf")));
    QVERIFY2(selection.contains(QStringLiteral("В началото")), qPrintable(selection));
    // "сътвори" follows the selection in the same verse, so its absence shows only the selection
    // was printed.
    QVERIFY2(!selection.contains(QStringLiteral("сътвори")), qPrintable(selection));
}

void TestMainWindowOutput::printPreview_opensModalOnACopy()
{
    FindSession session;
    MainWindow *window = session.window;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QString htmlBefore = window->textView()->document()->toHtml();

    QVERIFY(WindowSession::trigger(window, "printPreviewAct"));
    QPointer<PrintPreview> preview = window->findChild<PrintPreview *>();
    QVERIFY(preview);
    QVERIFY(preview->isVisible());
    QVERIFY(preview->isWindow());
    // The preview is a separate window that is window-modal and deletes itself on close.
    QCOMPARE(preview->windowModality(), Qt::WindowModal);
    QVERIFY(preview->testAttribute(Qt::WA_DeleteOnClose));
    // The preview works on its own document, with the same text and a 10-point default font. The
    // view's HTML is unchanged, so preview formatting never reaches the shown page.
    QVERIFY(preview->previewDoc != window->textView()->document());
    QCOMPARE(preview->previewDoc->toPlainText(), window->textView()->toPlainText());
    QCOMPARE(preview->previewDoc->defaultFont().pointSize(), 10);
    QCOMPARE(window->textView()->document()->toHtml(), htmlBefore);

    preview->findChild<QAction *>(QStringLiteral("closeAct"))->trigger();
    // Closing triggers WA_DeleteOnClose, and QTRY waits until the deletion happens.
    QTRY_VERIFY(preview.isNull());
    QCOMPARE(window->textView()->document()->toHtml(), htmlBefore);
}

void TestMainWindowOutput::infoPages_haveNoHighlightFormatting_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("contains");
    QTest::newRow("help") << "helpAct"
                          << "Как се работи с програмата";
    QTest::newRow("about") << "aboutAct"
                           << "Ver 0.3 (unstable)";
    QTest::newRow("translations") << "translationsInfoAct"
                                  << "Превод 1";
}

void TestMainWindowOutput::infoPages_haveNoHighlightFormatting()
{
    QFETCH(QString, action);
    QFETCH(QString, contains);

    WindowSession session(2);
    MainWindow *window = session.open();
    // A stale tooltip is set so the test can check that the information page clears it.
    window->textView()->setToolTip(QStringLiteral("стар"));
    // The chapter page must carry highlighting first; otherwise the later zero count would prove
    // nothing.
    QVERIFY(highlightRanges(window->textView()->document()) > 0);
    QVERIFY(WindowSession::trigger(window, action.toLatin1().constData()));

    QVERIFY(window->textView()->toPlainText().contains(contains));
    QCOMPARE(window->state().pageKind, PageKind::Text);
    QCOMPARE(window->textView()->toolTip(), QString());
    // Digits, references and the verse mark stay unformatted; the highlighter is on again for the next page.
    QCOMPARE(highlightRanges(window->textView()->document()), 0);
    QVERIFY(window->textView()->highlighter->isEnabled());
    // The title keeps naming the chapter behind the information page.
    QCOMPARE(window->windowTitle(), QStringLiteral("Битие 1 - Lumaris"));
}

void TestMainWindowOutput::translationsPage_listsTheCatalogueInOrder()
{
    WindowSession session(3);
    MainWindow *window = session.open();
    QVERIFY(WindowSession::trigger(window, "translationsInfoAct"));
    const QString text = window->textView()->toPlainText();
    // Each entry is a bullet, the translation name, a line break, and a word that starts its
    // description. The entries' positions must rise from 1 to 3, and the closing hint must come
    // after the third.
    const QString block = QStringLiteral("● %1\nИнформация");
    const qsizetype first = text.indexOf(block.arg(QStringLiteral("Превод 1")));
    const qsizetype second = text.indexOf(block.arg(QStringLiteral("Превод 2")));
    const qsizetype third = text.indexOf(block.arg(QStringLiteral("Превод 3")));
    QVERIFY2(first >= 0 && second > first && third > second, qPrintable(text));
    QVERIFY(text.indexOf(QStringLiteral("При натискане на бутон \"Покажи превод\"")) > third);

    // Name in bold orange (the palette's, readable on the page), bullet in blue.
    QTextCursor cursor = window->textView()->document()->find(QStringLiteral("Превод 2"));
    QVERIFY(!cursor.isNull());
    const RgbColour orange = ReaderPalette::light().titleText;
    // The expected colour is built from the light palette's title colour, component by component,
    // because RgbColour is not a QColor.
    QCOMPARE(cursor.charFormat().foreground().color(), QColor(orange.red, orange.green, orange.blue));
    QVERIFY(cursor.charFormat().fontWeight() >= QFont::Bold);
}

void TestMainWindowOutput::translationsPage_withoutTranslationsLeavesTheView()
{
    WindowSession session(0);
    // Opened with an empty argument. Triggering the translations page then leaves the page HTML
    // and the window title exactly as they were.
    MainWindow *window = session.open({});
    const QString htmlBefore = window->textView()->toHtml();
    const QString titleBefore = window->windowTitle();
    QVERIFY(WindowSession::trigger(window, "translationsInfoAct"));
    QCOMPARE(window->textView()->toHtml(), htmlBefore);
    QCOMPARE(window->windowTitle(), titleBefore);
}

void TestMainWindowOutput::showTranslation_returnsToTheChapterAtTheSameVerse()
{
    WindowSession session(1);
    MainWindow *window = session.open();
    // Book 54, chapter 3, verse 16 reappear below as the state and the title; the first argument
    // is passed as given.
    window->showChapter(2, 54, 3, 16);
    const QString chapterText = window->textView()->toPlainText();
    for (const char *action : {"helpAct", "aboutAct", "translationsInfoAct"}) {
        QVERIFY(WindowSession::trigger(window, action));
        QVERIFY(window->textView()->toPlainText() != chapterText);
        QCOMPARE(window->windowTitle(), QStringLiteral("Йоан 3 - Lumaris"));

        // Triggering the translations menu's own action leaves the information page and returns to
        // the same chapter text and position.
        window->findChild<QMenu *>(QStringLiteral("translationsMenu"))->menuAction()->trigger();
        QCOMPARE(window->textView()->toPlainText(), chapterText);
        QCOMPARE(window->state().book, quint8(54));
        QCOMPARE(window->state().chapter, quint8(3));
        QCOMPARE(window->state().verse, quint8(16));
        bool verseMarked = false;
        for (const HighlightRule &rule : window->textView()->highlighter->ruleList())
            verseMarked |= rule.isVerseMark && rule.pattern.pattern().contains(QStringLiteral("16"));
        QVERIFY(verseMarked);
    }
}

// A QApplication is needed because the tests show widgets and click them.
LUMARIS_TEST_MAIN(QApplication, TestMainWindowOutput)
#include "tst_mainwindowoutput.moc"
