#pragma once

#include <QByteArray>
#include <QString>

// Turns the markup of one module entry into one line of plain text, around
// libsword's own rendering:
//
//     raw entry -> prepareMarkup -> libsword plain rendering -> finish
//
// prepareMarkup works on the raw bytes (markup is ASCII, the text may be
// Latin-1 or UTF-8) and finish on the rendered UTF-8 text.
class TextCleaner
{
public:
    // Stands where a note or a tag was taken out; finish() turns it into a space
    // only where two words would otherwise touch ("God[note]created").
    static constexpr char SoftBreak = '\x1e';

    // Cuts what follows the end of a book (a glossary or appendix that the module
    // keeps in the last verse); drops headings that are not canonical and the
    // word wrappers that carry Strong's numbers and morphology; replaces every
    // note (OSIS/ThML/TEI <note>, GBF <RF>..<Rf>) by a SoftBreak, and puts one
    // where a quotation or a supplied word touches the next word
    // ("he,”</q><w>they", "siendo</transChange><w>Sadoc").
    static QByteArray prepareMarkup(const QByteArray &raw);

    // Removes leftover tags such as Strong's residue "<H1234>" and paragraph
    // marks, replaces stray angle brackets (the reader shows lines as HTML),
    // resolves soft breaks and collapses white space into single spaces.
    static QString finish(const QString &rendered);

    // A module's "About" text (RTF-style escapes, plain text otherwise) as HTML.
    static QString aboutToHtml(const QString &about);
};
