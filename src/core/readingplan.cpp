/*
 * Splits the chapter sequence into the reading plan's daily groups using a table of group sizes,
 * and finds where a group begins by summing the sizes before it. groupChapters turns a group's
 * sequence positions into chapter references through the canon's per-position book and chapter
 * tables. clampPosition, canStep and step keep a position (group, chapter within the group, verse)
 * inside the plan as the reader moves through it.
 */
#include "readingplan.h"

#include <algorithm>

// clang-format off
const std::array<quint8, ReadingPlan::GroupCount> ReadingPlan::sysReadGroupSizes = {
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, //   1-22
    4, 4, 4, 4, 4, 4, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, //  23-44
    5, 5, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 4, 4, 4, 4, 4, 4, 4, 4, 3, //  45-66
    4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 4, 4, 4, 4, 4, 5, 4, 4, 4, 4, 4, //  67-88
    4, 5, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 4, 4, 5, 4, 5, 5, 5, 4, 4, //  89-110
    4, 4, 4, 5, 5, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 8, 8, 8, 8, 8, 8, 8, // 111-132
    8, 8, 8, 8, 8, 8, 8, 6, 8, 8, 8, 9, 4, 4, 4, 4, 4, 4, 4, 3, 4, 4, // 133-154
    4, 4, 4, 5, 5, 5, 4, 5, 5, 5, 5, 5, 5, 5, 4, 4, 4, 4, 5, 4, 4, 5, // 155-176
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, // 177-198
    4, 4, 4, 5, 6, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 5, 6, 5, 4, // 199-220
    5, 3, 5, 4, 5, 7, 3, 3, 5, 7, 7, 4, 4, 4, 4, 4, 4, 4, 4, 3, 4, 3, // 221-242
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, // 243-264
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 3, 5, 3, 4, 4, 4, 4, 4, 4, // 265-286
    4, 4, 4, 4, 5, 6, 6, 4, 4, 5, 3, 6, 4, 4, 5, 4, 4, 5, 5, 4, 4, 4, // 287-308
};
// clang-format on

int ReadingPlan::groupSize(int group)
{
    // The table is zero-based while groups count from 1, hence group - 1.
    return group >= 1 && group <= GroupCount ? sysReadGroupSizes[group - 1] : 0;
}

int ReadingPlan::groupStart(int group)
{
    // Sums the sizes of the groups before this one: group 1 starts at 0, and group 2 at 4. For a
    // group past 308 the loop stops at the table's end, giving the total of all sizes.
    int start = 0;
    for (int g = 1; g < group && g <= GroupCount; ++g)
        start += sysReadGroupSizes[g - 1];
    return start;
}

void ReadingPlan::groupChapters(const CanonTables &canon, int group, QList<ChapterRef> &list)
{
    list.clear();
    const int size = groupSize(group);
    const int start = groupStart(group);
    // n is a zero-based position in the chapter sequence, used to index the canon's chapterBook
    // and chapterNumber tables. A group outside 1..308 has size 0, so the loop does not run.
    for (int j = 0; j < size; ++j) {
        const int n = start + j;
        const quint8 book = canon.chapterBook[n];
        list.append(ChapterRef{CanonTables::testamentOf(book), book, canon.chapterNumber[n]});
    }
}

void ReadingPlan::clampPosition(quint16 &group, quint8 &chapter, quint8 &verse)
{
    // The group is clamped first because the chapter's upper bound is that group's size.
    group = quint16(std::clamp<int>(group, 1, GroupCount));
    chapter = quint8(std::clamp<int>(chapter, 1, groupSize(group)));
    if (verse == 0)
        verse = 1;
}

bool ReadingPlan::canStep(Step step, int group, int chapter, int groupChapters)
{
    switch (step) {
    case Step::PreviousGroup:
        return group > 1;
    case Step::PreviousChapter:
        return chapter > 1;
    case Step::NextChapter:
        return chapter < groupChapters;
    case Step::NextGroup:
        return group < GroupCount;
    }
    // Reached only for a value outside the four enumerators.
    return false;
}

bool ReadingPlan::step(const CanonTables &canon, Step step, quint16 &group, quint8 &chapter, quint8 &verse,
                       QList<ChapterRef> &chapters)
{
    // canStep judges NextChapter by chapters.size(), so chapters must hold the current group's
    // list when step is called.
    if (!canStep(step, group, chapter, int(chapters.size())))
        return false;
    switch (step) {
    case Step::PreviousGroup:
        // The group is moved before the list is rebuilt, so groupChapters reads the new group. The
        // chapter then comes from the new list's size.
        groupChapters(canon, --group, chapters);
        chapter = quint8(chapters.size());
        break;
    case Step::PreviousChapter:
        --chapter;
        break;
    case Step::NextChapter:
        ++chapter;
        break;
    case Step::NextGroup:
        groupChapters(canon, ++group, chapters);
        chapter = 1;
        break;
    }
    // Every successful step, whether within a group or across groups, starts at verse 1.
    verse = 1;
    return true;
}
