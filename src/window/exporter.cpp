#include "exporter.h"

#include "core/safesave.h"
#include "core/writefailure.h"
#include "display/dialogs.h"
#include "display/pagecolours.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>

namespace {
// Qt marks its rich-text output with <meta name="qrichtext" content="1" />; the
// replacement turns that attribute into a character-set declaration.
const QString RichTextMarker = QStringLiteral("content=\"1\"");
const QString CharsetDeclaration = QStringLiteral("content=\"text/html;charset=UTF-8\"");

class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Qt's PDF writer ends every complete file with this trailer; a file cut short lacks it.
bool isCompletePdf(const QByteArray &pdf)
{
    return pdf.startsWith("%PDF") && pdf.trimmed().endsWith("%%EOF");
}
} // namespace

Exporter::Command Exporter::command(Format format)
{
    switch (format) {
    case PlainText:
        return {QStringLiteral("Save As"), QStringLiteral("New.txt"), QStringLiteral("*.*"), QStringLiteral(".txt")};
    case Html:
        return {QStringLiteral("Export HTML"), QStringLiteral("New.html"), QStringLiteral("*.html"),
                QStringLiteral(".html")};
    case Pdf:
        break;
    }
    return {QStringLiteral("Export PDF"), QStringLiteral("New.pdf"), QStringLiteral("*.pdf"), QStringLiteral(".pdf")};
}

QString Exporter::withSuffix(const QString &fileName, Format format)
{
    if (QFileInfo(fileName).suffix().isEmpty())
        return fileName + command(format).suffix;
    return fileName;
}

QString Exporter::askFileName(QWidget *parent, Format format)
{
    const Command c = command(format);
    const QString name = Dialogs::getSaveFileName(parent, c.caption, c.proposedName, c.filter);
    if (name.isEmpty())
        return QString();
    return withSuffix(name, format);
}

QString Exporter::htmlOf(const QTextDocument *document)
{
    // A page shown dark is saved with the light colours, as it prints.
    if (PageColours::isDark(document)) {
        const std::unique_ptr<QTextDocument> copy(document->clone());
        PageColours::toLight(copy.get());
        return copy->toHtml().replace(RichTextMarker, CharsetDeclaration);
    }
    return document->toHtml().replace(RichTextMarker, CharsetDeclaration);
}

bool Exporter::writeDocument(QWidget *parent, const QTextDocument *document, const QString &fileName, bool asHtml)
{
    QString reason;
    {
        WaitCursor wait;
        // UTF-8 without a byte-order mark, whatever the locale says.
        const QString text = asHtml ? htmlOf(document) : document->toPlainText();
        reason = SafeSave::save(fileName, text.toUtf8(), SafeSave::Mode::Text);
    }
    if (!reason.isNull()) {
        warnCannotWrite(parent, fileName, reason);
        return false;
    }
    return true;
}

bool Exporter::writePdf(QWidget *parent, const QTextDocument *document, const QString &fileName)
{
    // The printer writes to a file of its own and says nothing when it fails, so it
    // prints into a temporary file first; the result then replaces the target in one step.
    QString reason;
    {
        WaitCursor wait;
        QTemporaryFile produced(QDir(QDir::tempPath()).filePath(QStringLiteral("lumaris-XXXXXX.pdf")));
        if (!produced.open()) {
            reason = WriteFailure::reasonNow(produced.errorString());
        } else {
            produced.close();
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(produced.fileName());
            // Printing copies the page again; a copy of the view's own page would be
            // laid out at the view's width first, when its margins are set.
            const std::unique_ptr<QTextDocument> copy(printableCopy(document));
            copy->print(&printer);

            QByteArray pdf;
            if (printer.printerState() != QPrinter::Error && produced.open())
                pdf = produced.readAll();
            if (!isCompletePdf(pdf))
                reason = tr("Принтерът не можа да създаде PDF файла");
            else
                reason = SafeSave::save(fileName, pdf, SafeSave::Mode::Binary);
        }
    }
    if (!reason.isNull()) {
        warnCannotWrite(parent, fileName, reason);
        return false;
    }
    return true;
}

QTextDocument *Exporter::printableCopy(const QTextDocument *document)
{
    QTextDocument *copy = document->clone();
    // Without a page size nothing is laid out: every setting made before the
    // printer's page would otherwise lay the whole copy out again.
    copy->setPageSize(QSizeF(0, 0));
    // The highlighter's colours are kept beside the text, in each paragraph's layout.
    for (QTextBlock from = document->begin(), to = copy->begin(); from.isValid() && to.isValid();
         from = from.next(), to = to.next())
        to.layout()->setFormats(from.layout()->formats());
    if (PageColours::isDark(document))
        PageColours::toLight(copy);
    return copy;
}

void Exporter::warnCannotWrite(QWidget *parent, const QString &fileName, const QString &reason)
{
    Dialogs::warning(parent, QStringLiteral("Lumaris"), tr("Cannot write file %1:\n%2.").arg(fileName, reason));
}
