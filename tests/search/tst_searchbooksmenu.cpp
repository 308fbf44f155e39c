/*
 * Exercises SearchBooksMenu inside a full MainWindow, over two translation files that initTestCase
 * writes once into a temporary directory from the firstSpec and secondSpec shapes. init builds a
 * fresh MainObject and window for each test function and selects translation 0, and cleanup
 * deletes the window, so every case starts from a menu that has not searched. search() types a
 * query and triggers the menu's own action, which runs a full search; the scope and book entries
 * then filter the last search. The checks read the menu's actions and groups, searchOptions(), the
 * searched request, the window state and the text of the result page.
 */
#include "common/fixturewriter.h"
#include "common/testmain.h"
#include "display/highlighter.h"
#include "display/textview.h"
#include "search/searchbooksmenu.h"
#include "window/mainobject.h"
#include "window/mainwindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolBar>

namespace {

// Book numbers as passed to firstLineOfBook. bookActs is indexed from 0, so John's entry is
// bookActs[kJohn - 1].
const int kMatthew = 51;
const int kJohn = 54;
// The background colour of the first highlight pattern, which hasBackground looks for in result
// lines.
const QColor kFirstPatternColour(255, 210, 185);

// Translation "Първи": «хляб» in exactly 1000 verses of Genesis, «вода» in 1001,
// «благодат» only in the New Testament (Matthew 1:1-3, John 1:1). Translation
// "Втори": «благодат» only in Genesis 1:1. Every other line reads "lorem ipsum".
FixtureShape firstSpec(const CanonTables &canon)
{
    FixtureShape shape;
    shape.name = QStringLiteral("Първи");
    const int matthew = canon.firstLineOfBook(kMatthew);
    const int john = canon.firstLineOfBook(kJohn);
    // Receives the line index across the whole canon and the verse number; the two middle
    // arguments are unused. Every hit line starts with "verse. ".
    shape.text = [matthew, john](int line, int, int, int verse) -> QByteArray {
        const QByteArray number = QByteArray::number(verse) + ". ";
        if (line < 1000)
            return number + "хляб и вода";
        if (line == 1000)
            return number + "вода";
        // Matthew's three lines and John's one give the four hits that the scope entries show as
        // "<4>": three under Matthew and one under John.
        if ((line >= matthew && line < matthew + 3) || line == john)
            return number + "благодат и истина";
        return "lorem ipsum";
    };
    return shape;
}

FixtureShape secondSpec()
{
    FixtureShape shape;
    shape.name = QStringLiteral("Втори");
    shape.text = [](int line, int, int, int) -> QByteArray {
        return line == 0 ? QByteArray("1. благодат в Битие") : QByteArray("lorem ipsum");
    };
    return shape;
}

// Object names of a menu's entries, "-" for a separator.
QStringList entries(const QList<QAction *> &actions)
{
    QStringList names;
    for (const QAction *action : actions)
        names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return names;
}

// Returns the texts, counts included, of the scope entries that are visible now, in the group's
// order.
QStringList visibleScopeEntries(const SearchBooksMenu *menu)
{
    QStringList names;
    for (QAction *action : menu->scopeGroup->actions()) {
        if (action->isVisible())
            names << action->text();
    }
    return names;
}

// Result lines shown on the page: paragraphs that begin with a reference.
int resultLineCount(const QTextDocument *document, const QString &bookName)
{
    // A block counts once when its text starts with the book name followed by a space, as in
    // "Матей 1:1. ..." for Matthew.
    int count = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        count += block.text().startsWith(bookName + QLatin1Char(' ')) ? 1 : 0;
    return count;
}

bool hasBackground(const QTextBlock &block, const QColor &colour)
{
    const QList<QTextLayout::FormatRange> ranges = block.layout()->formats();
    // True when any format range in the block's layout sets a background brush of exactly this
    // colour.
    return std::any_of(ranges.begin(), ranges.end(), [&colour](const QTextLayout::FormatRange &range) {
        return range.format.hasProperty(QTextFormat::BackgroundBrush) && range.format.background().color() == colour;
    });
}

} // namespace

class TestSearchBooksMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void freshMenu_entriesChecksAndHiddenScopes();
    void optionSlots_setFieldsWithoutSearching();
    void setSearchOptions_checksTheMatchingEntries();
    void translationEntry_choosesTranslationAndWindowField();
    void fullSearch_showsResultsPage();
    void fullSearch_listLimit_data();
    void fullSearch_listLimit();
    void newTestamentHits_hideOldTestamentScopes();
    void scopeFilter_searchesTheLastSearchedTranslation();
    void scopeFilter_underNewOptions_listsWhatTheSearchCounted();
    void queryWithoutWords_changesNothing_data();
    void queryWithoutWords_changesNothing();
    void queryPastTheBound_isRefusedInTheStatusBar_data();
    void queryPastTheBound_isRefusedInTheStatusBar();
    void returnKey_searchesOnlyFromTheSearchBox();
    void unreadableFile_showsErrorText();
    void emptyCatalogue_searchDoesNothing();

private:
    void search(const QString &query);

    CanonTables canon;
    // The directory lives as long as the test object, so the files written in initTestCase stay
    // there for every test function.
    QTemporaryDir dir;
    // Shared by every MainObject created here.
    SettingsStore settings{SettingsStore::readerPath()};
    // window and menu are both set in init and cleared in cleanup; the menu is parented to the
    // window and is not deleted separately.
    MainWindow *window = nullptr;
    SearchBooksMenu *menu = nullptr;
};

void TestSearchBooksMenu::initTestCase()
{
    // Both files go into a "translations" subdirectory of dir, the path that MainObject is given
    // in init.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("translations")));
    QVERIFY(FixtureWriter::write(dir.filePath(QStringLiteral("translations/translation.1")), canon, firstSpec(canon)));
    QVERIFY(FixtureWriter::write(dir.filePath(QStringLiteral("translations/translation.2")), canon, secondSpec()));
}

void TestSearchBooksMenu::init()
{
    // A new model and window for each test function, so option, scope and request state never
    // carry over between cases.
    auto *model = new MainObject(settings, dir.path());
    window = new MainWindow(model);
    model->incrementWindowCount();
    menu = window->searchMenu();
    // As start-up does from the stored search translation.
    menu->selectSearchTr(0);
}

void TestSearchBooksMenu::cleanup()
{
    // The last window takes the model along.
    delete window;
    window = nullptr;
    menu = nullptr;
}

void TestSearchBooksMenu::search(const QString &query)
{
    // Triggering the menu's own action runs a full search of this text with the current options
    // and the chosen translation.
    window->searchEdit()->setText(query);
    menu->menuAction()->trigger();
}

void TestSearchBooksMenu::freshMenu_entriesChecksAndHiddenScopes()
{
    QCOMPARE(menu->title(), QStringLiteral("Търси"));
    QCOMPARE(menu->parent(), window);
    QVERIFY(window->findChild<QToolBar *>(QStringLiteral("searchToolBar"))->actions().contains(menu->menuAction()));

    // Expected order: the two translation entries, the case, logic and mode entries, the three
    // testament entries, then the 77 book entries, with a separator after book 50, just before
    // Matthew (book 51).
    QStringList expected = QStringLiteral("searchTrAct0 searchTrAct1 - caseAct allWordsAct anyWordsAct - randomAct "
                                          "rootAct accurateAct wildCardAct - allTestamentAct oldTestamentAct "
                                          "newTestamentAct -")
                               .split(QLatin1Char(' '));
    for (int book = 1; book <= 77; ++book) {
        expected << QStringLiteral("bookAct%1").arg(book);
        if (book == 50)
            expected << QStringLiteral("-");
    }
    QCOMPARE(entries(menu->actions()), expected);
    QCOMPARE(menu->searchTrActs.at(1)->text(), QStringLiteral("Втори"));
    QCOMPARE(menu->wildCardAct->text(), QStringLiteral("Разширено търсене (чрез * и ?)"));

    QVERIFY(menu->allWordsAct->isChecked());
    QVERIFY(menu->randomAct->isChecked());
    QVERIFY(!menu->caseAct->isChecked());
    QVERIFY(menu->allTestamentAct->isChecked());
    QVERIFY(visibleScopeEntries(menu).isEmpty());
    // 80 scope entries: three testament entries plus 77 books, none of them visible before a
    // search.
    QCOMPARE(menu->scopeGroup->actions().size(), 80);
    for (QActionGroup *group : {menu->logicGroup, menu->modeGroup, menu->scopeGroup, menu->searchTrGroup})
        QCOMPARE(group->exclusionPolicy(), QActionGroup::ExclusionPolicy::Exclusive);
    // Both checked testament entries are bold, while the first book entry is not.
    QVERIFY(menu->allTestamentAct->font().bold());
    QVERIFY(menu->newTestamentAct->font().bold());
    QVERIFY(!menu->bookActs[0]->font().bold());

    // The defaults as numbers: case 0, logic 1 (all words) and mode 1 (the random entry); searched
    // holds the whole-Bible scope, an empty query and no translation.
    QCOMPARE(menu->searchOptions().caseSensitivity, 0);
    QCOMPARE(int(menu->searchOptions().logic), 1);
    QCOMPARE(int(menu->searchOptions().mode), 1);
    QVERIFY(menu->searched.scope == SearchScope::wholeBible());
    QVERIFY(menu->searched.query.isEmpty());
    QVERIFY(!menu->searched.translation);
}

void TestSearchBooksMenu::optionSlots_setFieldsWithoutSearching()
{
    window->searchEdit()->setText(QStringLiteral("хляб"));
    // Each entry sets one field at once. caseAct toggles caseSensitivity between 0 and 1,
    // anyWordsAct and allWordsAct give logic 2 and 1, and wildCardAct, rootAct, accurateAct and
    // randomAct give modes 4, 2, 3 and 1.
    menu->caseAct->trigger();
    menu->anyWordsAct->trigger();
    menu->wildCardAct->trigger();
    QCOMPARE(menu->searchOptions().caseSensitivity, 1);
    QCOMPARE(int(menu->searchOptions().logic), 2);
    QCOMPARE(int(menu->searchOptions().mode), 4);
    // The mode group is exclusive, so checking wildCardAct unchecked randomAct.
    QVERIFY(!menu->randomAct->isChecked());
    menu->caseAct->trigger();
    menu->allWordsAct->trigger();
    menu->rootAct->trigger();
    QCOMPARE(menu->searchOptions().caseSensitivity, 0);
    QCOMPARE(int(menu->searchOptions().logic), 1);
    QCOMPARE(int(menu->searchOptions().mode), 2);
    menu->accurateAct->trigger();
    QCOMPARE(int(menu->searchOptions().mode), 3);
    menu->randomAct->trigger();
    QCOMPARE(int(menu->searchOptions().mode), 1);
    // pageKind still at 1 and an empty searched query show that no option entry started a search,
    // even with text in the search box.
    QCOMPARE(int(window->state().pageKind), 1);
    QVERIFY(menu->searched.query.isEmpty());
}

void TestSearchBooksMenu::setSearchOptions_checksTheMatchingEntries()
{
    // The braces give caseSensitivity, logic and mode in that order; each value checks its
    // matching entry and unchecks the others in its group.
    menu->setSearchOptions({1, 2, 4});
    QVERIFY(menu->caseAct->isChecked());
    QVERIFY(menu->anyWordsAct->isChecked());
    QVERIFY(menu->wildCardAct->isChecked());

    menu->setSearchOptions({0, 1, 3});
    QCOMPARE(menu->searchOptions().caseSensitivity, 0);
    QCOMPARE(int(menu->searchOptions().logic), 1);
    QCOMPARE(int(menu->searchOptions().mode), 3);
    QVERIFY(!menu->caseAct->isChecked());
    QVERIFY(menu->allWordsAct->isChecked());
    QVERIFY(!menu->anyWordsAct->isChecked());
    QVERIFY(menu->accurateAct->isChecked());
    for (QAction *other : {menu->randomAct, menu->rootAct, menu->wildCardAct})
        QVERIFY(!other->isChecked());
}

void TestSearchBooksMenu::translationEntry_choosesTranslationAndWindowField()
{
    // chosenTr points into the model's own translation list.
    QCOMPARE(menu->chosenTr, &window->mainObject()->translations.at(0));
    QVERIFY(menu->searchTrActs.at(0)->isChecked());
    menu->searchTrActs.at(1)->trigger();
    QCOMPARE(menu->chosenTr, &window->mainObject()->translations.at(1));
    // Choosing translation 1 stores it in the window state as well and runs no search, since
    // pageKind stays at 1.
    QCOMPARE(int(window->state().searchInTr), 1);
    QVERIFY(!menu->searchTrActs.at(0)->isChecked());
    QCOMPARE(int(window->state().pageKind), 1);
}

void TestSearchBooksMenu::fullSearch_showsResultsPage()
{
    search(QStringLiteral("благодат"));
    // pageKind 2 is the results page.
    QCOMPARE(int(window->state().pageKind), 2);
    QCOMPARE(window->windowTitle(), QStringLiteral("Търси - Lumaris"));
    QCOMPARE(window->textView()->toolTip(), QStringLiteral("Двойно щракване за показване на главата."));
    QCOMPARE(menu->searched.translation, &window->mainObject()->translations.at(0));
    QCOMPARE(menu->searched.highlightPatterns(), QStringList{QStringLiteral("благодат")});

    const QTextDocument *document = window->textView()->document();
    QTextBlock first = document->begin();
    // In "Първи", «благодат» hits only in the New Testament, so the first line is Matthew 1:1,
    // with its book name and reference.
    QCOMPARE(first.text(), QStringLiteral("Матей 1:1. благодат и истина"));
    // The words are marked in the result lines and not in the statistics.
    QVERIFY(hasBackground(first, kFirstPatternColour));
    bool statisticsSeen = false;
    // Every block from the statistics heading onwards must have no format ranges at all.
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        if (block.text().startsWith(QStringLiteral("Статистика:")))
            statisticsSeen = true;
        if (statisticsSeen)
            QVERIFY2(block.layout()->formats().isEmpty(), qPrintable(block.text()));
    }
    QVERIFY(statisticsSeen);
    QVERIFY(window->textView()->toPlainText().contains(
        QStringLiteral("Брой срещания на 'благодат' в откритите стихове: 4")));
    QVERIFY(window->textView()->highlighter->isEnabled());
}

void TestSearchBooksMenu::fullSearch_listLimit_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("listed");
    // «хляб» hits exactly 1000 verses, and all of them are listed; «вода» hits 1001, so none are
    // listed and the notice shows instead.
    QTest::newRow("exactly 1000 are listed") << QStringLiteral("хляб") << 1000;
    QTest::newRow("1001 give the notice") << QStringLiteral("вода") << 0;
}

void TestSearchBooksMenu::fullSearch_listLimit()
{
    QFETCH(QString, query);
    QFETCH(int, listed);
    search(query);
    const QString page = window->textView()->toPlainText();
    QCOMPARE(resultLineCount(window->textView()->document(), QStringLiteral("Битие")), listed);
    QCOMPARE(page.contains(QStringLiteral("Открити са над 1000 стиха!")), listed == 0);
    QVERIFY(page.contains(QStringLiteral("Статистика:")));
    // The tooltip for double-clicking a result is set only when result lines are listed.
    QCOMPARE(window->textView()->toolTip().isEmpty(), listed == 0);

    // The whole-Bible entry lists every verse, beyond the limit too.
    const int found = listed == 0 ? 1001 : 1000;
    QCOMPARE(menu->allTestamentAct->text(), QStringLiteral("Цялата Библия <%1>").arg(found));
    menu->allTestamentAct->trigger();
    // Choosing the whole-Bible scope lists every found verse, 1001 for «вода», without the notice.
    QCOMPARE(resultLineCount(window->textView()->document(), QStringLiteral("Битие")), found);
    QVERIFY(!window->textView()->toPlainText().contains(QStringLiteral("Открити са над 1000 стиха!")));
}

void TestSearchBooksMenu::newTestamentHits_hideOldTestamentScopes()
{
    search(QStringLiteral("благодат"));
    // Only the four entries with hits show, each with its count in angle brackets; the Old
    // Testament entry stays hidden because no Old Testament verse matched.
    QCOMPARE(visibleScopeEntries(menu),
             (QStringList{QStringLiteral("Цялата Библия <4>"), QStringLiteral("Новия Завет <4>"),
                          QStringLiteral("Матей <3>"), QStringLiteral("Йоан <1>")}));
    QVERIFY(!menu->oldTestamentAct->isVisible());

    // A book filter names the book and leaves the entries as they are.
    menu->bookActs[kJohn - 1]->trigger();
    // The John filter lists John's single verse, leaves out Matthew's three and names the book on
    // the page, while the four entries stay visible.
    QCOMPARE(resultLineCount(window->textView()->document(), QStringLiteral("Йоан")), 1);
    QCOMPARE(resultLineCount(window->textView()->document(), QStringLiteral("Матей")), 0);
    QVERIFY(window->textView()->toPlainText().contains(QStringLiteral("Търсене в книгата Йоан.")));
    QCOMPARE(visibleScopeEntries(menu).size(), 4);

    // A later search with hits in the Old Testament only shows its entries instead.
    search(QStringLiteral("хляб"));
    // After «хляб», whose 1000 hits all lie in Genesis, the visible entries become the whole
    // Bible, the Old Testament and Genesis, each with 1000.
    QCOMPARE(visibleScopeEntries(menu),
             (QStringList{QStringLiteral("Цялата Библия <1000>"), QStringLiteral("Стария Завет <1000>"),
                          QStringLiteral("Битие <1000>")}));
}

void TestSearchBooksMenu::scopeFilter_searchesTheLastSearchedTranslation()
{
    search(QStringLiteral("благодат"));
    // Choosing translation 1 after the search leaves searched.translation alone. The New Testament
    // filter therefore still lists the three Matthew verses of "Първи" and names that translation
    // on the page.
    menu->searchTrActs.at(1)->trigger();
    menu->newTestamentAct->trigger();
    QCOMPARE(resultLineCount(window->textView()->document(), QStringLiteral("Матей")), 3);
    QVERIFY(window->textView()->toPlainText().contains(QStringLiteral("Превод: Първи.")));

    // The next full search takes the newly chosen one.
    search(QStringLiteral("благодат"));
    // The new full search uses translation 1, whose only hit is Genesis 1:1.
    QCOMPARE(window->textView()->document()->begin().text(), QStringLiteral("Битие 1:1. благодат в Битие"));
    QCOMPARE(visibleScopeEntries(menu).last(), QStringLiteral("Битие <1>"));
}

// A scope entry counts the verses of the last search, so choosing it lists those
// verses, whatever options were picked since; the next full search takes them.
void TestSearchBooksMenu::scopeFilter_underNewOptions_listsWhatTheSearchCounted()
{
    menu->rootAct->trigger();
    search(QStringLiteral("благодат"));
    // In root mode the highlight pattern is the word preceded by \W.
    QCOMPARE(menu->searched.highlightPatterns(), QStringList{QStringLiteral("\\Wблагодат")});
    QCOMPARE(menu->newTestamentAct->text(), QStringLiteral("Новия Завет <4>"));
    // Random mode, case toggled on and any-words logic are chosen after the search. The New
    // Testament filter still lists 3 + 1 verses, and the page describes the root mode and case
    // setting of that counted search.
    menu->randomAct->trigger();
    menu->caseAct->trigger();
    menu->anyWordsAct->trigger();
    menu->newTestamentAct->trigger();
    QCOMPARE(resultLineCount(window->textView()->document(), QStringLiteral("Матей")), 3);
    QCOMPARE(resultLineCount(window->textView()->document(), QStringLiteral("Йоан")), 1);
    const QString page = window->textView()->toPlainText();
    QVERIFY(page.contains(QStringLiteral("Търсене по корен на дума.")));
    QVERIFY(page.contains(QStringLiteral("Не различава главни/малки букви.")));
    QVERIFY(page.contains(QStringLiteral("Търсене в Новия Завет.")));
    // searched.scope now holds the New Testament, so a filter updates the request's scope.
    QVERIFY(menu->searched.scope == SearchScope::newTestament());
}

void TestSearchBooksMenu::queryWithoutWords_changesNothing_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("mode");
    // No query holds a word under its row's mode: spaces, a tab, punctuation, or a lone wildcard
    // star.
    QTest::newRow("spaces, part of a word") << QStringLiteral("   ") << 1;
    QTest::newRow("spaces, wildcards") << QStringLiteral(" \t ") << 4;
    QTest::newRow("punctuation, word root") << QStringLiteral(".,-") << 2;
    QTest::newRow("punctuation, exact word") << QStringLiteral("!?") << 3;
    QTest::newRow("a lone star, wildcards") << QStringLiteral("*") << 4;
}

void TestSearchBooksMenu::queryWithoutWords_changesNothing()
{
    QFETCH(QString, query);
    QFETCH(int, mode);
    search(QStringLiteral("благодат"));
    const QString page = window->textView()->toPlainText();
    const QStringList patterns = menu->searched.highlightPatterns();

    // The braces give case 0, logic 1 and the row's mode.
    menu->setSearchOptions({0, 1, quint8(mode)});
    search(query);
    // The page and the highlight patterns of the «благодат» search stay as they were.
    QCOMPARE(window->textView()->toPlainText(), page);
    QCOMPARE(menu->searched.highlightPatterns(), patterns);

    // A scope filter then still lists the verses of the last search.
    menu->newTestamentAct->trigger();
    QVERIFY(
        window->textView()->toPlainText().contains(QStringLiteral("Стихове съдържащи 'благодат': 4 (от общо %1)")
                                                       .arg(CanonTables::LineCount - canon.firstLineOfBook(kMatthew))));
}

void TestSearchBooksMenu::queryPastTheBound_isRefusedInTheStatusBar_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("refused");
    // 1000 characters pass and 1001 are refused. "хляб " repeated 100 times is 500 characters and
    // passes; 101 times is 505 characters, still under the character limit, so only the 101 words
    // refuse it.
    QTest::newRow("1000 characters") << QString(1000, u'б') << false;
    QTest::newRow("1001 characters") << QString(1001, u'б') << true;
    QTest::newRow("100 words") << QStringLiteral("хляб ").repeated(100) << false;
    QTest::newRow("101 words") << QStringLiteral("хляб ").repeated(101) << true;
}

void TestSearchBooksMenu::queryPastTheBound_isRefusedInTheStatusBar()
{
    QFETCH(QString, query);
    QFETCH(bool, refused);
    search(QStringLiteral("благодат"));
    const QString page = window->textView()->toPlainText();

    search(query);
    // An accepted query leaves the status message empty, while a refused one shows the limits
    // text.
    QCOMPARE(window->statusBar()->currentMessage(),
             refused ? QStringLiteral("Търсеният текст е твърде дълъг: до 1000 знака и 100 думи.") : QString());
    // A refused query leaves the last search's page and request as they were.
    QCOMPARE(window->textView()->toPlainText() == page, refused);
    // A refused query keeps the «благодат» patterns; an accepted one replaces them.
    QCOMPARE(menu->searched.highlightPatterns() == QStringList{QStringLiteral("благодат")}, refused);
}

void TestSearchBooksMenu::returnKey_searchesOnlyFromTheSearchBox()
{
    // The window must be shown and active so that the focus moves below take effect.
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->searchEdit()->setText(QStringLiteral("благодат"));

    window->textView()->setFocus();
    QTRY_VERIFY(window->textView()->hasFocus());
    // Neither Return nor keypad Enter in the text view searches, so the page stays at kind 1.
    QTest::keyClick(window->textView(), Qt::Key_Return);
    QTest::keyClick(window->textView(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(int(window->state().pageKind), 1);

    window->searchEdit()->setFocus();
    QTRY_VERIFY(window->searchEdit()->hasFocus());
    QTest::keyClick(window->searchEdit(), Qt::Key_Return);
    // Return in the search box runs the search and shows the results page.
    QCOMPARE(int(window->state().pageKind), 2);

    // After the page is set back to text, keypad Enter sent to the search box must bring the
    // results page back.
    window->textView()->setPageKind(PageKind::Text);
    QTest::keyClick(window->searchEdit(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(int(window->state().pageKind), 2);
}

void TestSearchBooksMenu::unreadableFile_showsErrorText()
{
    // With translation 0's file closed, the search fails; the page then holds only the two-line
    // error text, and there is no result tooltip.
    window->mainObject()->translations.at(0).file->close();
    search(QStringLiteral("благодат"));
    QCOMPARE(window->textView()->toPlainText(),
             QStringLiteral("Грешка при търсенето!\nИма нарушение в структурата на файла!"));
    QVERIFY(window->textView()->toolTip().isEmpty());
}

void TestSearchBooksMenu::emptyCatalogue_searchDoesNothing()
{
    // An empty directory gives a model with no translations.
    QTemporaryDir empty;
    auto *model = new MainObject(settings, empty.path());
    auto *bare = new MainWindow(model);
    model->incrementWindowCount();
    SearchBooksMenu *bareMenu = bare->searchMenu();
    QVERIFY(bareMenu->searchTrActs.isEmpty());
    // Without translations, the menu starts with the separator that otherwise follows them.
    QCOMPARE(entries(bareMenu->actions()).first(), QStringLiteral("-"));
    bare->searchEdit()->setText(QStringLiteral("благодат"));
    // Calling the search slot directly, with text in the box, still leaves the page at kind 1 and
    // no chosen translation.
    bareMenu->SlotSearchGo();
    QCOMPARE(int(bare->state().pageKind), 1);
    QVERIFY(!bareMenu->chosenTr);
    // Deleted while the temporary directory still exists.
    delete bare;
}

LUMARIS_TEST_MAIN(QApplication, TestSearchBooksMenu)
#include "tst_searchbooksmenu.moc"
