// The search run of SearchBooksMenu: the query of the window's search box becomes
// patterns and a description, the engine runs, and the results page is built.

#include "searchbooksmenu.h"

#include "core/searchquery.h"
#include "display/highlighter.h"
#include "display/textview.h"

#include <QAction>
#include <QLineEdit>
#include <QTextDocument>

namespace {

// A full search lists at most this many verses; the scope entries list them all.
constexpr qint32 kFullSearchListLimit = 1000;

const char kTooMany[] = "<span style=\"color: rgb(0, 128, 255);\"><b>Открити са над 1000 стиха!</b><br>Използвайте "
                        "филтъра за детайлно разглеждане от менюто на бутон \"Търси\".</span><br><br>";
const char kReadError[] = "Грешка при търсенето!\nИма нарушение в структурата на файла!";
const char kResultsToolTip[] = "Двойно щракване за показване на главата.";
const char kResultsTitle[] = "Търси - Lumaris";
const char kCountSuffix[] = " <%1>";

} // namespace

void SearchBooksMenu::SlotSearchGo()
{
    // An empty catalogue leaves nothing to search; so does a window whose
    // translation was never chosen.
    if (translations.isEmpty() || !chosenTr || !queryEdit)
        return;
    if (!SearchQuery::parse(queryEdit->text(), searchMode, searchLogic, caseSensitivity, searchPatterns,
                            searchDescription))
        return;
    flagBooks(1, CanonTables::BookCount);
    allTestamentAct->setChecked(true);
    searchedTr = chosenTr;
    searchedCaseSensitivity = caseSensitivity;
    scopeName = tr("цялата Библия");
    runSearch(true);
}

int SearchBooksMenu::searchedTrIndex() const
{
    for (int i = 0; i < translations.size(); ++i) {
        if (&translations.at(i) == searchedTr)
            return i;
    }
    return -1;
}

void SearchBooksMenu::runSearch(bool fullSearch)
{
    if (!searchedTr || !view)
        return;
    view->setPageKind(PageKind::Results);
    view->resetPage();
    Highlighter *highlighter = view->highlighter;
    highlighter->addSearchPatterns(searchPatterns, caseSensitivity == 1 ? Qt::CaseSensitive : Qt::CaseInsensitive);
    view->setToolTip(tr(kResultsToolTip));
    emit titleChanged(tr(kResultsTitle));

    BookTallies tallies;
    qint32 found = 0;
    QString results;
    QString statistics;
    if (!SearchEngine(canon).searchTranslation(searchPatterns, searchDescription, scopeBooks, *searchedTr, scopeName,
                                               caseSensitivity, searchLogic, searchMode, tallies, found, results,
                                               statistics)) {
        view->setToolTip(QString());
        // The engine names the cause when it has one (a query too complex, a changed file).
        if (statistics.isEmpty())
            view->insertPageText(tr(kReadError));
        else
            view->insertPageHtml(statistics + SearchEngine::optionsHint());
        return;
    }

    // Qt lays a long plain text out a screenful at a time and the rest in steps
    // between events, but text inserted after it first makes it lay out the whole
    // page: about a second for 20,000 result lines. Without a page size nothing is
    // laid out; setting the size back starts the stepwise layout of the whole page.
    QTextDocument *page = view->document();
    const QSizeF pageSize = page->pageSize();
    page->setPageSize(QSizeF(0, 0));
    if (fullSearch && found > kFullSearchListLimit) {
        highlighter->setEnabled(false);
        view->insertPageHtml(tr(kTooMany) + SearchEngine::optionsHint());
        view->setToolTip(QString());
    } else if (found == 0) {
        // The statistics carry the notice.
        view->setToolTip(QString());
    } else {
        view->setPlainText(results);
    }
    // The statistics follow unhighlighted: the search words are marked in the results only.
    highlighter->setEnabled(false);
    view->insertPageHtml(statistics);
    highlighter->setEnabled(true);
    page->setPageSize(pageSize);

    if (fullSearch)
        showScopeCounts(tallies);
}

void SearchBooksMenu::showScopeCounts(const BookTallies &tallies)
{
    const QString suffix = tr(kCountSuffix);
    // An entry shows only where verses were found, with their count after its name.
    auto show = [&suffix](QAction *action, const QString &name, qint32 count) {
        if (count > 0)
            action->setText(name + suffix.arg(count));
        action->setVisible(count > 0);
    };
    qint32 oldTestament = 0;
    qint32 newTestament = 0;
    for (int book = 1; book <= CanonTables::BookCount; ++book) {
        const qint32 hits = tallies[size_t(book - 1)].hits;
        show(bookActs[size_t(book - 1)], canon.bookNames[size_t(book - 1)], hits);
        (CanonTables::testamentOf(book) == 1 ? oldTestament : newTestament) += hits;
    }
    const qint32 total = oldTestament + newTestament;
    show(allTestamentAct, tr("Цялата Библия"), total);
    show(oldTestamentAct, tr("Стария Завет"), oldTestament);
    show(newTestamentAct, tr("Новия Завет"), newTestament);
}
