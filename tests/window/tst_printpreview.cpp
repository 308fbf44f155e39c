/*
 * Tests PrintPreview, a window that lays out a copy of a reader's QTextDocument on printer-sized
 * sheets, together with its PreviewView, which paints, zooms and scrolls those sheets. init builds
 * a 200-verse document at 20 points and shows a new preview before each test. cleanup destroys the
 * preview and clears the print hook so that one test's fake answer cannot reach the next. The
 * tests reach into previewDoc, previewPrinter, paperSizePx and pageView, find actions by object
 * name, and compare pixels, scroll ranges and, when poppler's tools are installed, printed PDF
 * text positions with values computed from the paper size and zoom. Dialogs::setPrintHook lets a
 * lambda answer print and page-setup requests by changing the printer directly.
 */
#include "common/dialogchecks.h"
#include "common/testmain.h"
#include "display/dialogs.h"
#include "display/highlighter.h"
#include "window/previewview.h"
#include "window/printpreview.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QToolBar>

namespace {
// The gap in view pixels around and between sheets that the expected geometry below assumes.
constexpr int PageGap = 30;

// 200 paragraphs give more than one page even at the preview's 10-point font. Each paragraph
// starts with its number, so the PDF test can find the word "1.".
QString longChapter()
{
    QString html;
    for (int verse = 1; verse <= 200; ++verse)
        html += QStringLiteral("<p>%1. И рече Бог: да бъде светлина. И биде светлина.</p>").arg(verse);
    return html;
}

// Sheets are stacked vertically, with a gap above each and one below the last. For example, 3
// pages of 1000-pixel paper at zoom 0.5 give 1500 + 4 × 30 = 1620.
int expectedHeight(const PrintPreview &preview, double zoom)
{
    const int pages = preview.previewDoc->pageCount();
    return qRound(pages * preview.paperSizePx.height() * zoom + (pages + 1) * PageGap);
}

// One sheet wide, with a gap on each side. For example, 800-pixel paper at zoom 1.6 gives 1280 +
// 60 = 1340.
int expectedWidth(const PrintPreview &preview, double zoom)
{
    return qRound(zoom * preview.paperSizePx.width() + 2 * PageGap);
}

void sendMouse(QWidget *viewport, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    // Moves carry no changing button, while press and release report the left button; `buttons`
    // gives the buttons held during the event.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, viewport->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    // sendEvent delivers the event synchronously, so scroll values can be checked right after each
    // call.
    QCoreApplication::sendEvent(viewport, &event);
}
} // namespace

// Each test gets a freshly built document and preview from init; the preview is removed again in
// cleanup.
class TestPrintPreview : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void construction_clonesTheDocumentWithMarginAndFont();
    void construction_keepsTheHighlightersColours();
    void paint_drawsSheetsWithGapsOnADarkBackground();
    void paint_scrolledDown_drawsTheSheetsInView();
    void zoom_stepsByAFifthAndGrowsTheScrollRanges();
    void zoomOut_stopsAtASmallPositiveFactor();
    void drag_scrollsByTheDraggedDistance();
    void pageSetup_landscapeReBreaksThePages();
    void print_printsThePreviewsCopy();
    void keys_closeThePreview_data();
    void keys_closeThePreview();
    void keyboard_everyCommandNamedAndReachedByTab();
    void layout_nothingClipped();

private:
    // Actions are looked up by object name; a missing name yields null, and the test then crashes
    // on the call that follows.
    QAction *action(const QString &name) const;

    QScopedPointer<QTextDocument> document;
    // Declared after document, so when the test object is destroyed the preview goes before the
    // document it was built from.
    QScopedPointer<PrintPreview> preview;
};

void TestPrintPreview::init()
{
    document.reset(new QTextDocument);
    document->setHtml(longChapter());
    QFont font = document->defaultFont();
    // The source is set to 20 points so the test can show that the preview uses its own 10-point
    // font and leaves this one unchanged.
    font.setPointSize(20);
    document->setDefaultFont(font);
    preview.reset(new PrintPreview(document.data(), nullptr));
    preview->show();
    // The window must be exposed before tests read viewport sizes or grab its pixels.
    QVERIFY(QTest::qWaitForWindowExposed(preview.data()));
}

void TestPrintPreview::cleanup()
{
    preview.reset();
    // Clearing the hook means a later test that triggers print without installing its own hook
    // cannot reuse this test's lambda.
    Dialogs::setPrintHook({});
}

QAction *TestPrintPreview::action(const QString &name) const
{
    return preview->findChild<QAction *>(name);
}

void TestPrintPreview::construction_clonesTheDocumentWithMarginAndFont()
{
    // Captured before any assertion so the end of the test can prove the preview changed only its
    // copy.
    const QString htmlBefore = document->toHtml();
    PrintPreview &p = *preview;

    QCOMPARE(p.windowTitle(), QStringLiteral("Print Preview - Lumaris"));
    QCOMPARE(p.size(), QSize(800, 600));
    QCOMPARE(p.centralWidget(), p.pageView);
    QCOMPARE(p.previewPrinter.resolution(), QPrinter(QPrinter::HighResolution).resolution());
    QVERIFY(p.previewPrinter.fullPage());

    QVERIFY(p.previewDoc != document.data());
    QCOMPARE(p.previewDoc->toPlainText(), document->toPlainText());
    // The margin is derived from the window's vertical logical DPI and rounded, so it is in view
    // pixels and follows the screen's DPI.
    QCOMPARE(p.previewDoc->rootFrame()->frameFormat().margin(), qRound(p.logicalDpiY() * 0.7874029));
    QCOMPARE(p.previewDoc->defaultFont().pointSize(), 10);
    // Design metrics make the layout use the font's unhinted sizes, which keeps screen and printer
    // page breaks alike.
    QVERIFY(p.previewDoc->useDesignMetrics());
    QVERIFY(p.previewDoc->pageCount() > 1);

    // The paper and printable area in view pixels; the document breaks into pages of the printable size.
    const double sx = double(p.pageView->logicalDpiX()) / p.previewPrinter.logicalDpiX();
    const double sy = double(p.pageView->logicalDpiY()) / p.previewPrinter.logicalDpiY();
    const QRectF paper = p.previewPrinter.paperRect(QPrinter::DevicePixel);
    const QRectF page = p.previewPrinter.pageRect(QPrinter::DevicePixel);
    QCOMPARE(p.paperSizePx, QSizeF(paper.width() * sx, paper.height() * sy));
    QCOMPARE(p.pageOffsetPx, QPointF(page.left() * sx, page.top() * sy));
    // The document's page size is the printable area, not the whole paper, so its page breaks
    // match the printed sheets.
    QCOMPARE(p.previewDoc->pageSize(), QSizeF(page.width() * sx, page.height() * sy));

    // The reading window's document is left as it was.
    QCOMPARE(document->toHtml(), htmlBefore);
    QCOMPARE(document->defaultFont().pointSize(), 20);
    QVERIFY(document->rootFrame()->frameFormat().margin() != p.previewDoc->rootFrame()->frameFormat().margin());

    auto *toolBar = p.findChild<QToolBar *>();
    QVERIFY(toolBar);
    QCOMPARE(toolBar->windowTitle(), QStringLiteral("Print"));
    QCOMPARE(toolBar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QStringList texts;
    for (QAction *a : toolBar->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // Separators appear as "-" so the expected list also fixes where the groups split.
    QCOMPARE(texts, (QStringList{"&Print...", "Page Setup...", "-", "Zoom In", "Zoom Out", "-", "&Close"}));
    QCOMPARE(action(QStringLiteral("printAct"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    QVERIFY(p.statusBar()->isSizeGripEnabled());

    // Closing only hides the window; the scoped pointer still owns it until cleanup.
    action(QStringLiteral("closeAct"))->trigger();
    QVERIFY(!p.isVisible());
}

void TestPrintPreview::construction_keepsTheHighlightersColours()
{
    // The reader's page carries its colours beside the text, in each paragraph's layout.
    Highlighter highlighter(document.data());
    // Block 2 is the third paragraph, verse 3, so the marked verse's colouring lands in that
    // block's layout.
    highlighter.setBaseRules(1, PageKind::Text);
    highlighter.markVerse(3);
    highlighter.rehighlight();
    const QList<QTextLayout::FormatRange> coloured = document->findBlockByNumber(2).layout()->formats();
    QVERIFY(!coloured.isEmpty());

    // The copy is built after highlighting, from the same document, and must bring the layout
    // formats along with the text.
    PrintPreview copy(document.data(), nullptr);

    QCOMPARE(copy.previewDoc->findBlockByNumber(2).layout()->formats(), coloured);
}

void TestPrintPreview::paint_scrolledDown_drawsTheSheetsInView()
{
    PreviewView *view = preview->pageView;
    // Three steps down from 1.0 by 0.2 give 0.4, the factor used for the sheet sizes below.
    for (int i = 0; i < 3; ++i)
        view->zoomOut();
    QVERIFY(preview->previewDoc->pageCount() >= 3);
    const double sheetHeight = 0.4 * preview->paperSizePx.height();
    // The top of the third sheet at the top of the view.
    view->verticalScrollBar()->setValue(qRound(2 * (PageGap + sheetHeight)));
    const QImage image = view->viewport()->grab().toImage();

    QCOMPARE(image.pixel(PageGap + 3, PageGap + 3), qRgb(255, 255, 255));
    int blackText = 0;
    // The row limit is clamped because the viewport may be shorter than a sheet.
    for (int y = PageGap; y < qMin(image.height(), PageGap + int(sheetHeight)); ++y) {
        for (int x = PageGap; x < PageGap + int(0.4 * preview->paperSizePx.width()); ++x)
            blackText += qGray(image.pixel(x, y)) <= 80;
    }
    QVERIFY(blackText > 100);
}

void TestPrintPreview::paint_drawsSheetsWithGapsOnADarkBackground()
{
    PreviewView *view = preview->pageView;
    for (int i = 0; i < 3; ++i)
        view->zoomOut();
    QCOMPARE(view->zoomFactor, 0.4);
    const QImage image = view->viewport()->grab().toImage();
    const QRgb dark = view->viewport()->palette().color(QPalette::Dark).rgb();
    const QRgb white = qRgb(255, 255, 255);
    const int sheetHeight = qRound(0.4 * preview->paperSizePx.height());
    const int sheetWidth = qRound(0.4 * preview->paperSizePx.width());
    QVERIFY(image.height() > 2 * PageGap + sheetHeight + 10);

    // (15, 15) lies in the top-left gap, before the first sheet.
    QCOMPARE(image.pixel(PageGap / 2, PageGap / 2), dark);
    QCOMPARE(image.pixel(PageGap + 3, PageGap + 3), white);
    // The 30-pixel gap between the first and the second sheet, then the second sheet.
    QCOMPARE(image.pixel(PageGap + 10, PageGap + sheetHeight + PageGap / 2), dark);
    QCOMPARE(image.pixel(PageGap + 10, 2 * PageGap + sheetHeight + 3), white);
    // Halfway through the gap to the right of the first sheet.
    QCOMPARE(image.pixel(PageGap + sheetWidth + PageGap / 2, PageGap + 10), dark);

    // The text is drawn black inside the 20 mm margin.
    const int margin = qRound(0.4 * preview->previewDoc->rootFrame()->frameFormat().margin());
    int blackInMargin = 0;
    int blackText = 0;
    // The scan stays 2 pixels inside the sheet edges and checks only the left and top margins,
    // with 1 pixel of tolerance.
    for (int y = PageGap + 2; y < PageGap + sheetHeight - 2; ++y) {
        for (int x = PageGap + 2; x < PageGap + sheetWidth - 2; ++x) {
            if (qGray(image.pixel(x, y)) > 80)
                continue;
            const bool inMargin = x < PageGap + margin - 1 || y < PageGap + margin - 1;
            (inMargin ? blackInMargin : blackText)++;
        }
    }
    QVERIFY(blackText > 100);
    QCOMPARE(blackInMargin, 0);
}

void TestPrintPreview::zoom_stepsByAFifthAndGrowsTheScrollRanges()
{
    PreviewView *view = preview->pageView;
    QScrollBar *h = view->horizontalScrollBar();
    QScrollBar *v = view->verticalScrollBar();
    const QSize viewport = view->viewport()->size();
    QCOMPARE(view->zoomFactor, 1.0);
    // No clamp is needed here: 200 verses are far taller than the viewport.
    QCOMPARE(v->maximum(), expectedHeight(*preview, 1.0) - viewport.height());
    QCOMPARE(v->pageStep(), viewport.height());
    QCOMPARE(h->pageStep(), viewport.width());
    // The vertical step is 20 pixels, whatever the zoom.
    QCOMPARE(v->singleStep(), 20);
    const int verticalBefore = v->maximum();
    const int horizontalBefore = h->maximum();

    for (int i = 0; i < 3; ++i)
        action(QStringLiteral("zoomInAct"))->trigger();
    // Three steps of 0.2 from 1.0 give 1.6, and one step back gives 1.4.
    QCOMPARE(view->zoomFactor, 1.6);
    QCOMPARE(v->maximum(), expectedHeight(*preview, view->zoomFactor) - viewport.height());
    // Clamped at 0 because at some zooms a sheet fits across the viewport and there is nothing to
    // scroll.
    QCOMPARE(h->maximum(), qMax(0, expectedWidth(*preview, view->zoomFactor) - viewport.width()));
    QVERIFY(v->maximum() > verticalBefore);
    QVERIFY(h->maximum() > horizontalBefore);

    action(QStringLiteral("zoomOutAct"))->trigger();
    QCOMPARE(view->zoomFactor, 1.4);
    QCOMPARE(v->maximum(), expectedHeight(*preview, view->zoomFactor) - viewport.height());
}

void TestPrintPreview::zoomOut_stopsAtASmallPositiveFactor()
{
    PreviewView *view = preview->pageView;
    // Ten steps down would go past zero, so the factor must stop at its floor.
    for (int i = 0; i < 10; ++i)
        view->zoomOut();
    QCOMPARE(view->zoomFactor, PreviewView::MinZoomFactor);
    // Even at the floor the scroll range stays non-negative.
    QVERIFY(view->verticalScrollBar()->maximum() >= 0);
    view->zoomIn();
    // One step up from the floor gives 0.4.
    QCOMPARE(view->zoomFactor, 0.4);
}

void TestPrintPreview::drag_scrollsByTheDraggedDistance()
{
    PreviewView *view = preview->pageView;
    // At 1.4 the sheet is wider than the viewport, so both scroll bars have room to move.
    view->zoomIn();
    view->zoomIn();
    QScrollBar *h = view->horizontalScrollBar();
    QScrollBar *v = view->verticalScrollBar();
    QVERIFY(h->maximum() > 100);
    v->setValue(500);
    h->setValue(20);
    QWidget *viewport = view->viewport();

    sendMouse(viewport, QEvent::MouseButtonPress, QPoint(300, 300), Qt::LeftButton);
    // Dragging by (−50, −100) from the press point scrolls by (+50, +100): 20 → 70 and 500 → 600.
    sendMouse(viewport, QEvent::MouseMove, QPoint(250, 200), Qt::LeftButton);
    QCOMPARE(v->value(), 600);
    QCOMPARE(h->value(), 70);
    // The offset is measured from the press point, not from the last move: (0, +50) gives 20 and
    // 500 − 50 = 450.
    sendMouse(viewport, QEvent::MouseMove, QPoint(300, 350), Qt::LeftButton);
    QCOMPARE(v->value(), 450);
    QCOMPARE(h->value(), 20);

    sendMouse(viewport, QEvent::MouseButtonRelease, QPoint(300, 350), Qt::NoButton);
    // Release resets the drag origin, so later moves without a button are ignored.
    QCOMPARE(view->dragStart, QPoint(0, 0));
    sendMouse(viewport, QEvent::MouseMove, QPoint(100, 100), Qt::NoButton);
    QCOMPARE(v->value(), 450);
    QCOMPARE(h->value(), 20);
}

void TestPrintPreview::pageSetup_landscapeReBreaksThePages()
{
    QList<Dialogs::PrintRequest> requests;
    // The hook records the request and turns the printer to landscape, as a user choosing
    // landscape in page setup would.
    Dialogs::setPrintHook([&requests](const Dialogs::PrintRequest &request) {
        requests.append(request);
        request.printer->setPageOrientation(QPageLayout::Landscape);
        return true;
    });
    const QSizeF portrait = preview->previewDoc->pageSize();
    const int portraitPages = preview->previewDoc->pageCount();
    QVERIFY(portrait.height() > portrait.width());

    action(QStringLiteral("pageSetupAct"))->trigger();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().kind, Dialogs::PrintRequest::PageSetup);
    QCOMPARE(requests.first().parent, preview.data());
    QCOMPARE(requests.first().printer, &preview->previewPrinter);

    const QSizeF landscape = preview->previewDoc->pageSize();
    QVERIFY(landscape.width() > landscape.height());
    // Landscape swaps the sides, so the new width equals the old height to within a pixel of
    // rounding.
    QVERIFY(qAbs(landscape.width() - portrait.height()) < 1.0);
    QVERIFY(preview->paperSizePx.width() > preview->paperSizePx.height());
    // Landscape pages are shorter, so the same text needs more of them.
    QVERIFY(preview->previewDoc->pageCount() > portraitPages);
    // The scroll range is recomputed from the new sheet count and paper height.
    QCOMPARE(preview->pageView->verticalScrollBar()->maximum(),
             expectedHeight(*preview, 1.0) - preview->pageView->viewport()->height());
}

void TestPrintPreview::print_printsThePreviewsCopy()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    // The test depends on external tools, so it is skipped rather than failed when they are
    // absent.
    if (pdftotext.isEmpty() || pdfinfo.isEmpty())
        QSKIP("pdftotext and pdfinfo (poppler-utils) are not installed");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("preview.pdf"));
    QList<Dialogs::PrintRequest> requests;
    // Redirects the printout to a PDF in the temporary directory instead of a real printer.
    Dialogs::setPrintHook([&](const Dialogs::PrintRequest &request) {
        requests.append(request);
        request.printer->setOutputFormat(QPrinter::PdfFormat);
        request.printer->setOutputFileName(pdf);
        return true;
    });
    action(QStringLiteral("printAct"))->trigger();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().kind, Dialogs::PrintRequest::Print);
    QCOMPARE(requests.first().parent, preview.data());
    QCOMPARE(requests.first().printer, &preview->previewPrinter);

    QProcess info;
    info.start(pdfinfo, {pdf});
    QVERIFY(info.waitForFinished());
    const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
    // The PDF must have exactly as many pages as the preview showed, which shows the printed
    // document and the preview's copy break the same way.
    QVERIFY2(
        infoText.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(preview->previewDoc->pageCount()))),
        qPrintable(infoText));

    // The first word sits 20 mm (56.7 pt) from the left edge and is set in 10 points.
    QProcess text;
    // With -bbox, only page 1 is dumped to standard output, together with each word's box in
    // points.
    text.start(pdftotext, {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                           QStringLiteral("1"), pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished());
    const QString boxes = QString::fromUtf8(text.readAllStandardOutput());
    const QRegularExpressionMatch word =
        QRegularExpression(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" "
                                          "yMax=\"([0-9.]+)\">1\\.</word>"))
            .match(boxes);
    QVERIFY2(word.hasMatch(), qPrintable(boxes.left(2000)));
    const double xMin = word.captured(1).toDouble();
    const double height = word.captured(3).toDouble() - word.captured(2).toDouble();
    // The first verse number must start within 2 points of the expected left margin.
    QVERIFY2(qAbs(xMin - 56.7) < 2.0, qPrintable(word.captured(0)));
    // A word box between 8 and 14 points tall fits 10-point type, not the source's 20.
    QVERIFY2(height > 8.0 && height < 14.0, qPrintable(word.captured(0)));
    // Checks that the Cyrillic text survives printing.
    QVERIFY(boxes.contains(QStringLiteral(">светлина.</word>")));
}

void TestPrintPreview::keys_closeThePreview_data()
{
    // Keys and modifiers are stored as ints and cast back when fetched.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("onAButton");
    QTest::newRow("Escape on the pages") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
    QTest::newRow("Ctrl+W on the pages") << int(Qt::Key_W) << int(Qt::ControlModifier) << false;
    QTest::newRow("Escape on a button") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
    QTest::newRow("Ctrl+W on a button") << int(Qt::Key_W) << int(Qt::ControlModifier) << true;
}

void TestPrintPreview::keys_closeThePreview()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, onAButton);
    preview->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(preview.data()));
    // With onAButton set, focus goes to the toolbar's Zoom In button; otherwise it goes to the
    // page view.
    QWidget *target = onAButton ? preview->findChild<QToolBar *>()->widgetForAction(action(QStringLiteral("zoomInAct")))
                                : preview->pageView;
    target->setFocus(Qt::TabFocusReason);
    // Focus changes may arrive through the event loop, so the check polls.
    QTRY_VERIFY(target->hasFocus());
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Each row must hide the preview, whichever widget has focus.
    QVERIFY(!preview->isVisible());
}

// Tab goes from the pages through every command; each is named in Bulgarian,
// the zoom has its keys, and the focused pages are framed.
void TestPrintPreview::keyboard_everyCommandNamedAndReachedByTab()
{
    preview->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(preview.data()));
    // Once the window is active, the page view holds the initial focus.
    QTRY_COMPARE(QApplication::focusWidget(), preview->pageView);
    const QList<QWidget *> walked = DialogChecks::tabWalk(preview.data());
    QToolBar *toolBar = preview->findChild<QToolBar *>();
    // Expected order: the page view, then one toolbar button per action in toolbar order, with
    // separators not counted.
    QList<QWidget *> expected{preview->pageView};
    for (const char *name : {"printAct", "pageSetupAct", "zoomInAct", "zoomOutAct", "closeAct"})
        expected << toolBar->widgetForAction(action(QString::fromLatin1(name)));
    QCOMPARE(walked, expected);
    const QStringList unnamed = DialogChecks::unnamed(preview.data());
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
    // The print button's accessible name is the Bulgarian word, while the action's text is the
    // English "&Print...".
    QCOMPARE(QAccessible::queryAccessibleInterface(expected.at(1))->text(QAccessible::Name), QStringLiteral("Печат"));

    QTRY_COMPARE(QApplication::focusWidget(), preview->pageView);
    QTest::keyClick(preview->pageView, Qt::Key_Plus, Qt::ControlModifier);
    // Ctrl+Plus steps 1.0 up to 1.2, and Ctrl+Minus returns it to 1.0.
    QCOMPARE(preview->pageView->zoomFactor, 1.2);
    QTest::keyClick(preview->pageView, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(preview->pageView->zoomFactor, 1.0);
    const QImage framed = preview->pageView->viewport()->grab().toImage();
    // The middle of the frame, in the image's device pixels.
    const QPoint inFrame = (QPointF(1.5, 1.5) * framed.devicePixelRatio()).toPoint();
    // The focus frame is painted in the palette's highlight colour.
    QCOMPARE(framed.pixel(inFrame), preview->pageView->palette().color(QPalette::Highlight).rgb());
}

// Run once more at QT_SCALE_FACTOR=2 (see CMakeLists.txt): the window fits the
// screen and no command is cut.
void TestPrintPreview::layout_nothingClipped()
{
    // The available geometry excludes panels and taskbars, so the window must fit the area
    // actually usable.
    const QSize screen = preview->screen()->availableGeometry().size();
    QVERIFY(preview->width() <= screen.width() && preview->height() <= screen.height());
    const QStringList cut = DialogChecks::clipped(preview.data());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    // Each toolbar command except separators must have a visible button, so none is pushed into an
    // overflow menu.
    for (QAction *command : preview->findChild<QToolBar *>()->actions()) {
        if (!command->isSeparator())
            QVERIFY2(preview->findChild<QToolBar *>()->widgetForAction(command)->isVisible(),
                     qPrintable(command->text()));
    }
}

// Expands to the test's main function with a QApplication, needed for widgets and printing.
LUMARIS_TEST_MAIN(QApplication, TestPrintPreview)
#include "tst_printpreview.moc"
