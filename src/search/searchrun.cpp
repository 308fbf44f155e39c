// The search run of SearchBooksMenu: the query of the window's search box becomes
// a request, the engine runs, and the results page is built.

#include "searchbooksmenu.h"

#include "display/highlighter.h"
#include "display/textview.h"
#include "engine/colours.h"

#include <QAction>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// A full search lists at most this many verses; the scope entries list them all.
constexpr int kFullSearchListLimit = 1000;

// Named in the page's colours ("{accent}": see engine/colours.h).
const char kTooMany[] = "<span style=\"color: {accent};\"><b>Открити са над 1000 стиха!</b><br>Използвайте "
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
    // A query without words changes nothing, not even what a scope filter lists; nor
    // does one past the bound of a query, which the reader is told of.
    bool tooLong = false;
    std::optional<SearchRequest> request =
        SearchRequest::parse(queryEdit->text(), mode(), logic(), caseMode(), &tooLong);
    if (tooLong)
        emit queryRefused(SearchRequest::tooLongMessage());
    if (!request)
        return;
    searched = *request;
    searched.translation = chosenTr;
    allTestamentAct->setChecked(true);
    runSearch(true);
}

int SearchBooksMenu::searchedTrIndex() const
{
    for (int i = 0; i < translations.size(); ++i) {
        if (&translations.at(i) == searched.translation)
            return i;
    }
    return -1;
}

void SearchBooksMenu::runSearch(bool fullSearch)
{
    if (!searched.translation || !view)
        return;
    view->setPageKind(PageKind::Results);
    view->resetPage();
    Highlighter *highlighter = view->highlighter;
    highlighter->addSearchPatterns(searched.highlightPatterns(), searched.caseSensitivity());
    view->setToolTip(tr(kResultsToolTip));
    emit titleChanged(tr(kResultsTitle));

    SearchResult result = SearchEngine::search(searched);
    if (result.status() != SearchResult::Status::Ok) {
        view->setToolTip(QString());
        // The engine names the cause when it has one (a query too complex, a changed file).
        if (result.statistics().isEmpty())
            view->insertPageText(tr(kReadError));
        else
            view->insertPageHtml(result.statistics() + SearchEngine::optionsHint());
        return;
    }

    // Qt lays a long plain text out a screenful at a time and the rest in steps
    // between events, but text inserted after it first makes it lay out the whole
    // page: about a second for 20,000 result lines. Without a page size nothing is
    // laid out; setting the size back starts the stepwise layout of the whole page.
    QTextDocument *page = view->document();
    const QSizeF pageSize = page->pageSize();
    page->setPageSize(QSizeF(0, 0));
    const int found = result.found();
    if (fullSearch && found > kFullSearchListLimit) {
        highlighter->setEnabled(false);
        view->insertPageHtml(QString::fromStdString(engine::colours::withColours(tr(kTooMany).toStdString())) +
                             SearchEngine::optionsHint());
        view->setToolTip(QString());
    } else if (found == 0) {
        // The statistics carry the notice.
        view->setToolTip(QString());
    } else {
        // Into the document itself: the view's own setPlainText would pass over every
        // paragraph once more to give it the view's insertion format, which plain
        // result lines do not need.
        page->setPlainText(result.takeLines());
        // The view's cursor stays at the top of the page, where the view's own
        // setPlainText left it.
        view->setTextCursor(QTextCursor(page));
    }
    // The statistics follow unhighlighted: the search words are marked in the results only.
    highlighter->setEnabled(false);
    view->insertPageHtml(result.statistics());
    highlighter->setEnabled(true);
    page->setPageSize(pageSize);

    if (fullSearch)
        showScopeCounts(result);
}

void SearchBooksMenu::showScopeCounts(const SearchResult &result)
{
    const QString suffix = tr(kCountSuffix);
    // An entry shows only where verses were found, with their count after its name.
    auto show = [&suffix](QAction *action, const QString &name, int count) {
        if (count > 0)
            action->setText(name + suffix.arg(count));
        action->setVisible(count > 0);
    };
    for (int book = 1; book <= CanonTables::BookCount; ++book)
        show(bookActs[size_t(book - 1)], canon.bookNames[size_t(book - 1)], result.bookHits(book));
    show(allTestamentAct, tr("Цялата Библия"), result.found());
    show(oldTestamentAct, tr("Стария Завет"), result.testamentHits(1));
    show(newTestamentAct, tr("Новия Завет"), result.testamentHits(2));
}
