#pragma once

#include <QString>

#include <array>

// Finds a string in text with case ignored, comparing the case-folded form of each
// UTF-16 unit through one table. It gives the results of
// QStringMatcher(pattern, Qt::CaseInsensitive) for a pattern without surrogates
// (folding never maps a character outside the Basic Multilingual Plane into it),
// and is several times faster: blocks of text are first checked for units that fold
// to the pattern's last and middle units (comparisons with constants, which the
// compiler vectorises), and only candidates are compared unit by unit.
class FoldedMatcher
{
public:
    FoldedMatcher() = default;
    explicit FoldedMatcher(const QString &pattern);

    // Start of the first occurrence at or after `from`, or -1.
    qsizetype indexIn(QStringView text, qsizetype from = 0) const;

    // QChar::toCaseFolded of every unit; surrogates stand for themselves.
    static char16_t fold(char16_t unit) { return table()[unit]; }

private:
    static const std::array<char16_t, 0x10000> &table();

    using Variants = std::array<char16_t, 4>;
    // Fills `variants` with the units that fold to `unit`, repeating the first to
    // fill the places; false when there are more than four.
    static bool collectVariants(char16_t unit, Variants &variants);

    std::u16string folded;
    // The units that fold to the pattern's units at lastAt and middleAt.
    qsizetype lastAt = 0;
    qsizetype middleAt = 0;
    Variants lastVariants{};
    Variants middleVariants{};
    // Whether both have at most four variants; otherwise the scan goes through the table.
    bool byVariants = false;
};
