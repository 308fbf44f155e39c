#pragma once

#include "core/canontables.h"

#include <QList>

#include <array>

// The systematic (daily) reading plan: the 1361 chapters of the chapter sequence
// cut into 308 consecutive groups, one group per reading day.
class ReadingPlan
{
public:
    static constexpr int GroupCount = 308;

    // Chapters in groups 1..308, in order; they add up to CanonTables::ChapterCount.
    static const std::array<quint8, GroupCount> sysReadGroupSizes;

    // Number of chapters of a group (1..308); 0 for any other number.
    static int groupSize(int group);
    // Position in the chapter sequence of the first chapter of a group (1..308).
    static int groupStart(int group);

    // Replaces the contents of `list` with the chapters of `group` (1..308), e.g.
    // group 1 -> Genesis 1, 2, 3, 4. A group outside the plan leaves `list` empty.
    static void groupChapters(const CanonTables &canon, int group, QList<ChapterRef> &list);

    // Brings a plan position read from a damaged store into range: the group into
    // 1..308, the chapter position into 1..the group's size, verse 0 to 1.
    // Example: 0^9^0 -> 1^4^1, 400^1^3 -> 308^1^3.
    static void clampPosition(quint16 &group, quint8 &chapter, quint8 &verse);

    // The four ways through the plan: a chapter of the day back or on, a day back or on.
    enum class Step { PreviousGroup, PreviousChapter, NextChapter, NextGroup };
    // Whether `step` leads anywhere from chapter position `chapter` of `group`, a
    // group of `groupChapters` chapters: false at the plan's bounds.
    static bool canStep(Step step, int group, int chapter, int groupChapters);
    // Takes the step: the verse goes back to 1 and `chapters` follows the group; a
    // day back starts at its last chapter, a day on at its first. At a bound nothing
    // changes and the result is false.
    // Example: 2^1^7 PreviousGroup -> 1^4^1 (Genesis 1-4, at Genesis 4).
    static bool step(const CanonTables &canon, Step step, quint16 &group, quint8 &chapter, quint8 &verse,
                     QList<ChapterRef> &chapters);
};
