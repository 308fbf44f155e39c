#pragma once

#include "core/canontables.h"
#include "core/readingplan.h"

#include <utility>

// The reading plan's group of a chapter and its place in the group (from 1);
// {0, 0} for a chapter the plan does not hold.
inline std::pair<quint16, quint8> planPlace(const CanonTables &canon, int book, int chapter)
{
    QList<ChapterRef> chapters;
    for (int group = 1; group <= ReadingPlan::GroupCount; ++group) {
        ReadingPlan::groupChapters(canon, group, chapters);
        for (int i = 0; i < chapters.size(); ++i) {
            if (chapters.at(i).book == book && chapters.at(i).chapter == chapter)
                return {quint16(group), quint8(i + 1)};
        }
    }
    return {0, 0};
}
