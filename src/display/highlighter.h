#pragma once

#include "core/compiledpattern.h"
#include "core/readeroptions.h"
#include "core/windowstate.h"

#include <QColor>
#include <QList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <array>

class QTextDocument;

struct HighlightRule {
    QTextCharFormat format;
    CompiledPattern pattern;
    bool isVerseMark = false;
    bool isFindMark = false;
    // A format that shows only on ink (a text colour) may take in the blanks before
    // a match: the blank looks the same, and a line then has one stretch of format
    // fewer. Qt shapes every such stretch as a text item of its own, so in a chapter
    // cell ("\u00a0 17. ...") the number's colour costs one item instead of two.
    bool joinsBlanksBefore = false;
    // One of the base colours (digits, parentheses, braces), which colour the verses
    // but stay off the translations' names.
    bool isBaseColour = false;
};

// Colours the page of a window's text view, rule by rule in list order: the base
// rules (digits, text in parentheses and braces), search patterns, the reference
// at the start of a result line, the current verse and the find mark. Where rules
// overlap, the last matching rule's format wins.
class Highlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit Highlighter(QTextDocument *document);

    // Back to the three base rules, coloured for the testament and page kind on
    // show (1 text page, 2 results page). Does not re-format.
    void setBaseRules(quint8 testament, PageKind pageKind);
    void setAccentColours(const QColor &ot, const QColor &nt);
    // Every colour the rules draw with, from the theme's palette. Does not re-format.
    void setColours(const ReaderPalette &palette);
    // Replaces the verse mark with one for `verse` and re-formats.
    void markVerse(int verse);
    // Appends one rule per pattern, each with the next palette colour, plus the
    // reference rule on a results page; re-formats.
    void addSearchPatterns(const QStringList &patterns, Qt::CaseSensitivity cs);
    // Replaces the find mark (the palette's find colours) and re-formats. `pattern` is a regular
    // expression: escape plain text before passing it.
    void markFound(const QString &pattern, Qt::CaseSensitivity cs);
    // Stretches of text the find mark covered when markFound() re-formatted the page.
    int foundCount() const { return foundStretches; }
    // While off, paragraphs formatted get no highlight. Does not re-format.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled; }

    const QList<HighlightRule> &ruleList() const { return rules; }

signals:
    // Around a re-format of the whole page, which lays the page out afresh in steps:
    // a view keeps its place through it.
    void reformatStarting();
    void reformatFinished();

protected:
    void highlightBlock(const QString &text) override;

private:
    QColor accent(bool oldTestament) const;
    // True for a cell of the chapter table's first row, which names the translations.
    bool isNameCell() const;
    void removeFirst(bool verseMark);
    // Gives every match of `rule` in the paragraph `text` the rule's format.
    void applyRule(const HighlightRule &rule, const QString &text, CompiledPattern::Text checked);
    // Re-formats every paragraph with the current rules.
    void reformatDocument();

    QList<HighlightRule> rules;
    // Testament of the chapter on the page (the plan's chapter in systematic reading).
    quint8 shownTestament = 1;
    PageKind shownPageKind = PageKind::Text;
    // The light palette's until setColours() gives others.
    QColor otAccent;
    QColor ntAccent;
    QColor grey;
    QColor verseMarkText;
    QColor findBackground;
    QColor findText;
    std::array<QColor, ReaderPalette::SearchColourCount> searchPalette;
    quint8 nextSearchColor = 0;
    bool enabled = true;
    int foundStretches = 0;
    // Only the re-format of markFound() counts: later re-formats paint the mark again.
    bool countingFound = false;
};
