/*
 * Gives a window its output actions: saving the shown page as text, HTML or PDF, print preview,
 * printing, and find-in-text. Every action works on the text view's current document through
 * WindowContext, so it acts on whatever page is shown. Find opens a dialog filled in with the last
 * search. Its findGo signal leads to SlotFindGo, which escapes a fixed set of characters and hands
 * the pattern to the view's highlighter. Text and HTML go through writeViewToFile, and PDF goes
 * straight to Exporter::writePdf.
 */
#include "outputcontroller.h"

#include "display/dialogs.h"
#include "display/finddialog.h"
#include "display/highlighter.h"
#include "display/textview.h"
#include "window/exporter.h"
#include "window/printpreview.h"

#include <QAction>
#include <QPrinter>
#include <QStatusBar>

namespace {
// Regular-expression characters that find-in-text takes literally. Backslash, "^",
// "$" and "|" keep their meaning on purpose: "a|b" finds either word.
const QString FindLiteralCharacters = QStringLiteral("()[]{}+*.?");
} // namespace

OutputController::OutputController(const WindowContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    m_saveAsAct = WindowContext::makeAction(this, "saveAsAct", QStringLiteral(":/images/save.png"),
                                            tr("Запис като текст..."), tr("Записва показания текст във файл"));
    connect(m_saveAsAct, &QAction::triggered, this, &OutputController::SlotSaveAs);
    m_exportHtmlAct = WindowContext::makeAction(this, "exportHtmlAct", QString(), tr("Запис като HTML..."),
                                                tr("Записва показания текст в HTML файл"));
    connect(m_exportHtmlAct, &QAction::triggered, this, &OutputController::SlotExportHTML);
    m_exportPdfAct = WindowContext::makeAction(this, "exportPdfAct", QString(), tr("Запис като PDF..."),
                                               tr("Записва показания текст в PDF файл"));
    connect(m_exportPdfAct, &QAction::triggered, this, &OutputController::SlotExportPDF);

    m_printPreviewAct = WindowContext::makeAction(this, "printPreviewAct", QString(), tr("Преглед преди отпечатване"),
                                                  tr("Преглед преди отпечатване"));
    connect(m_printPreviewAct, &QAction::triggered, this, &OutputController::SlotPrintPreview);
    m_printAct =
        WindowContext::makeAction(this, "printAct", QString(), tr("Отпечатване..."), tr("Отпечатване... (Ctrl+P)"));
    // Ctrl+P and Ctrl+F are the only shortcuts set here; the save, export and preview actions have
    // none.
    m_printAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(m_printAct, &QAction::triggered, this, &OutputController::SlotPrint);

    m_findAct = WindowContext::makeAction(this, "findAct", QStringLiteral(":/images/emptyicon.png"),
                                          tr("Търсене в текста"), tr("Търсене в показания текст (Ctrl+F)"));
    m_findAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(m_findAct, &QAction::triggered, this, &OutputController::SlotFind);
}

QList<QAction *> OutputController::saveActions() const
{
    return {m_saveAsAct, m_exportHtmlAct, m_exportPdfAct};
}

QList<QAction *> OutputController::printActions() const
{
    return {m_printPreviewAct, m_printAct};
}

void OutputController::SlotFind()
{
    // A new dialog on each call, parented to the window and filled in with the last string looked
    // for.
    auto *dialog = new FindDialog(m_lastFindString, m_context.window);
    dialog->show();
    // Direct, so the text is marked before the dialog is gone.
    connect(dialog, &FindDialog::findGo, this, &OutputController::SlotFindGo, Qt::DirectConnection);
}

void OutputController::SlotFindGo(QString findString, Qt::CaseSensitivity caseSensitivityFind)
{
    // Stored before anything else, so the next dialog offers this text even when nothing is found.
    m_lastFindString = findString;
    QString pattern;
    // Each character adds at most one backslash, so twice the length is enough: "1.5 (a)" becomes
    // "1\.5 \(a\)", while "a|b" passes unchanged.
    pattern.reserve(findString.size() * 2);
    for (const QChar c : std::as_const(findString)) {
        if (FindLiteralCharacters.contains(c))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    Highlighter *highlighter = m_context.textView->highlighter;
    highlighter->markFound(pattern, caseSensitivityFind);
    // The count comes from the highlighter after markFound, so it covers this page only.
    if (highlighter->foundCount() > 0)
        m_context.statusBar->showMessage(tr("Намерени на тази страница: %1").arg(highlighter->foundCount()),
                                         WindowContext::StatusTimeoutMs);
    else
        m_context.statusBar->showMessage(tr("„%1“ не се среща на тази страница.").arg(findString),
                                         WindowContext::StatusTimeoutMs);
}

bool OutputController::writeViewToFile(const QString &fileName, bool asHtml)
{
    // asHtml picks the format: false from SlotSaveAs, true from SlotExportHTML.
    return Exporter::writeDocument(m_context.window, m_context.textView->document(), fileName, asHtml);
}

void OutputController::SlotSaveAs()
{
    const QString fileName = Exporter::askFileName(m_context.window, Exporter::PlainText);
    // An empty name means no file was chosen, and nothing is written.
    if (!fileName.isEmpty())
        writeViewToFile(fileName, false);
}

void OutputController::SlotExportHTML()
{
    const QString fileName = Exporter::askFileName(m_context.window, Exporter::Html);
    if (!fileName.isEmpty())
        writeViewToFile(fileName, true);
}

void OutputController::SlotExportPDF()
{
    const QString fileName = Exporter::askFileName(m_context.window, Exporter::Pdf);
    if (!fileName.isEmpty())
        Exporter::writePdf(m_context.window, m_context.textView->document(), fileName);
}

void OutputController::SlotPrintPreview()
{
    auto *preview = new PrintPreview(m_context.textView->document(), m_context.window);
    // Window-modal, so it blocks only the window it belongs to; WA_DeleteOnClose frees it on
    // closing, since nothing here keeps the pointer.
    preview->setWindowModality(Qt::WindowModal);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->show();
}

void OutputController::SlotPrint()
{
    // The printer lives only for this call. Full-page mode puts the page origin at the paper's
    // corner rather than inside the printable margins.
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    // The view's own print honours the range chosen in the dialog, the selection included.
    if (Dialogs::print(m_context.window, &printer, QStringLiteral("Print Document"),
                       m_context.textView->textCursor().hasSelection()))
        m_context.textView->print(&printer);
}
