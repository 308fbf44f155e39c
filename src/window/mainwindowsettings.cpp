// Window state persistence: the first window of a run restores it, every window
// saves it when closed.

#include "mainwindow.h"

#include "core/mainobject.h"
#include "display/textview.h"
#include "panels/readingplan.h"
#include "search/searchbooksmenu.h"

#include <QAction>
#include <QSettings>

namespace {

// The place a first run opens at: Левит 1.
constexpr quint8 kStartTestament = 1;
constexpr quint8 kStartBook = 3;

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

quint8 lowByte(const QVariant &value)
{
    return quint8(value.toUInt() & 0xFF);
}
} // namespace

void MainWindow::readSettings()
{
    QSettings settings(MainObject::settingsFile(), QSettings::NativeFormat);

    move(settings.value(key("pos"), QPoint(200, 100)).toPoint());
    resize(settings.value(key("size"), QSize(700, 512)).toSize());

    textZoom = settings.value(key("textZoom"), 0).toInt();
    textView->zoomIn(textZoom);

    testament = lowByte(settings.value(key("testament"), kStartTestament));
    book = lowByte(settings.value(key("book"), kStartBook));
    chapter = lowByte(settings.value(key("chapter"), 1));
    verse = lowByte(settings.value(key("verse"), 1));
    // A damaged store must not name a place the canon lacks.
    if (!isCanonChapter(testament, book, chapter) || verse == 0) {
        testament = kStartTestament;
        book = kStartBook;
        chapter = 1;
        verse = 1;
    }

    numeration = lowByte(settings.value(key("numeration"), 1));
    if (numeration == Protestant)
        protNumerationAct->setChecked(true);
    else
        pravNumerationAct->setChecked(true);

    searchInTr = lowByte(settings.value(key("searchInTr"), 1));
    const int trCount = mainObject ? int(mainObject->translations.size()) : 0;
    if (trCount >= 1 && searchInTr >= trCount)
        searchInTr = 0;
    // The search menu is told here which translation to search.
    if (trCount >= 1)
        searchMenu->selectSearchTr(searchInTr);

    QBitArray defaultTrs(TranslationCatalogue::MaxFiles);
    defaultTrs.setBit(1);
    QBitArray storedTrs = settings.value(key("activeTrs"), defaultTrs).toBitArray();
    if (storedTrs.size() != TranslationCatalogue::MaxFiles)
        storedTrs = defaultTrs;
    activeTrs = storedTrs;
    activeTrCount = 0;
    for (int i = 0; i < trCount && i < translationActs.size(); ++i) {
        translationActs.at(i)->setChecked(activeTrs.testBit(i));
        if (activeTrs.testBit(i))
            ++activeTrCount;
    }

    // "group^chapter^verse"; a part that is no number reads as 0, which the clamp
    // below turns into a place the plan has.
    const QStringList parts = settings.value(key("sysRead"), QStringLiteral("1^1^1"))
                                  .toString()
                                  .split(QLatin1Char('^'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.size() == 3) {
        sysReadGroup = quint16(parts.at(0).toUInt());
        sysReadChapter = quint8(parts.at(1).toUInt());
        sysReadVerse = quint8(parts.at(2).toUInt());
    } else {
        sysReadGroup = 1;
        sysReadChapter = 1;
        sysReadVerse = 1;
    }
    ReadingPlan::clampPosition(sysReadGroup, sysReadChapter, sysReadVerse);
}

void MainWindow::readSettingsAndShow()
{
    readSettings();
    showChapter(testament, book, chapter, verse);
}

void MainWindow::writeSettings()
{
    QSettings settings(MainObject::settingsFile(), QSettings::NativeFormat);
    settings.setValue(key("pos"), pos());
    settings.setValue(key("size"), size());
    settings.setValue(key("textZoom"), textZoom);
    settings.setValue(key("testament"), int(testament));
    settings.setValue(key("book"), int(book));
    settings.setValue(key("chapter"), int(chapter));
    settings.setValue(key("verse"), int(verse));
    settings.setValue(key("numeration"), int(numeration));
    settings.setValue(key("searchInTr"), int(searchInTr));
    settings.setValue(key("activeTrs"), activeTrs);
    settings.setValue(key("sysRead"),
                      QStringLiteral("%1^%2^%3").arg(sysReadGroup).arg(sysReadChapter).arg(sysReadVerse));
}
