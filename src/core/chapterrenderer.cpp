/*
 * Turns the shown translations, a numbering, a book and a chapter into a page title and an HTML
 * table, and can also fill a ChapterPage with the same layout. render() does the work. With no
 * catalogue, or nothing selected, it writes an explanation page. Otherwise it picks the display
 * chapter table, writes the header rows, then writes one row per verse line with a column for each
 * shown translation. page() runs render() only for the layout. Texts with words or colour names go
 * through tr() below, which translates them and fills in their colour names.
 */
#include "chapterrenderer.h"

#include "translationfolders.h"

#include "engine/colours.h"

#include <QBitArray>
#include <QCoreApplication>
#include <QDir>

namespace {

// The page texts name their colours ("{grey}": see engine/colours.h).
QString tr(const char *text)
{
    // The text is translated under the MainObject context first, so the translated text still
    // carries the {name} markers that withColours() then replaces.
    return QString::fromStdString(
        engine::colours::withColours(QCoreApplication::translate("MainObject", text).toStdString()));
}

// Source texts and markup pieces: those used through tr() are translated and have their colours
// filled in; the rest are taken as Latin-1 exactly as written.
const char kNoFilesTitle[] =
    "<span style=\"color: {warning};\"><b>Не са открити файлове с превод на Библията!</b></span><br><br>";
const char kNoFilesWhere[] = "<span style=\"color: {grey};\">Файловете трябва да са с имена от "
                             "\"translation.1\" до \"translation.99\" и да са в някоя от директориите:</span><br>";
const char kNoFilesFolder[] = "<span style=\"color: {grey};\">&nbsp;&nbsp;'%1'</span><br>";
// %1 appears twice, in the first paragraph and in step 3; a single arg() call fills both with the
// user folder, and %2 with the manager link.
const char kNoFilesHowTo[] =
    "<br><span style=\"color: {accent};\"><b>Как да добавите преводи:</b></span><br>"
    "<span style=\"color: {grey};\">Най-лесно е от програмата: <a href=\"%2\">Управление на "
    "преводите...</a> (меню „Текст“ → „Покажи превод“) показва преводите в хранилищата на SWORD в интернет, "
    "включително българските. Инсталираният превод се появява веднага, без рестартиране.<br><br>"
    "Или от командния ред:<br>1. Инсталирайте Библия като модул на SWORD, например от хранилището на "
    "Debian: <b>apt install sword-text-kjv</b> (или чрез <b>installmgr</b>).<br>"
    "2. Вижте инсталираните модули с командата <b>lumaris-import --list</b>.<br>"
    "3. Добавете желания превод с <b>lumaris-import ИМЕ_НА_МОДУЛА</b> (за православна номерация добавете "
    "<b>--numbering orthodox</b>). Преводът се записва в '%1'.<br>"
    "4. Стартирайте програмата отново.</span><br><br>";
const char kExplanationTitle[] = "<<< >>>";
// Also returned by translationManagerLink(), so the same string is available outside the page.
const char kManagerLink[] = "lumaris:translation-manager";
const char kNoFilesReasons[] = "<span style=\"color: {grey};\">Възможни причини са:<br>- няма такива "
                               "файлове;<br>- наличните файлове използват структура различна от очакваната версия "
                               "%1;<br>- файловете са повредени или е нарушена тяхната структура.</span>";
const char kNothingSelected[] =
    "<span style=\"color: {accent};\"><b>Няма избран превод на Библията!</b></span><br><br>";
const char kChooseTranslation[] =
    "<span style=\"color: {grey};\">Изберете превод от менюто на бутон \"Покажи превод\".</span><br>";
const char kNumberingHint[] =
    "<span style=\"color: {grey};\">От същото меню можете да изберете и номерацията по която да се "
    "показват стиховете. Коя номерация сте избрали е от значение САМО при едновременно показване на протестантски и "
    "православен превод и САМО за книгата Псалми глави от 9 до 147. Във всички останали случаи правилната номерация се "
    "разпознава автоматично и не зависи от вашия избор.<br><br><br>";
const char kAvailable[] = "<u>Налични са следните преводи:</u><br><br>";
const char kAvailableItem[] = "● <b>%1</b> -- %2<br>";
const char kCloseSpan[] = "</span>";
const char kTitle[] = "%1 %2";
const char kTableStart[] =
    "<table style=\"text-align: left; width: 100%;\" border=\"0\" cellpadding=\"0\" cellspacing=\"3\"><tbody>";
const char kRowStart[] = "<tr>";
const char kNameCell[] = "<td><b>%1</b></td>";
const char kNextRow[] = "</tr><tr>";
const char kChapterCell[] = "<td><b>%1 %2</b></td>";
const char kRowEnd[] = "</tr>";
const char kVerseCell[] = "<td>&nbsp; %1</td>";
// The grey cell is used for a line whose chapter in the translation's own numbering differs from
// the displayed chapter.
const char kOtherChapterCell[] = "<td><span style=\"color: {grey};\">&nbsp; %1</span></td>";
const char kTableEnd[] = "</tbody></table>";
const char kEmptyCell[] = "<td></td>";
const char kChangedCell[] = "<td><span style=\"color: {warning};\">&nbsp; Файлът на този превод е променен, "
                            "докато програмата работи. Стартирайте я отново, за да видите новия текст.</span></td>";
const char kExtraLinesCell[] =
    "<td><span style=\"color: {warning};\">&nbsp; Файлът на този превод има повече редове, отколкото "
    "стихове има Библията: може да е повреден и стиховете в него да не са на мястото си.</span></td>";

} // namespace

ChapterRenderer::ChapterRenderer(const CanonTables &canonTables, const QList<TranslationEntry> &catalogue,
                                 const QString &programDir)
    : canon(canonTables)
    , translations(catalogue)
    , appDir(programDir)
{
}

QString ChapterRenderer::translationManagerLink()
{
    return QString::fromLatin1(kManagerLink);
}

void ChapterRenderer::renderNoFiles(QString &title, QString &html) const
{
    title = QString::fromLatin1(kExplanationTitle);
    html = tr(kNoFilesTitle) + tr(kNoFilesWhere);
    const QString folder = tr(kNoFilesFolder);
    const QStringList folders = TranslationFolders::folders(appDir);
    // Lists every folder that TranslationFolders searches for appDir, each written with the
    // platform's separators and escaped for HTML.
    for (const QString &path : folders)
        html += folder.arg(QDir::toNativeSeparators(path).toHtmlEscaped());
    html +=
        tr(kNoFilesHowTo)
            .arg(QDir::toNativeSeparators(TranslationFolders::userFolder()).toHtmlEscaped(), translationManagerLink());
    // The reasons text's %1 is the file version the catalogue supports.
    html += tr(kNoFilesReasons).arg(TranslationCatalogue::SupportedVersion);
}

void ChapterRenderer::renderNothingSelected(QString &title, QString &html) const
{
    title = QString::fromLatin1(kExplanationTitle);
    // kCloseSpan below closes the span that the numbering hint opens and leaves open, so the list
    // of translations is grey as well.
    html = tr(kNothingSelected) + tr(kChooseTranslation) + tr(kNumberingHint) + tr(kAvailable);
    const QString item = tr(kAvailableItem);
    for (const TranslationEntry &entry : translations)
        html += item.arg(entry.name, entry.description);
    html += tr(kCloseSpan);
}

ChapterPage ChapterRenderer::page(const QBitArray &activeTrs, Numbering numbering, quint8 book, quint8 chapter) const
{
    ChapterPage layout;
    QString title;
    QString html;
    // The title and HTML are built and then thrown away; only the layout is kept, at the cost of a
    // full render.
    render(activeTrs, numbering, book, chapter, title, html, &layout);
    return layout;
}

bool ChapterRenderer::render(const QBitArray &activeTrs, Numbering numbering, quint8 book, quint8 chapter,
                             QString &title, QString &html, ChapterPage *page) const
{
    const QList<const TranslationEntry *> shown = shownEntries(activeTrs);
    // An empty catalogue picks the no-files page; a catalogue with nothing shown picks the list of
    // available translations. Either way the page has no lines, only the Explanation kind.
    if (translations.isEmpty() || shown.isEmpty()) {
        if (translations.isEmpty())
            renderNoFiles(title, html);
        else
            renderNothingSelected(title, html);
        if (page) {
            *page = ChapterPage();
            page->kind = ChapterPage::Kind::Explanation;
        }
        return true;
    }

    // shown is not empty from here on, which displayChapters() needs for shown.first().
    const quint8 *display = displayChapters(shown, numbering);
    const bool validBook = CanonTables::isValidBook(book);
    const QString bookName = validBook ? canon.bookNames[book - 1] : QString();
    // A book outside 1..77 still gets a title, with an empty name: for example " 5" for chapter 5.
    title = QString::fromLatin1(kTitle).arg(bookName, QString::number(chapter));

    // The chapter's first line; -1 when the book lacks it.
    const CanonTables::LineRange chapterLines = canon.chapterLines(display, book, chapter);
    const int chapterLine = chapterLines.isEmpty() ? -1 : chapterLines.first;

    if (page) {
        *page = ChapterPage();
        page->book = book;
        page->display = display;
        // The page reports Orthodox only when the chosen table is the canon's Orthodox table; any
        // other table reports Protestant.
        page->numbering =
            display == canon.chapterTable(Numbering::Orthodox) ? Numbering::Orthodox : Numbering::Protestant;
        for (const TranslationEntry *entry : shown)
            page->columns.append({entry->name, entry->lineChapter});
        // appendVerseRows() may add one more to this for its warning row.
        page->headerRows = HeaderRows;
    }
    html = QString::fromLatin1(kTableStart);
    appendHeaderRows(shown, bookName, chapter, chapterLine, html);
    // With no lines, the table holds only the header rows.
    if (!chapterLines.isEmpty())
        appendVerseRows(shown, display, chapterLines, html, page);
    html += QString::fromLatin1(kTableEnd);
    return true;
}

QList<const TranslationEntry *> ChapterRenderer::shownEntries(const QBitArray &activeTrs) const
{
    QList<const TranslationEntry *> shown;
    // Bits past the end of the catalogue, and entries past the end of the bits, show nothing; the
    // catalogue's order sets the column order.
    for (int i = 0; i < translations.size() && i < activeTrs.size(); ++i) {
        if (activeTrs.testBit(i))
            shown.append(&translations.at(i));
    }
    return shown;
}

const quint8 *ChapterRenderer::displayTable(const QBitArray &activeTrs, Numbering numbering) const
{
    const QList<const TranslationEntry *> shown = shownEntries(activeTrs);
    // Returns nullptr when nothing is selected, the case in which render() writes an explanation
    // page instead.
    return shown.isEmpty() ? nullptr : displayChapters(shown, numbering);
}

const quint8 *ChapterRenderer::displayChapters(const QList<const TranslationEntry *> &shown, Numbering numbering) const
{
    // The display numbering: a translation's own, unless translations of both
    // numberings are shown together; then the reader's choice decides.
    for (int i = 1; i < shown.size(); ++i) {
        // Table pointers are compared, not their contents. Any two neighbours with different
        // tables count as mixed, and then the reader's numbering decides: Orthodox unless it is
        // Protestant.
        if (shown.at(i)->lineChapter != shown.at(i - 1)->lineChapter)
            return canon.chapterTable(numbering != Numbering::Protestant);
    }
    // All shown entries share one table, so their own numbering is used whatever the reader chose.
    return shown.first()->lineChapter;
}

void ChapterRenderer::appendHeaderRows(const QList<const TranslationEntry *> &shown, const QString &bookName,
                                       quint8 chapter, int chapterLine, QString &html) const
{
    html += QString::fromLatin1(kRowStart);
    const QString nameCell = tr(kNameCell);
    for (const TranslationEntry *entry : shown)
        html += nameCell.arg(entry->name);
    html += QString::fromLatin1(kNextRow);
    const QString chapterCell = tr(kChapterCell);
    for (const TranslationEntry *entry : shown) {
        // Each heading uses the chapter its translation gives the page's first line, so in the
        // Psalms with mixed numberings two headings can show different numbers. With no lines, the
        // requested chapter is used.
        const int ownChapter = chapterLine >= 0 ? entry->lineChapter[chapterLine] : chapter;
        html += chapterCell.arg(bookName, QString::number(ownChapter));
    }
    html += QString::fromLatin1(kRowEnd);
}

void ChapterRenderer::appendVerseRows(const QList<const TranslationEntry *> &shown, const quint8 *display,
                                      CanonTables::LineRange chapterLines, QString &html, ChapterPage *page) const
{
    // A file rewritten since it was indexed (an import over it) has other lines at
    // the recorded offsets: its column says so instead of showing them. A file with
    // lines added is shown, under a warning that its verses may be out of place.
    QList<bool> readable;
    QString warnings = QString::fromLatin1(kRowStart);
    bool warned = false;
    for (const TranslationEntry *entry : shown) {
        // Checked once per column before any line is read; the result also decides below whether
        // the file is read at all.
        readable.append(TranslationCatalogue::isUnchanged(*entry));
        // A changed file outranks extra lines. A column with neither gets an empty cell, so each
        // warning stays under its own column.
        const char *cell = !readable.constLast() ? kChangedCell : entry->hasExtraLines() ? kExtraLinesCell : nullptr;
        warnings += cell ? tr(cell) : QString::fromLatin1(kEmptyCell);
        warned = warned || cell;
    }
    // The warning row is written only when at least one column has a warning, and it then counts
    // as one more header row of the page.
    if (warned) {
        html += warnings + QString::fromLatin1(kRowEnd);
        if (page)
            ++page->headerRows;
    }
    // Each file's lines of the chapter; a file that ends before a line (a shorter
    // translation) has an empty text there.
    const int chapterLine = chapterLines.first;
    QList<QStringList> columns;
    for (qsizetype i = 0; i < shown.size(); ++i)
        columns.append(readable.at(i) ? TranslationCatalogue::readLines(*shown.at(i), chapterLine, chapterLines.end)
                                      : QStringList(chapterLines.end - chapterLine));

    const QString verseCell = tr(kVerseCell);
    const QString otherChapterCell = tr(kOtherChapterCell);
    const QString rowStart = QString::fromLatin1(kRowStart);
    const QString rowEnd = QString::fromLatin1(kRowEnd);
    const qsizetype minimumRowLength = 21 * shown.size() + 9;
    QString row;
    QStringList rowCells;
    for (int line = chapterLine; line < chapterLines.end; ++line) {
        row = rowStart;
        rowCells.clear();
        qsizetype rowMinimum = minimumRowLength;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const TranslationEntry *entry = shown.at(i);
            // A file that ends before this line keeps its column with an empty
            // cell, so the other columns stay in place.
            const QString &text = columns.at(i).at(line - chapterLine);
            if (text.isEmpty()) {
                row += QLatin1String(kEmptyCell);
                if (page)
                    rowCells.append(QString());
                // An empty cell counts as a missing verse's cell would.
                rowMinimum -= 21 - qsizetype(sizeof kEmptyCell - 1);
                continue;
            }
            // A line the translation places in a chapter other than the displayed one is shown
            // greyed, as can happen in the Psalms under mixed numberings.
            row += (entry->lineChapter[line] == display[line] ? verseCell : otherChapterCell).arg(text);
            if (page)
                rowCells.append(text);
        }
        row += rowEnd;
        // A row whose n cells are all empty is 9 + 9n characters long, exactly its reduced
        // minimum, so it is never kept. For example, with two columns: the minimum starts at 51,
        // each empty cell lowers it by 12 to reach 27, and the row is 27 characters long.
        if (row.size() > rowMinimum) {
            html += row;
            if (page) {
                // Dropped rows leave no entry, so rowLines maps each kept row back to its verse
                // line, and cells holds that row's texts.
                page->rowLines.append(line);
                page->cells.append(rowCells);
            }
        }
    }
}
