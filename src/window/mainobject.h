#pragma once

#include "core/bookmarkcodec.h"
#include "core/canontables.h"
#include "core/settingsstore.h"
#include "core/translationcatalogue.h"
#include "study/studystore.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <memory>

struct ChapterPage;
class MainWindow;
class QBitArray;

// The one application-wide model shared by every reading window. Never shown: it
// owns the canon tables, the open translation files, the bookmarks and the spare
// window, and sends the bookmark signals. The last window to close deletes it.
class MainObject : public QWidget
{
    Q_OBJECT

public:
    // appDir is the folder holding "translations"; the executable's folder by default.
    // The settings are the run's one store; it outlives the model. `speechEngine` is
    // the Qt TextToSpeech engine that reads aloud; empty picks the system's default.
    // `studyPath` is the notes' and highlights' file (StudyStore::defaultPath() when empty).
    explicit MainObject(SettingsStore &settings, const QString &appDir = QString(),
                        const QString &speechEngine = QString(), const QString &studyPath = QString());
    ~MainObject() override;

    void incrementWindowCount();
    void decrementWindowCount();
    // The hidden spare window makes the next New Window quick. Building it costs as
    // much as a window; built before the first window is painted, it would hold back
    // the first sight of the text, so the program builds it once `firstWindow` has
    // been painted.
    void buildSpareWindow();
    void buildSpareWindowAfterPaint(QWidget *firstWindow);
    // The program's first window: counted, with the stored settings and their
    // chapter, and shown.
    MainWindow *openFirstWindow();
    // The spare window for a new window, built now if none is ready yet; the caller
    // owns it from here on.
    MainWindow *takeSpareWindow();

    // `page`, when given, receives the kind of page and its table's layout.
    bool renderChapter(const QBitArray &activeTrs, Numbering numbering, quint8 book, quint8 chapter, QString &title,
                       QString &html, ChapterPage *page = nullptr) const;
    // The layout of the table renderChapter() draws, to read a selection back.
    ChapterPage chapterPage(const QBitArray &activeTrs, Numbering numbering, quint8 book, quint8 chapter) const;
    // The chapter of each verse line as that page numbers it; null when none is shown.
    const quint8 *displayTable(const QBitArray &activeTrs, Numbering numbering) const;

    void nextBook(quint8 &testament, quint8 &book) const { tables.nextBook(testament, book); }
    void previousBook(quint8 &testament, quint8 &book) const { tables.previousBook(testament, book); }
    void nextChapter(quint8 &testament, quint8 &book, quint8 &chapter) const
    {
        tables.nextChapter(testament, book, chapter);
    }
    void previousChapter(quint8 &testament, quint8 &book, quint8 &chapter) const
    {
        tables.previousChapter(testament, book, chapter);
    }

    // Writes the settings out; when that fails (a read-only folder, a full disk, a
    // settings path that is no regular file) the user is told once in a run.
    bool saveSettings(QWidget *parent);

    // Reads the translation folders again after a translation was installed or
    // removed, and tells every window. An entry keeps its number (the N of its
    // "translation.N"), so a window keeps what it shows; files on disk unchanged
    // since they were opened stay open as they are.
    void rescanTranslations();

    // The reader's notes and highlights, one store for every window.
    StudyStore &study() const { return *studyStore; }
    // Every window showing verses of `book` (canonical) colours and marks them again.
    void studyWritten(quint8 book) { emit studyChanged(book); }

    void loadBookmarks();
    void setBookmark(quint8 slot, quint8 book, quint8 chapter, quint8 verse);
    void clearBookmark(quint8 slot);
    void saveBookmarks();

    // The run's settings, shared by the bookmarks, the options and every window.
    SettingsStore &settings;
    CanonTables tables;
    QList<TranslationEntry> translations;
    const std::array<QString, CanonTables::BookCount> &bookNames = tables.bookNames;
    const std::array<QString, CanonTables::BookCount> &bookShortNames = tables.bookShortNames;
    QString appDir;
    const QString speechEngine;
    // Wide enough that no number of windows wraps it.
    quint32 windowCount = 0;
    bool closing = false;
    MainWindow *spareWindow = nullptr;
    QColor otColor;
    QColor ntColor;
    QColor otRowColor;
    QColor ntRowColor;
    BookmarkSlots bookmarks;

signals:
    void addBookmark(quint8 bookmarkCode, QString bookmarkLabel, quint8 currentTestament);
    void removeBookmark(quint8 bookmarkCode, QString bookmarkLabel);
    // The catalogue was read again: `previous` is the list before (alive until the
    // signal returns, so pointers into it can still be matched) and
    // `newIndexOfOld[i]` the new position of its entry i, -1 when it is gone.
    void translationsRescanned(const QList<TranslationEntry> &previous, const QList<int> &newIndexOfOld);
    // Notes or highlights of this book (canonical number) changed.
    void studyChanged(quint8 book);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window whose first paint starts the spare window's building.
    QPointer<QWidget> awaitedPaint;
    bool toldSaveFailure = false;
    std::unique_ptr<StudyStore> studyStore;
    // Why the store was set aside or could not be opened, told once in the first window.
    QString studyOpenMessage;
};
