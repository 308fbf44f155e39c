#pragma once

#include "core/translationcatalogue.h"
#include "core/windowstate.h"

#include <QString>

// The two states settingswriter alternates between, and what tst_settingskill
// accepts after a kill: one of them, whole.
namespace SettingsWriterStates {

inline const QString FillerKey = QStringLiteral("filler");

inline WindowState state(bool second)
{
    WindowState state;
    state.activeTrs = QBitArray(TranslationCatalogue::MaxFiles);
    state.activeTrs.setBit(second ? 2 : 0);
    state.activeTrCount = 1;
    state.searchInTr = second ? 2 : 0;
    state.testament = second ? 2 : 1;
    state.book = second ? 54 : 19;
    state.chapter = second ? 3 : 2;
    state.verse = second ? 16 : 1;
    state.textZoom = second ? 4 : -2;
    state.pos = second ? QPoint(300, 200) : QPoint(10, 20);
    state.size = second ? QSize(640, 480) : QSize(800, 600);
    return state;
}

// About 512 KB, so that writing it takes a while.
inline QString filler(bool second)
{
    return QString(1 << 19, second ? QLatin1Char('b') : QLatin1Char('a'));
}

} // namespace SettingsWriterStates
