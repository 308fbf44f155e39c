#include "exporter.h"

#include "core/writefailure.h"
#include "display/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QSaveFile>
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

// Writes every byte, retrying short writes and flushes: a write that stops short
// (a full disk) leaves the device without an error, so each byte is accounted for
// here, which either finishes or brings out the system's error.
bool writeAll(QFileDevice &file, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    bool complete = true;
    while (complete && file.bytesToWrite() > 0)
        complete = file.flush() || file.error() == QFileDevice::NoError;
    return complete;
}

// The file a name finally stands for: symbolic links are followed (a bounded
// number of steps), so that a link keeps pointing at the file it pointed at.
QString resolvedTarget(const QString &fileName)
{
    QFileInfo info(fileName);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

// The old file stays readable until the new content is complete: it is written
// over without being truncated first, and on a failure the old bytes are put back
// (they fit: they only take blocks the file already had) before the file gets its
// size. Used only when the folder takes no new file beside it.
QString writeInPlace(const QString &target, const QByteArray &bytes)
{
    QFile file(target);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return WriteFailure::reasonNow(file.errorString());
    const QByteArray old = file.readAll();
    if (file.error() != QFileDevice::NoError || old.size() != file.size())
        return Exporter::tr("Старият файл не може да бъде прочетен");
    file.seek(0);
    if (writeAll(file, bytes) && file.resize(bytes.size()))
        return QString();
    const QString reason = WriteFailure::reasonNow(file.errorString());
    file.unsetError();
    file.seek(0);
    if (!writeAll(file, old) || !file.resize(old.size()))
        return Exporter::tr("%1; старият файл не можа да бъде възстановен").arg(reason);
    return reason;
}

// Replaces fileName only once every byte is written; the reason of a failure, else
// a null string. What is not a regular file (a FIFO, a device) is opened and written
// as any program writes to it, never replaced; a link is followed to its file, and
// that file is replaced.
QString saveAtomically(const QString &fileName, const QByteArray &bytes, bool textMode)
{
    const QString target = resolvedTarget(fileName);
    const QFileInfo info(target);
    QIODevice::OpenMode mode = QIODevice::WriteOnly;
    if (textMode)
        mode |= QIODevice::Text;
    if (info.exists() && !info.isFile() && !info.isDir()) {
        QFile special(target);
        if (!special.open(mode | QIODevice::ExistingOnly) || !writeAll(special, bytes))
            return WriteFailure::reasonNow(special.errorString());
        special.close();
        return special.error() == QFileDevice::NoError ? QString() : WriteFailure::reasonNow(special.errorString());
    }

    QSaveFile file(target);
    if (!file.open(mode)) {
        const QString reason = WriteFailure::reasonNow(file.errorString());
        // A writable file in a folder that takes no new files is written in place.
        if (info.isFile() && info.isWritable())
            return writeInPlace(target, bytes);
        // For a file that exists but is not writable, QSaveFile words the reason
        // itself; opening the file without touching it gives the system's reason.
        QFile probe(target);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly)) {
            const QString probed = WriteFailure::reasonNow(probe.errorString());
            if (probe.error() == QFileDevice::OpenError && info.exists())
                return probed;
        }
        return reason;
    }
    if (!writeAll(file, bytes)) {
        const QString reason = WriteFailure::reasonNow(file.errorString());
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return WriteFailure::reasonNow(file.errorString());
    return QString();
}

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
    return document->toHtml().replace(RichTextMarker, CharsetDeclaration);
}

bool Exporter::writeDocument(QWidget *parent, const QTextDocument *document, const QString &fileName, bool asHtml)
{
    QString reason;
    {
        WaitCursor wait;
        // UTF-8 without a byte-order mark, whatever the locale says.
        const QString text = asHtml ? htmlOf(document) : document->toPlainText();
        reason = saveAtomically(fileName, text.toUtf8(), true);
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
                reason = saveAtomically(fileName, pdf, false);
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
    return copy;
}

void Exporter::warnCannotWrite(QWidget *parent, const QString &fileName, const QString &reason)
{
    Dialogs::warning(parent, QStringLiteral("Lumaris"), tr("Cannot write file %1:\n%2.").arg(fileName, reason));
}
