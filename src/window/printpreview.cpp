/*
 * Builds the print preview window: a copy of the reading window's document with its own margin and
 * font, a PreviewView that paints it sheet by sheet, and a toolbar of print, page setup, zoom and
 * close commands. layoutPages() turns the printer's paper and printable rectangles into view
 * pixels, stores them in paperSizePx and pageOffsetPx for the view to read, and sets the copy's
 * page size, which splits it into pages. After page setup the pages are laid out again before the
 * view recomputes its scroll ranges and repaints.
 */
#include "printpreview.h"

#include "display/dialogs.h"
#include "exporter.h"
#include "previewview.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QTextDocument>
#include <QTextFrame>
#include <QToolBar>

namespace {
// 20 mm in inches (20 × 0.039370147).
constexpr double PageMarginInches = 0.7874029;
constexpr int DefaultPointSize = 10;
constexpr QSize InitialSize(800, 600);
} // namespace

QString PrintPreview::commandText(Command command)
{
    switch (command) {
    case Command::Print:
        return QStringLiteral("&Print...");
    case Command::PageSetup:
        return QStringLiteral("Page Setup...");
    case Command::ZoomIn:
        return QStringLiteral("Zoom In");
    case Command::ZoomOut:
        return QStringLiteral("Zoom Out");
    case Command::Close:
        return QStringLiteral("&Close");
    }
    return QString();
}

PrintPreview::PrintPreview(const QTextDocument *document, QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Print Preview - Lumaris"));
    // Full page puts the origin of the printer's coordinates at the paper's corner, not at the
    // printable area's.
    previewPrinter.setFullPage(true);

    // Laid out once, when layoutPages() sets the page size.
    previewDoc = Exporter::printableCopy(document);

    pageView = new PreviewView(previewDoc, this);
    pageView->setObjectName(QStringLiteral("pageView"));
    setCentralWidget(pageView);
    // At 200 % on a small screen 800 x 600 would not fit.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // The screen may be null, and then the size stays 800 × 600; an available area of 1024 × 540
    // gives 800 × 540.
    resize(screen ? InitialSize.boundedTo(screen->availableGeometry().size()) : InitialSize);

    // Design metrics lay the text out by the font's own measurements, and the viewport as paint
    // device puts sizes in screen pixels, the unit of the page size and margin set below.
    previewDoc->setUseDesignMetrics(true);
    previewDoc->documentLayout()->setPaintDevice(pageView->viewport());
    QFont font = previewDoc->defaultFont();
    font.setPointSize(DefaultPointSize);
    previewDoc->setDefaultFont(font);

    // Must come before any painting: paperSizePx starts at -1 × -1.
    layoutPages();

    setupToolBar();
    statusBar()->setSizeGripEnabled(true);
}

PrintPreview::~PrintPreview()
{
    // The view only borrows the document; it is never painted again from here on.
    pageView->pageDoc = nullptr;
    delete previewDoc;
}

QString PrintPreview::commandName(Command command)
{
    switch (command) {
    case Command::Print:
        return tr("Печат");
    case Command::PageSetup:
        return tr("Настройка на страницата");
    case Command::ZoomIn:
        return tr("Увеличи");
    case Command::ZoomOut:
        return tr("Намали");
    case Command::Close:
        return tr("Затвори прегледа");
    }
    return QString();
}

void PrintPreview::setupToolBar()
{
    QToolBar *toolBar = addToolBar(QStringLiteral("Print"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    // The buttons are Tab stops after the pages, each named in Bulgarian for a
    // screen reader; their keys are in the tool tips.
    auto addAction = [this, toolBar](Command command, const QString &name, const QList<QKeySequence> &keys) {
        auto *action = new QAction(commandText(command), this);
        action->setObjectName(name);
        action->setShortcuts(keys);
        const QString keyText = QKeySequence::listToString(keys, QKeySequence::NativeText);
        // A tool tip such as "Печат (Ctrl+P)"; page setup has no keys, so its tip is the name
        // alone.
        action->setToolTip(keys.isEmpty() ? commandName(command)
                                          : QStringLiteral("%1 (%2)").arg(commandName(command), keyText));
        toolBar->addAction(action);
        QWidget *button = toolBar->widgetForAction(action);
        // Tab focus only, so clicking a button leaves the focus on the pages and their scroll
        // keys.
        button->setFocusPolicy(Qt::TabFocus);
        button->setAccessibleName(commandName(command));
        return action;
    };

    connect(addAction(Command::Print, QStringLiteral("printAct"), {QKeySequence(Qt::CTRL | Qt::Key_P)}),
            &QAction::triggered, this, &PrintPreview::print);
    connect(addAction(Command::PageSetup, QStringLiteral("pageSetupAct"), {}), &QAction::triggered, this,
            &PrintPreview::pageSetup);
    toolBar->addSeparator();
    connect(addAction(Command::ZoomIn, QStringLiteral("zoomInAct"), QKeySequence::keyBindings(QKeySequence::ZoomIn)),
            &QAction::triggered, pageView, &PreviewView::zoomIn);
    connect(addAction(Command::ZoomOut, QStringLiteral("zoomOutAct"), QKeySequence::keyBindings(QKeySequence::ZoomOut)),
            &QAction::triggered, pageView, &PreviewView::zoomOut);
    toolBar->addSeparator();
    // Escape as well as the platform's close keys (Ctrl+W): the preview is a
    // passing look before printing.
    connect(addAction(Command::Close, QStringLiteral("closeAct"),
                      QKeySequence::keyBindings(QKeySequence::Close) << QKeySequence(Qt::Key_Escape)),
            &QAction::triggered, this, &PrintPreview::close);
}

void PrintPreview::applyPageMargin()
{
    QTextFrameFormat format = previewDoc->rootFrame()->frameFormat();
    // The margin is in pixels at this window's vertical resolution: at 96 dpi, 96 × 0.7874029 =
    // 75.6, rounded to 76 pixels.
    format.setMargin(qRound(logicalDpiY() * PageMarginInches));
    previewDoc->rootFrame()->setFrameFormat(format);
}

void PrintPreview::layoutPages()
{
    // Qt 4 measured these integer rectangles as right - left + 1; the floating-point
    // rectangles of Qt 6 give the same figure as their own width and height.
    const QRectF pageRect = previewPrinter.pageRect(QPrinter::DevicePixel);
    const QRectF paperRect = previewPrinter.paperRect(QPrinter::DevicePixel);

    // From printer pixels to view pixels: a printer at 1200 dpi and a view at 96 give 0.08, so an
    // A4 sheet 9921 pixels wide becomes about 794.
    const double scaleX = double(pageView->logicalDpiX()) / previewPrinter.logicalDpiX();
    const double scaleY = double(pageView->logicalDpiY()) / previewPrinter.logicalDpiY();

    paperSizePx = QSizeF(paperRect.width() * scaleX, paperRect.height() * scaleY);
    // The printable area's top-left on the paper; the view shifts each sheet's content by it.
    pageOffsetPx = QPointF(pageRect.left() * scaleX, pageRect.top() * scaleY);
    const QSizeF pageSizePx(pageRect.width() * scaleX, pageRect.height() * scaleY);

    // The margin goes on before the page size, so the pages are cut with it in place.
    applyPageMargin();
    previewDoc->setPageSize(pageSizePx);
}

void PrintPreview::print()
{
    if (Dialogs::print(this, &previewPrinter))
        previewDoc->print(&previewPrinter);
}

void PrintPreview::pageSetup()
{
    if (!Dialogs::pageSetup(this, &previewPrinter))
        return;
    // Order matters: the new paper size and page count must exist before the scroll ranges are
    // taken from them and the viewport is repainted. A cancelled dialog changes nothing.
    layoutPages();
    pageView->updateScrollRanges();
    pageView->viewport()->update();
}
