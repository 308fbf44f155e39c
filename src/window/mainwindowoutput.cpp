// What a window does with the page it shows: find in it, save it as text, HTML or
// PDF, print or preview it, and listen to it.

#include "mainwindow.h"

#include "display/dialogs.h"
#include "display/finddialog.h"
#include "display/highlighter.h"
#include "display/textview.h"
#include "window/exporter.h"
#include "window/mainobject.h"
#include "window/printpreview.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>

namespace {
// Regular-expression characters that find-in-text takes literally. Backslash, "^",
// "$" and "|" keep their meaning on purpose: "a|b" finds either word.
const QString FindLiteralCharacters = QStringLiteral("()[]{}+*.?");
// Wide enough to show the busy bar move, narrow beside the note.
constexpr int PreparingBarWidth = 60;
} // namespace

// Each action is built by makeAction, wired to its slot and handed to place with a Place slot. The
// listen action goes to both the text menu and the main toolbar, so one QAction, with one enabled
// state and one tooltip, serves both.
void MainWindow::createOutputActions()
{
    m_saveAsAct = makeAction("saveAsAct", QStringLiteral(":/images/save.png"), tr("Запис като текст..."),
                             tr("Записва показания текст във файл"));
    connect(m_saveAsAct, &QAction::triggered, this, &MainWindow::SlotSaveAs);
    place(m_fileMenu, Place::FileSave, m_saveAsAct);
    m_exportHtmlAct =
        makeAction("exportHtmlAct", QString(), tr("Запис като HTML..."), tr("Записва показания текст в HTML файл"));
    connect(m_exportHtmlAct, &QAction::triggered, this, &MainWindow::SlotExportHTML);
    place(m_fileMenu, Place::FileSave, m_exportHtmlAct);
    m_exportPdfAct =
        makeAction("exportPdfAct", QString(), tr("Запис като PDF..."), tr("Записва показания текст в PDF файл"));
    connect(m_exportPdfAct, &QAction::triggered, this, &MainWindow::SlotExportPDF);
    place(m_fileMenu, Place::FileSave, m_exportPdfAct);

    m_printPreviewAct =
        makeAction("printPreviewAct", QString(), tr("Преглед преди отпечатване"), tr("Преглед преди отпечатване"));
    connect(m_printPreviewAct, &QAction::triggered, this, &MainWindow::SlotPrintPreview);
    place(m_fileMenu, Place::FilePrint, m_printPreviewAct);
    m_printAct = makeAction("printAct", QString(), tr("Отпечатване..."), tr("Отпечатване... (Ctrl+P)"));
    // The shortcut is set here; the "(Ctrl+P)" in the tooltip is only text.
    m_printAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(m_printAct, &QAction::triggered, this, &MainWindow::SlotPrint);
    place(m_fileMenu, Place::FilePrint, m_printAct);

    m_findAct = makeAction("findAct", QStringLiteral(":/images/emptyicon.png"), tr("Търсене в текста"),
                           tr("Търсене в показания текст (Ctrl+F)"));
    m_findAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(m_findAct, &QAction::triggered, this, &MainWindow::SlotFind);
    place(m_textMenu, Place::TextFind, m_findAct);

    m_listenAct = makeAction("listenAct", QStringLiteral(":/images/listen.png"), tr("Слушане на главата"),
                             tr("Слушане на текущо отворената глава"));
    connect(m_listenAct, &QAction::triggered, this, &MainWindow::SlotListen);
    place(m_textMenu, Place::TextListen, m_listenAct);
    place(m_mainToolBar, Place::MainBarListen, m_listenAct);
}

void MainWindow::SlotFind()
{
    // The dialog is parented to the window and shown without blocking it, so the reader can keep
    // searching while reading. It opens with the last string searched.
    auto *dialog = new FindDialog(m_lastFindString, this);
    dialog->show();
    // Direct, so the window marks the text before the dialog is gone.
    connect(dialog, &FindDialog::findGo, this, &MainWindow::SlotFindGo, Qt::DirectConnection);
}

void MainWindow::SlotFindGo(QString findString, Qt::CaseSensitivity caseSensitivityFind)
{
    // The string is kept before marking, so the next dialog offers it again even when nothing was
    // found.
    m_lastFindString = findString;
    QString pattern;
    // Each character gains at most one backslash, so twice the length always fits. For example,
    // "1.5 (a)" becomes "1\.5 \(a\)", while "a|b" passes unchanged and still finds either word.
    pattern.reserve(findString.size() * 2);
    for (const QChar c : std::as_const(findString)) {
        if (FindLiteralCharacters.contains(c))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    Highlighter *highlighter = m_textView->highlighter;
    highlighter->markFound(pattern, caseSensitivityFind);
    // foundCount is read after markFound, so the message reports the marks of this search.
    if (highlighter->foundCount() > 0)
        statusBar()->showMessage(tr("Намерени на тази страница: %1").arg(highlighter->foundCount()), StatusTimeoutMs);
    else
        statusBar()->showMessage(tr("„%1“ не се среща на тази страница.").arg(findString), StatusTimeoutMs);
}

// Plain text and HTML are both written through Exporter::writeDocument; PDF goes through
// Exporter::writePdf instead.
bool MainWindow::writeViewToFile(const QString &fileName, bool asHtml)
{
    return Exporter::writeDocument(this, m_textView->document(), fileName, asHtml);
}

void MainWindow::SlotSaveAs()
{
    const QString fileName = Exporter::askFileName(this, Exporter::PlainText);
    // An empty name from the dialog ends the command without writing anything.
    if (!fileName.isEmpty())
        writeViewToFile(fileName, false);
}

void MainWindow::SlotExportHTML()
{
    const QString fileName = Exporter::askFileName(this, Exporter::Html);
    if (!fileName.isEmpty())
        writeViewToFile(fileName, true);
}

void MainWindow::SlotExportPDF()
{
    const QString fileName = Exporter::askFileName(this, Exporter::Pdf);
    if (!fileName.isEmpty())
        Exporter::writePdf(this, m_textView->document(), fileName);
}

void MainWindow::SlotPrintPreview()
{
    auto *preview = new PrintPreview(m_textView->document(), this);
    // The preview blocks only this window and deletes itself when closed, so no pointer to it is
    // kept.
    preview->setWindowModality(Qt::WindowModal);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->show();
}

void MainWindow::SlotPrint()
{
    QPrinter printer(QPrinter::HighResolution);
    // With full page on, the printer's coordinates cover the whole sheet, not just the printable
    // area. The dialog is told whether text is selected. The view prints only when the dialog
    // returns true.
    printer.setFullPage(true);
    // The view's own print honours the range chosen in the dialog, the selection included.
    if (Dialogs::print(this, &printer, QStringLiteral("Print Document"), m_textView->textCursor().hasSelection()))
        m_textView->print(&printer);
}

void MainWindow::showListenPreparing(bool preparing)
{
    // The busy widget is built on the first call with true and then reused. Later calls only show
    // or hide it, so a call with false before any true changes nothing.
    if (preparing && !m_listenPreparing) {
        m_listenPreparing = new QWidget(statusBar());
        m_listenPreparing->setObjectName(QStringLiteral("listenPreparing"));
        auto *layout = new QHBoxLayout(m_listenPreparing);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *note = new QLabel(tr("Подготвяне на гласа…"), m_listenPreparing);
        auto *bar = new QProgressBar(m_listenPreparing);
        bar->setRange(0, 0); // busy, no end known
        bar->setTextVisible(false);
        bar->setMaximumWidth(PreparingBarWidth);
        bar->setAccessibleName(tr("Подготвяне на гласа"));
        layout->addWidget(note);
        layout->addWidget(bar);
        // Permanent: a passing message (a hovered menu's empty tip) cannot hide it.
        statusBar()->addPermanentWidget(m_listenPreparing);
    }
    if (m_listenPreparing)
        m_listenPreparing->setVisible(preparing);
    // The tooltip is changed only when preparing starts.
    if (preparing)
        m_listenAct->setToolTip(tr("Подготвяне на гласа… Щракнете, за да откажете четенето"));
}
