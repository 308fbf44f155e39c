// What a window does with the page it shows: find in it, save it as text, HTML or
// PDF, print or preview it, and the information pages shown in its place.

#include "mainwindow.h"

#include "display/dialogs.h"
#include "display/finddialog.h"
#include "display/highlighter.h"
#include "display/textview.h"
#include "window/exporter.h"
#include "window/infopages.h"
#include "window/mainobject.h"
#include "window/printpreview.h"

#include <QAction>
#include <QPrinter>

namespace {
// Regular-expression characters that find-in-text takes literally. Backslash, "^",
// "$" and "|" keep their meaning on purpose: "a|b" finds either word.
const QString FindLiteralCharacters = QStringLiteral("()[]{}+*.?");
} // namespace

void MainWindow::connectOutputActions()
{
    connect(m_saveAsAct, &QAction::triggered, this, &MainWindow::SlotSaveAs);
    connect(m_exportHtmlAct, &QAction::triggered, this, &MainWindow::SlotExportHTML);
    connect(m_exportPdfAct, &QAction::triggered, this, &MainWindow::SlotExportPDF);
    connect(m_printPreviewAct, &QAction::triggered, this, &MainWindow::SlotPrintPreview);
    connect(m_printAct, &QAction::triggered, this, &MainWindow::SlotPrint);
    connect(m_findAct, &QAction::triggered, this, &MainWindow::SlotFind);
    connect(m_listenAct, &QAction::triggered, this, &MainWindow::SlotListen);
    connect(m_optionsAct, &QAction::triggered, this, &MainWindow::SlotOptions);
    connect(m_helpAct, &QAction::triggered, this, &MainWindow::SlotHelp);
    connect(m_translationsInfoAct, &QAction::triggered, this, &MainWindow::SlotTranslationsInfo);
    connect(m_aboutAct, &QAction::triggered, this, &MainWindow::SlotAbout);
}

void MainWindow::SlotFind()
{
    auto *dialog = new FindDialog(m_lastFindString, this);
    dialog->show();
    // Direct, so the window marks the text before the dialog is gone.
    connect(dialog, &FindDialog::findGo, this, &MainWindow::SlotFindGo, Qt::DirectConnection);
}

void MainWindow::SlotFindGo(QString findString, Qt::CaseSensitivity caseSensitivityFind)
{
    m_lastFindString = findString;
    QString pattern;
    pattern.reserve(findString.size() * 2);
    for (const QChar c : std::as_const(findString)) {
        if (FindLiteralCharacters.contains(c))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    m_textView->highlighter->markFound(pattern, caseSensitivityFind);
}

bool MainWindow::writeViewToFile(const QString &fileName, bool asHtml)
{
    return Exporter::writeDocument(this, m_textView->document(), fileName, asHtml);
}

void MainWindow::SlotSaveAs()
{
    const QString fileName = Exporter::askFileName(this, Exporter::PlainText);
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
    preview->setWindowModality(Qt::WindowModal);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->show();
}

void MainWindow::SlotPrint()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    // The view's own print honours the range chosen in the dialog, the selection included.
    if (Dialogs::print(this, &printer, QStringLiteral("Print Document"), m_textView->textCursor().hasSelection()))
        m_textView->print(&printer);
}

void MainWindow::showInfoPage(const QString &html)
{
    m_textView->setPageKind(quint8(PageKind::Text));
    syncViewPosition();
    m_textView->resetPage();
    m_textView->setToolTip(QString());
    // No verse, reference or search formatting on these pages.
    m_textView->highlighter->setEnabled(false);
    m_textView->insertPageHtml(html);
    m_textView->highlighter->setEnabled(true);
}

void MainWindow::SlotHelp()
{
    showInfoPage(InfoPages::helpPageHtml(InfoPages::shortcutRows(*this)));
}

void MainWindow::SlotAbout()
{
    showInfoPage(InfoPages::aboutPageHtml());
}

void MainWindow::SlotTranslationsInfo()
{
    if (!m_mainObject || m_mainObject->translations.isEmpty())
        return;
    showInfoPage(InfoPages::translationsPageHtml(m_mainObject->translations));
}
