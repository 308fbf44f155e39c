#include "highlighter.h"

#include "core/wordclass.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {
QColor toColour(const RgbColour &rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// Search patterns say "\w" and "\W" for the search's word class (marks included)
// and run under the search's match limit; the fixed rules are taken as written.
CompiledPattern compile(const QString &pattern, Qt::CaseSensitivity cs, bool fromSearch)
{
    return CompiledPattern(fromSearch ? WordClass::limited(pattern) : pattern, cs == Qt::CaseInsensitive
                                                                                   ? CompiledPattern::Case::Insensitive
                                                                                   : CompiledPattern::Case::Sensitive);
}

HighlightRule makeRule(const QString &pattern, Qt::CaseSensitivity cs, const QTextCharFormat &format,
                       bool fromSearch = false)
{
    HighlightRule rule;
    rule.pattern = compile(pattern, cs, fromSearch);
    rule.format = format;
    return rule;
}

// A colour rule of the page's base: digits, text in parentheses or braces.
HighlightRule makeColourRule(const QString &pattern, const QTextCharFormat &format)
{
    HighlightRule rule = makeRule(pattern, Qt::CaseSensitive, format);
    rule.joinsBlanksBefore = true;
    rule.isBaseColour = true;
    return rule;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == QChar::Nbsp;
}
} // namespace

Highlighter::Highlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
{
    setColours(ReaderPalette::light());
}

QColor Highlighter::accent(bool oldTestament) const
{
    return oldTestament ? otAccent : ntAccent;
}

void Highlighter::setAccentColours(const QColor &ot, const QColor &nt)
{
    otAccent = ot;
    ntAccent = nt;
}

void Highlighter::setColours(const ReaderPalette &palette)
{
    setAccentColours(toColour(palette.oldTestamentAccent), toColour(palette.newTestamentAccent));
    grey = toColour(palette.secondaryText);
    verseMarkText = toColour(palette.verseMarkText);
    findBackground = toColour(palette.findMarkBackground);
    findText = toColour(palette.findMarkText);
    for (int i = 0; i < ReaderPalette::SearchColourCount; ++i)
        searchPalette.at(size_t(i)) = toColour(palette.searchColours[i]);
}

void Highlighter::setBaseRules(quint8 testament, PageKind pageKind)
{
    shownTestament = testament;
    shownPageKind = pageKind;
    rules.clear();
    nextSearchColor = 0;

    // A results page lists both testaments: its digits take the first colour.
    const bool oldTestament = testament == 1 || pageKind == PageKind::Results;
    QTextCharFormat digits;
    digits.setForeground(accent(oldTestament));
    digits.setFontItalic(false);
    rules.append(makeColourRule(tr("[0-9]"), digits));

    QTextCharFormat secondary;
    secondary.setForeground(grey);
    secondary.setFontItalic(false);
    rules.append(makeColourRule(tr("\\([А-Яа-яA-Za-z0-9 \"_.,:;!?*/<>'=\\+\\-]+\\)"), secondary));
    rules.append(makeColourRule(tr("\\{[А-Яа-яA-Za-z0-9 \"_.,:;!?*/<>'=\\+\\-]+\\}"), secondary));
}

void Highlighter::removeFirst(bool verseMark)
{
    for (qsizetype i = 0; i < rules.size(); ++i) {
        if (verseMark ? rules.at(i).isVerseMark : rules.at(i).isFindMark) {
            rules.removeAt(i);
            return;
        }
    }
}

void Highlighter::markVerse(int verse)
{
    removeFirst(true);
    QTextCharFormat mark;
    mark.setBackground(accent(shownTestament == 1));
    mark.setForeground(verseMarkText);
    // "[^ ] 5\." : the character before the space keeps "15." from matching verse 5.
    HighlightRule rule = makeRule(tr("[^ ] %1\\.").arg(verse), Qt::CaseSensitive, mark);
    rule.isVerseMark = true;
    rules.append(rule);
    reformatDocument();
}

void Highlighter::addSearchPatterns(const QStringList &patterns, Qt::CaseSensitivity cs)
{
    for (const QString &pattern : patterns) {
        QTextCharFormat format;
        format.setBackground(searchPalette.at(nextSearchColor));
        rules.append(makeRule(pattern, cs, format, true));
        nextSearchColor = quint8((nextSearchColor + 1) % searchPalette.size());
    }
    if (shownPageKind == PageKind::Results) {
        QTextCharFormat reference;
        reference.setForeground(accent(true));
        reference.setFontWeight(QFont::Bold);
        reference.setFontItalic(false);
        rules.append(makeRule(tr("[0-9А-Я]+[А-Яа-я0-9 :]+[0-9]\\."), Qt::CaseSensitive, reference));
    }
    reformatDocument();
}

void Highlighter::markFound(const QString &pattern, Qt::CaseSensitivity cs)
{
    removeFirst(false);
    QTextCharFormat found;
    found.setBackground(findBackground);
    found.setForeground(findText);
    HighlightRule rule = makeRule(pattern, cs, found);
    rule.isFindMark = true;
    rules.append(rule);
    foundStretches = 0;
    countingFound = true;
    reformatDocument();
    countingFound = false;
}

void Highlighter::reformatDocument()
{
    QTextDocument *page = document();
    if (!page || page->isEmpty())
        return;
    // rehighlight() lays the document out again after every paragraph, which makes a
    // chapter table (every cell a paragraph) cost the square of its size: seconds for
    // a long Psalm on each click. A format change over the whole document is one
    // change: the paragraphs are re-formatted through contentsChange.
    // The change reaches the highlighter only through a layout; make sure there is one.
    page->documentLayout();
    // Laid out at once, that change still holds the window for a second on a results
    // page of 20,000 lines. Without a page size the layout skips the change; setting
    // the size back lays the page out as a fresh one: the first screen at once and the
    // rest in steps between events.
    emit reformatStarting();
    const QSizeF pageSize = page->pageSize();
    page->setPageSize(QSizeF(0, 0));
    QTextCursor everything(page);
    everything.select(QTextCursor::Document);
    everything.mergeCharFormat(QTextCharFormat());
    page->setPageSize(pageSize);
    emit reformatFinished();
}

void Highlighter::setEnabled(bool on)
{
    enabled = on;
}

bool Highlighter::isNameCell() const
{
    if (shownPageKind != PageKind::Text)
        return false;
    const QTextBlock block = currentBlock();
    QTextTable *table = QTextCursor(block).currentTable();
    return table && table->cellAt(block.position()).row() == 0;
}

void Highlighter::highlightBlock(const QString &text)
{
    if (!enabled)
        return;
    // An empty paragraph (every result line is followed by one) takes no format:
    // no rule is asked about it.
    if (!text.isEmpty()) {
        // Checked once here rather than by every match.
        const CompiledPattern::Text checked =
            text.isValidUtf16() ? CompiledPattern::Text::Checked : CompiledPattern::Text::Unchecked;
        // A translation's name ("RV1909") is no verse: its digits keep the name's colour.
        const bool name = isNameCell();
        for (const HighlightRule &rule : std::as_const(rules)) {
            if (!(name && rule.isBaseColour))
                applyRule(rule, text, checked);
        }
    }
    setCurrentBlockState(0);
}

void Highlighter::applyRule(const HighlightRule &rule, const QString &text, CompiledPattern::Text checked)
{
    rule.pattern.forEachMatch(text, 0, checked, [&](qsizetype start, qsizetype length) {
        // An empty match ("^", "$") takes no format.
        if (length == 0)
            return;
        qsizetype formatStart = start;
        if (rule.joinsBlanksBefore) {
            while (formatStart > 0 && isBlank(text.at(formatStart - 1)))
                --formatStart;
        }
        setFormat(int(formatStart), int(start + length - formatStart), rule.format);
        if (rule.isFindMark && countingFound)
            ++foundStretches;
    });
}
