/*
 * Turns a copied page from the dark palette's colours back to the light palette's. A table built
 * once from both palettes maps each dark RGB value to its light one, kept apart for text and for
 * backgrounds. toLight() applies it to every paragraph's character formats, then to the formats
 * held in each paragraph's layout, then to every table cell. markDark() and isDark() keep a flag
 * on the document itself, so whoever copies the page can tell whether the copy needs toLight().
 */
#include "pagecolours.h"

#include "core/readeroptions.h"

#include <QColor>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

namespace {
// A dynamic property on the document; unset, it reads as false, so a document never marked counts
// as light.
const char kDarkProperty[] = "lumarisDarkColours";

// Full alpha, like QColor::rgb() in lighten(), so only red, green and blue decide a match.
QRgb toRgb(const RgbColour &c)
{
    return qRgb(c.red, c.green, c.blue);
}

// Dark colour -> light colour, one table for text and one for backgrounds.
struct ColourMaps {
    QHash<QRgb, QRgb> foreground;
    QHash<QRgb, QRgb> background;

    ColourMaps()
    {
        const ReaderPalette dark = ReaderPalette::dark();
        const ReaderPalette light = ReaderPalette::light();
        // QHash::insert replaces an existing key: where two dark colours in one table coincide,
        // the later line decides.
        const auto text = [this](const RgbColour &from, const RgbColour &to) {
            foreground.insert(toRgb(from), toRgb(to));
        };
        const auto ground = [this](const RgbColour &from, const RgbColour &to) {
            background.insert(toRgb(from), toRgb(to));
        };
        text(dark.text, light.text);
        text(dark.secondaryText, light.secondaryText);
        text(dark.oldTestamentAccent, light.oldTestamentAccent);
        text(dark.newTestamentAccent, light.newTestamentAccent);
        text(dark.verseMarkText, light.verseMarkText);
        text(dark.findMarkText, light.findMarkText);
        text(dark.warningText, light.warningText);
        text(dark.link, light.link);
        ground(dark.background, light.background);
        ground(dark.oldTestamentAccent, light.oldTestamentAccent);
        ground(dark.newTestamentAccent, light.newTestamentAccent);
        ground(dark.oldTestamentVerseRow, light.oldTestamentVerseRow);
        ground(dark.newTestamentVerseRow, light.newTestamentVerseRow);
        ground(dark.findMarkBackground, light.findMarkBackground);
        for (int i = 0; i < ReaderPalette::SearchColourCount; ++i)
            ground(dark.searchColours[i], light.searchColours[i]);
        // The mixes cover a highlighted row that is also the marked verse, whose background
        // TextView::markColour() mixes from the two in this order; the light side is mixed the
        // same way to match.
        for (int i = 0; i < ReaderPalette::HighlightColourCount; ++i) {
            ground(dark.highlightColours[i], light.highlightColours[i]);
            ground(dark.highlightColours[i].mixedWith(dark.oldTestamentVerseRow),
                   light.highlightColours[i].mixedWith(light.oldTestamentVerseRow));
            ground(dark.highlightColours[i].mixedWith(dark.newTestamentVerseRow),
                   light.highlightColours[i].mixedWith(light.newTestamentVerseRow));
        }
    }

    // True when the format had a dark colour, now light.
    bool lighten(QTextFormat &format) const
    {
        bool changed = false;
        // Only the brush's colour changes, its style stays. A format without the property, or with
        // a colour not in the table, is left alone and does not count as a change.
        const auto swap = [&](int property, const QHash<QRgb, QRgb> &map) {
            if (!format.hasProperty(property))
                return;
            QBrush brush = format.brushProperty(property);
            const auto found = map.constFind(brush.color().rgb());
            if (found == map.constEnd())
                return;
            brush.setColor(QColor::fromRgb(*found));
            format.setProperty(property, QVariant::fromValue(brush));
            changed = true;
        };
        swap(QTextFormat::ForegroundBrush, foreground);
        swap(QTextFormat::BackgroundBrush, background);
        return changed;
    }
};

// Recurses into every child frame, so frames nested in frames are reached too; a cell's format is
// written back only when a colour changed.
void lightenTables(QTextFrame *frame, const ColourMaps &maps)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child)) {
            for (int row = 0; row < table->rows(); ++row) {
                for (int column = 0; column < table->columns(); ++column) {
                    QTextTableCell cell = table->cellAt(row, column);
                    QTextCharFormat format = cell.format();
                    if (maps.lighten(format))
                        cell.setFormat(format);
                }
            }
        }
        lightenTables(child, maps);
    }
}
} // namespace

void PageColours::markDark(QTextDocument *document, bool dark)
{
    document->setProperty(kDarkProperty, dark);
}

bool PageColours::isDark(const QTextDocument *document)
{
    return document->property(kDarkProperty).toBool();
}

void PageColours::toLight(QTextDocument *copy)
{
    // Built on the first call and kept for the rest of the run.
    static const ColourMaps maps;
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
        // Collected first: a new format may merge fragments under a running iterator.
        QList<std::pair<QTextFragment, QTextCharFormat>> changes;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            QTextCharFormat format = it.fragment().charFormat();
            if (maps.lighten(format))
                changes.append({it.fragment(), format});
        }
        for (const auto &[fragment, format] : std::as_const(changes)) {
            QTextCursor cursor(copy);
            // The cursor spans the fragment exactly; setCharFormat() replaces the whole format,
            // which is safe because `format` is the fragment's own with only its colours swapped.
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
        // The highlighter's colours are not in the characters but in the layout's additional
        // formats, so they need this pass of their own.
        QList<QTextLayout::FormatRange> ranges = block.layout()->formats();
        bool changed = false;
        for (QTextLayout::FormatRange &range : ranges)
            changed = maps.lighten(range.format) || changed;
        if (changed)
            block.layout()->setFormats(ranges);
    }
    // Cell backgrounds live in the cells' formats, not in the fragments, so the tables get a pass
    // of their own.
    lightenTables(copy->rootFrame(), maps);
}
