/*
 * Builds one shared table of case-folded UTF-16 units and searches text for a pattern folded
 * through it. The constructor folds the pattern once and collects every unit that folds to its
 * last and middle units. When each has at most four such units, indexIn scans blocks of 16
 * positions for candidates before comparing in full; otherwise, and for the tail of the text, it
 * checks each position's folded last unit.
 */
#include "foldedmatcher.h"

const std::array<char16_t, 0x10000> &FoldedMatcher::table()
{
    // Built once, on first use, and shared by every matcher; a surrogate half maps to itself.
    static const std::array<char16_t, 0x10000> folds = [] {
        std::array<char16_t, 0x10000> units{};
        for (uint u = 0; u < 0x10000; ++u) {
            const auto unit = char16_t(u);
            units[u] = QChar::isSurrogate(u) ? unit : QChar::toCaseFolded(unit);
        }
        return units;
    }();
    return folds;
}

bool FoldedMatcher::collectVariants(char16_t unit, Variants &variants)
{
    const auto &folds = table();
    size_t count = 0;
    // Scans all 65,536 units in ascending order, so a fifth unit that folds to `unit` makes the
    // result false.
    for (uint u = 0; u < 0x10000; ++u) {
        if (folds[u] != unit)
            continue;
        if (count == variants.size())
            return false;
        variants[count++] = char16_t(u);
    }
    // Pads with the first variant so all four comparisons in candidate stay meaningful: 'A' and
    // 'a' give {A, a, A, A}. With no variant (count 0) nothing is padded and the result is false.
    for (size_t i = count; i > 0 && i < variants.size(); ++i)
        variants[i] = variants[0];
    return count > 0;
}

FoldedMatcher::FoldedMatcher(const QString &pattern)
{
    const auto &folds = table();
    folded.reserve(size_t(pattern.size()));
    for (QChar c : pattern)
        folded.push_back(folds[c.unicode()]);
    if (folded.empty())
        return;
    lastAt = qsizetype(folded.size()) - 1;
    // Length 5 gives lastAt 4 and middleAt 2; lengths 1 and 2 give middleAt 0, so the middle check
    // differs from the last one whenever the pattern has two units.
    middleAt = qsizetype(folded.size()) / 2 == lastAt ? 0 : qsizetype(folded.size()) / 2;
    byVariants = collectVariants(folded[size_t(lastAt)], lastVariants) &&
                 collectVariants(folded[size_t(middleAt)], middleVariants);
}

qsizetype FoldedMatcher::indexIn(QStringView text, qsizetype from) const
{
    const auto length = qsizetype(folded.size());
    if (from < 0 || from > text.size())
        return -1;
    if (length == 0)
        return from;
    const auto &folds = table();
    const char16_t *units = text.utf16();
    const char16_t *pattern = folded.data();
    const qsizetype last = text.size() - length;
    // Callers pass only i up to last, so i + j stays inside the text.
    auto matchesAt = [&](qsizetype i) {
        qsizetype j = 0;
        while (j < length && folds[units[i + j]] == pattern[j])
            ++j;
        return j == length;
    };

    qsizetype i = from;
    if (byVariants) {
        // Copied into locals so candidate compares against constants.
        const char16_t a0 = lastVariants[0], a1 = lastVariants[1], a2 = lastVariants[2], a3 = lastVariants[3];
        const char16_t b0 = middleVariants[0], b1 = middleVariants[1], b2 = middleVariants[2], b3 = middleVariants[3];
        // Whole blocks without a candidate are passed over; the fixed-length inner loop
        // has no early exit and no calls, so the compiler vectorises it.
        constexpr qsizetype Block = 16;
        auto candidate = [=](const char16_t *at) {
            const char16_t u = at[lastAt];
            const char16_t v = at[middleAt];
            return char16_t(((u == a0) | (u == a1) | (u == a2) | (u == a3)) &
                            ((v == b0) | (v == b1) | (v == b2) | (v == b3)));
        };
        // The condition keeps block[k + lastAt] inside the text for every k of the block.
        for (; i + Block - 1 <= last; i += Block) {
            const char16_t *block = units + i;
            char16_t any = 0;
            for (qsizetype k = 0; k < Block; ++k)
                any |= candidate(block + k);
            if (!any)
                continue;
            // Rechecks the block position by position so that the earliest match is returned.
            for (qsizetype k = 0; k < Block; ++k) {
                if (candidate(block + k) && matchesAt(i + k))
                    return i + k;
            }
        }
    }
    for (; i <= last; ++i) {
        if (folds[units[i + lastAt]] == pattern[lastAt] && matchesAt(i))
            return i;
    }
    return -1;
}
