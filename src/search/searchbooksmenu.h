#pragma once

#include "core/searchengine.h"
#include "core/windowstate.h"

#include <QList>
#include <QMenu>
#include <QString>
#include <QStringList>

#include <array>

class QAction;
class QActionGroup;
class QLineEdit;
class TextView;

// The menu of a window's "Търси" button. It holds the options of the next search
// (the translation to search, case, logic and mode) and the request of the last
// one. It reads the query from the search box it is given and fills the text view
// it is given; the window hears of the chosen translation and the page title through
// signals. After a full search its scope entries show the verses found in the whole
// Bible, each testament and each book ("Битие <12>"); choosing one lists the verses
// of that search within that scope.
//
// Construction and the option and scope slots live in searchbooksmenu.cpp; the
// search run and the results page (SlotSearchGo, runSearch) in searchrun.cpp.
class SearchBooksMenu : public QMenu
{
    Q_OBJECT

public:
    // The menu is a child of its window (parent), so it dies with it; it stays a popup.
    SearchBooksMenu(const QString &title, QWidget *parent, const CanonTables &canon,
                    const QList<TranslationEntry> &translations, TextView *view, QLineEdit *queryEdit);

    // Makes catalogue entry `index` the translation to search and checks its entry.
    void selectSearchTr(int index);
    // Stores the options and checks the matching entries; a logic or mode outside
    // 1..2 or 1..4 leaves the check marks of its group as they are.
    void setSearchOptions(const SearchOptions &options);
    // The options of the next search as the reader set them: the one place they are kept.
    const SearchOptions &searchOptions() const { return options; }
    // Runs the request `searched` and shows the results page: true for a search
    // started by SlotSearchGo, false for a scope filter, which runs the last full
    // search again in another scope and lists every verse found.
    void runSearch(bool fullSearch);
    // Catalogue position of the translation the last full search read, or -1
    // before the first search. The reader may pick another one since.
    int searchedTrIndex() const;
    // The options of the next search as the engine takes them; a stored mode or
    // logic outside its range reads as the first one.
    engine::Mode mode() const;
    engine::Logic logic() const;
    engine::Case caseMode() const;
    // The catalogue was read again (see MainObject::translationsRescanned): new
    // entries for the translations, and the chosen and searched ones follow their
    // entries to the new positions (none when they are gone).
    void reloadTranslations(const QList<TranslationEntry> &previous, const QList<int> &newIndexOfOld);

    const CanonTables &canon;
    const QList<TranslationEntry> &translations;
    TextView *view = nullptr;
    QLineEdit *queryEdit = nullptr;
    const TranslationEntry *chosenTr = nullptr;
    // The last search: its words, options and translation as they were when it was
    // started, and the scope last shown. A scope filter runs it again in another
    // scope, so that it lists exactly the verses the scope entry counted. No
    // translation before the first search.
    SearchRequest searched;
    QList<QAction *> searchTrActs;
    QAction *caseAct = nullptr;
    QAction *allWordsAct = nullptr;
    QAction *anyWordsAct = nullptr;
    QActionGroup *logicGroup = nullptr;
    QAction *randomAct = nullptr;
    QAction *rootAct = nullptr;
    QAction *accurateAct = nullptr;
    QAction *wildCardAct = nullptr;
    QActionGroup *modeGroup = nullptr;
    QAction *allTestamentAct = nullptr;
    QAction *oldTestamentAct = nullptr;
    QAction *newTestamentAct = nullptr;
    std::array<QAction *, CanonTables::BookCount> bookActs{};
    QActionGroup *searchTrGroup = nullptr;
    QActionGroup *scopeGroup = nullptr;
signals:
    // The reader picked catalogue entry `index` as the translation to search.
    void searchTranslationChosen(int index);
    // The results page wants this window title.
    void titleChanged(const QString &title);
    // The text of the search box was refused, with the reason (one line for a status
    // bar); the page stays as it was.
    void queryRefused(const QString &reason);

public slots:
    void SlotTranslations(QAction *action);
    void SlotSearchCaseSensitivity();
    void SlotSearchAllWords();
    void SlotSearchAnyWords();
    void SlotSearchRandom();
    void SlotSearchRoot();
    void SlotSearchAccurate();
    void SlotSearchWildCard();
    void SlotAllTestament();
    void SlotOldTestament();
    void SlotNewTestament();
    void SlotBooks();
    void SlotSearchGo();

private:
    SearchOptions options;

    void createActions();
    void createEntries();
    // A scope filter: the last search again, within `scope`.
    void filter(const SearchScope &scope);
    // After a full search: texts and visibility of the scope entries from its counts.
    void showScopeCounts(const SearchResult &result);
};
