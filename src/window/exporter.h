#pragma once

#include <QCoreApplication>
#include <QString>

class QTextDocument;
class QWidget;

// Saves a text view's document as plain text, HTML or PDF: asks for the file's
// name, turns the page into the format's bytes and hands them to SafeSave, which
// replaces a file only once its new content is complete.
//
// Every failure (a file that cannot be opened, a write or commit that fails, a PDF
// the printer cannot produce) shows the warning "Cannot write file %1:\n%2." with the
// reason, the common causes worded in Bulgarian (WriteFailure).
class Exporter
{
    Q_DECLARE_TR_FUNCTIONS(Exporter)

public:
    enum Format { PlainText, Html, Pdf };

    struct Command {
        QString caption;
        QString proposedName;
        QString filter;
        QString suffix;
    };
    static Command command(Format format);

    // The name as typed, with the format's suffix appended when it has none:
    // "chapter" -> "chapter.txt", "chapter.doc" stays.
    static QString withSuffix(const QString &fileName, Format format);

    // Asks for a file name with the format's caption, proposed name and filter; empty
    // when cancelled, else the name with the suffix rule applied.
    static QString askFileName(QWidget *parent, Format format);

    // UTF-8 without a byte-order mark; HTML with content="1" turned into a character-set declaration.
    static bool writeDocument(QWidget *parent, const QTextDocument *document, const QString &fileName, bool asHtml);
    // Printed by a high-resolution printer in PDF format.
    static bool writePdf(QWidget *parent, const QTextDocument *document, const QString &fileName);
    // A copy of a page for printing (the caller owns it): the text with the
    // highlighter's colours, light whatever the theme, not laid out until its
    // printer's page size is set, so it is laid out once, for the printer's pages.
    static QTextDocument *printableCopy(const QTextDocument *document);

    static QString htmlOf(const QTextDocument *document);

private:
    static void warnCannotWrite(QWidget *parent, const QString &fileName, const QString &reason);
};
