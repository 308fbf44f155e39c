/*
 * Builds the entries of the "Търси" menu and keeps the search options in step with their check
 * marks. The constructor creates every action first (createActions) and only then groups them and
 * places them in the menu (createEntries), which relies on every action pointer already being set.
 * The option slots write numeric codes into `options`, and mode(), logic() and caseMode() turn
 * those codes into engine values. The scope slots store a scope in `searched` and run the last
 * search again through runSearch(false). The chosen and searched translations are pointers into
 * `translations`, so reloadTranslations has to remap them whenever the catalogue changes.
 */
#include "searchbooksmenu.h"

#include "display/readericon.h"

#include <QAction>
#include <QActionGroup>
#include <QFont>
#include <QIcon>

namespace {

// The action is parented to the menu, so the menu deletes it. It is checkable so that an exclusive
// QActionGroup can keep exactly one mark per group.
QAction *makeEntry(QMenu *menu, const QString &objectName, const QString &text, bool checked)
{
    auto *action = new QAction(text, menu);
    action->setObjectName(objectName);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

// A scope entry: hidden until a full search has found verses in its scope.
QAction *makeScopeEntry(QMenu *menu, const QString &objectName, const QIcon &icon, const QString &text, bool bold,
                        bool checked)
{
    // Bold is used for the three testament-wide entries and plain for the books. Every entry
    // starts hidden until showScopeCounts makes it visible with a count.
    QAction *action = makeEntry(menu, objectName, text, checked);
    action->setIcon(icon);
    if (bold) {
        QFont font = action->font();
        font.setWeight(QFont::Bold);
        action->setFont(font);
    }
    action->setVisible(false);
    return action;
}

} // namespace

SearchBooksMenu::SearchBooksMenu(const QString &title, QWidget *parent, const CanonTables &canonTables,
                                 const QList<TranslationEntry> &catalogue, TextView *textView, QLineEdit *searchEdit)
    : QMenu(title, parent)
    , canon(canonTables)
    , translations(catalogue)
    , view(textView)
    , queryEdit(searchEdit)
{
    createActions();
    createEntries();
}

void SearchBooksMenu::createActions()
{
    // One unchecked entry is made per catalogue translation. Its object name carries the catalogue
    // position, e.g. "searchTrAct2" for the third one; selectSearchTr or SlotTranslations sets the
    // check later.
    for (int i = 0; i < translations.size(); ++i)
        searchTrActs.append(makeEntry(this, QStringLiteral("searchTrAct%1").arg(i), translations.at(i).name, false));

    // The case entry belongs to no group, so it toggles on its own. All words and part of a word
    // start checked here, and setSearchOptions later replaces these marks with the stored ones.
    caseAct = makeEntry(this, QStringLiteral("caseAct"), tr("Различава главни/малки букви"), false);
    connect(caseAct, &QAction::triggered, this, &SearchBooksMenu::SlotSearchCaseSensitivity);
    allWordsAct = makeEntry(this, QStringLiteral("allWordsAct"), tr("Всички търсени думи"), true);
    connect(allWordsAct, &QAction::triggered, this, &SearchBooksMenu::SlotSearchAllWords);
    anyWordsAct = makeEntry(this, QStringLiteral("anyWordsAct"), tr("Поне една от думите"), false);
    connect(anyWordsAct, &QAction::triggered, this, &SearchBooksMenu::SlotSearchAnyWords);
    randomAct = makeEntry(this, QStringLiteral("randomAct"), tr("Произволна част от дума"), true);
    connect(randomAct, &QAction::triggered, this, &SearchBooksMenu::SlotSearchRandom);
    rootAct = makeEntry(this, QStringLiteral("rootAct"), tr("Корен на дума"), false);
    connect(rootAct, &QAction::triggered, this, &SearchBooksMenu::SlotSearchRoot);
    accurateAct = makeEntry(this, QStringLiteral("accurateAct"), tr("Точна дума"), false);
    connect(accurateAct, &QAction::triggered, this, &SearchBooksMenu::SlotSearchAccurate);
    wildCardAct = makeEntry(this, QStringLiteral("wildCardAct"), tr("Разширено търсене (чрез * и ?)"), false);
    connect(wildCardAct, &QAction::triggered, this, &SearchBooksMenu::SlotSearchWildCard);

    // Of the scope entries, only the whole Bible starts checked.
    allTestamentAct =
        makeScopeEntry(this, QStringLiteral("allTestamentAct"), readerIcon(QStringLiteral(":/images/allbooks.png")),
                       tr("Цялата Библия"), true, true);
    connect(allTestamentAct, &QAction::triggered, this, &SearchBooksMenu::SlotAllTestament);
    oldTestamentAct =
        makeScopeEntry(this, QStringLiteral("oldTestamentAct"), readerIcon(QStringLiteral(":/images/oldbooks.png")),
                       tr("Стария Завет"), true, false);
    connect(oldTestamentAct, &QAction::triggered, this, &SearchBooksMenu::SlotOldTestament);
    newTestamentAct =
        makeScopeEntry(this, QStringLiteral("newTestamentAct"), readerIcon(QStringLiteral(":/images/newbooks.png")),
                       tr("Новия Завет"), true, false);
    connect(newTestamentAct, &QAction::triggered, this, &SearchBooksMenu::SlotNewTestament);
    // Read once for all the books: each icon read costs as much as the entry.
    const QIcon oldBook(QStringLiteral(":/images/oldbook.png"));
    const QIcon newBook(QStringLiteral(":/images/newbook.png"));
    // Books run from 1 to BookCount and are stored at bookActs[book - 1]. A book of testament 1
    // gets the old-book icon. The text stays empty until showScopeCounts writes the name and
    // count.
    for (int book = 1; book <= CanonTables::BookCount; ++book) {
        const bool oldTestament = CanonTables::testamentOf(book) == 1;
        QAction *action = makeScopeEntry(this, QStringLiteral("bookAct%1").arg(book), oldTestament ? oldBook : newBook,
                                         QString(), false, false);
        connect(action, &QAction::triggered, this, &SearchBooksMenu::SlotBooks);
        bookActs[size_t(book - 1)] = action;
    }

    // Triggering the menu's own action (the toolbar button) searches; its arrow opens the menu.
    connect(menuAction(), &QAction::triggered, this, &SearchBooksMenu::SlotSearchGo);
}

void SearchBooksMenu::createEntries()
{
    // The menu order matters: the translation entries come first, and reloadTranslations finds its
    // insertion point by counting them from the top.
    searchTrGroup = new QActionGroup(this);
    for (QAction *action : std::as_const(searchTrActs)) {
        searchTrGroup->addAction(action);
        addAction(action);
    }
    connect(searchTrGroup, &QActionGroup::triggered, this, &SearchBooksMenu::SlotTranslations);

    addSeparator();
    addAction(caseAct);
    logicGroup = new QActionGroup(this);
    // QActionGroup::addAction returns the action it was given, so each entry is grouped and added
    // to the menu in one step.
    for (QAction *action : {allWordsAct, anyWordsAct})
        addAction(logicGroup->addAction(action));

    addSeparator();
    modeGroup = new QActionGroup(this);
    for (QAction *action : {randomAct, rootAct, accurateAct, wildCardAct})
        addAction(modeGroup->addAction(action));

    addSeparator();
    // One exclusive group holds the testaments and all books, so choosing any of them unchecks the
    // rest. SlotBooks depends on this.
    scopeGroup = new QActionGroup(this);
    for (QAction *action : {allTestamentAct, oldTestamentAct, newTestamentAct})
        addAction(scopeGroup->addAction(action));
    addSeparator();
    // The books before FirstNewTestamentBook come first, then a separator, then the rest.
    for (int book = 1; book < CanonTables::FirstNewTestamentBook; ++book)
        addAction(scopeGroup->addAction(bookActs[size_t(book - 1)]));
    addSeparator();
    for (int book = CanonTables::FirstNewTestamentBook; book <= CanonTables::BookCount; ++book)
        addAction(scopeGroup->addAction(bookActs[size_t(book - 1)]));
}

void SearchBooksMenu::selectSearchTr(int index)
{
    // An out-of-range index is ignored and chosenTr keeps its value. setChecked does not fire
    // `triggered`, so searchTranslationChosen is not emitted from here.
    if (index < 0 || index >= searchTrActs.size())
        return;
    chosenTr = &translations.at(index);
    searchTrActs.at(index)->setChecked(true);
}

void SearchBooksMenu::reloadTranslations(const QList<TranslationEntry> &previous, const QList<int> &newIndexOfOld)
{
    // The lambda finds an entry by its address in `previous` and maps it through newIndexOfOld. It
    // gives -1 for null or an unknown entry. For example, chosenTr at previous[3] with
    // newIndexOfOld[3] == 1 yields 1. It must run before chosenTr and searched.translation are
    // reassigned.
    const auto newIndex = [&](const TranslationEntry *entry) {
        for (int i = 0; entry && i < previous.size() && i < newIndexOfOld.size(); ++i) {
            if (&previous.at(i) == entry)
                return newIndexOfOld.at(i);
        }
        return -1;
    };
    const int chosen = newIndex(chosenTr);
    const int searchedIndex = newIndex(searched.translation);

    // The translation entries are the menu's first actions; the new ones go where they were.
    QAction *before = actions().value(int(searchTrActs.size()));
    // Deleting an action also removes it from the menu.
    for (QAction *action : std::as_const(searchTrActs)) {
        searchTrGroup->removeAction(action);
        delete action;
    }
    searchTrActs.clear();
    for (int i = 0; i < translations.size(); ++i) {
        QAction *action = makeEntry(this, QStringLiteral("searchTrAct%1").arg(i), translations.at(i).name, false);
        searchTrActs.append(action);
        searchTrGroup->addAction(action);
        insertAction(before, action);
    }
    // A translation that is gone leaves no pointer and no entry checked.
    chosenTr = chosen >= 0 ? &translations.at(chosen) : nullptr;
    searched.translation = searchedIndex >= 0 ? &translations.at(searchedIndex) : nullptr;
    if (chosen >= 0)
        searchTrActs.at(chosen)->setChecked(true);
}

void SearchBooksMenu::setSearchOptions(const SearchOptions &value)
{
    // Only code 1 checks the case entry.
    options = value;
    caseAct->setChecked(options.caseSensitivity == 1);
    const quint8 logic = options.logic;
    const quint8 mode = options.mode;
    if (logic == 1)
        allWordsAct->setChecked(true);
    else if (logic == 2)
        anyWordsAct->setChecked(true);
    // The array order matches mode codes 1..4, so mode 3 checks accurateAct.
    const std::array<QAction *, 4> modes{randomAct, rootAct, accurateAct, wildCardAct};
    if (mode >= 1 && mode <= 4)
        modes[mode - 1]->setChecked(true);
}

void SearchBooksMenu::SlotTranslations(QAction *action)
{
    // Any action not in the list gives -1 and is ignored.
    const qsizetype index = searchTrActs.indexOf(action);
    if (index < 0)
        return;
    chosenTr = &translations.at(index);
    emit searchTranslationChosen(int(index));
}

void SearchBooksMenu::SlotSearchCaseSensitivity()
{
    // A checkable action flips its mark before it fires `triggered`, so isChecked reads the new
    // state.
    options.caseSensitivity = caseAct->isChecked() ? 1 : 0;
}

void SearchBooksMenu::SlotSearchAllWords()
{
    // The logic codes are 1 for all words and 2 for any word. The mode slots below use 1..4 in the
    // order of the `modes` array in setSearchOptions.
    options.logic = 1;
}

void SearchBooksMenu::SlotSearchAnyWords()
{
    options.logic = 2;
}

void SearchBooksMenu::SlotSearchRandom()
{
    options.mode = 1;
}

void SearchBooksMenu::SlotSearchRoot()
{
    options.mode = 2;
}

void SearchBooksMenu::SlotSearchAccurate()
{
    options.mode = 3;
}

void SearchBooksMenu::SlotSearchWildCard()
{
    options.mode = 4;
}

engine::Mode SearchBooksMenu::mode() const
{
    // The stored code is cast straight to engine::Mode, so the codes must equal that enum's
    // values. A code of 0 or 5 reads as Part.
    return options.mode >= 1 && options.mode <= 4 ? engine::Mode(options.mode) : engine::Mode::Part;
}

engine::Logic SearchBooksMenu::logic() const
{
    // Any code other than 2, including 0, means all words.
    return options.logic == 2 ? engine::Logic::Any : engine::Logic::All;
}

engine::Case SearchBooksMenu::caseMode() const
{
    return options.caseSensitivity == 1 ? engine::Case::Kept : engine::Case::Ignored;
}

void SearchBooksMenu::filter(const SearchScope &scope)
{
    // Only the scope of the last request changes; its words, options and translation stay as they
    // were. runSearch(false) lists every verse found and leaves the scope counts unchanged.
    searched.scope = scope;
    runSearch(false);
}

void SearchBooksMenu::SlotAllTestament()
{
    filter(SearchScope::wholeBible());
}

void SearchBooksMenu::SlotOldTestament()
{
    filter(SearchScope::oldTestament());
}

void SearchBooksMenu::SlotNewTestament()
{
    filter(SearchScope::newTestament());
}

void SearchBooksMenu::SlotBooks()
{
    // The exclusive group leaves exactly the triggered book checked.
    for (int book = 1; book <= CanonTables::BookCount; ++book) {
        // The first checked book wins. If no book is checked, nothing runs.
        if (bookActs[size_t(book - 1)]->isChecked()) {
            filter(SearchScope::ofBook(book));
            return;
        }
    }
}
