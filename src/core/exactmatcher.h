#pragma once

#include <QtGlobal>

#include <algorithm>
#include <string>

// Finds a string of code units (UTF-16 text or UTF-8 bytes) exactly, as
// QStringMatcher and QByteArrayMatcher do with case, but faster on verse-length
// text: blocks are first checked for two of the pattern's units (its last and its
// middle one, which differ more often than neighbours do, e.g. in the UTF-8 bytes
// of Cyrillic) with comparisons the compiler vectorises, and only candidates are
// compared in full.
template <typename Unit> class ExactMatcher
{
public:
    ExactMatcher() = default;
    explicit ExactMatcher(std::basic_string<Unit> needle)
        : pattern(std::move(needle))
    {
    }

    // Start of the first occurrence at or after `from`, or -1.
    qsizetype indexIn(const Unit *text, qsizetype size, qsizetype from = 0) const
    {
        const auto length = qsizetype(pattern.size());
        if (from < 0 || from > size)
            return -1;
        if (length == 0)
            return from;
        const Unit *units = pattern.data();
        const qsizetype last = size - length;
        auto matchesAt = [&](qsizetype i) { return std::equal(units, units + length, text + i); };

        const qsizetype lastAt = length - 1;
        const qsizetype middleAt = length / 2 == lastAt ? 0 : length / 2;
        const Unit lastUnit = units[lastAt];
        const Unit middleUnit = units[middleAt];
        qsizetype i = from;
        // Whole blocks without a candidate are passed over; the fixed-length inner loop
        // has no early exit and no calls, so it vectorises.
        constexpr qsizetype Block = 32;
        for (; i + Block - 1 <= last; i += Block) {
            const Unit *block = text + i;
            // Flags as wide as the units, so the vector lanes keep their width.
            Unit any = 0;
            for (qsizetype k = 0; k < Block; ++k)
                any |= Unit((block[k + lastAt] == lastUnit) & (block[k + middleAt] == middleUnit));
            if (!any)
                continue;
            for (qsizetype k = 0; k < Block; ++k) {
                if (block[k + lastAt] == lastUnit && matchesAt(i + k))
                    return i + k;
            }
        }
        for (; i <= last; ++i) {
            if (text[i + lastAt] == lastUnit && matchesAt(i))
                return i;
        }
        return -1;
    }

private:
    std::basic_string<Unit> pattern;
};
