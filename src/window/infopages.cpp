#include "infopages.h"

#include "core/translationfolders.h"
#include "window/printpreview.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QUrl>

namespace {

QString heading(const QString &title)
{
    return QStringLiteral("<font color=#ff8000><b>%1</b></font><br>").arg(title);
}

QString commandText(const QString &text)
{
    static const QRegularExpression mnemonic(QStringLiteral("&(?!&)"));
    QString command = text;
    return command.remove(mnemonic).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QString keysOf(const QAction *action)
{
    QStringList keys;
    const QList<QKeySequence> sequences = action->shortcuts();
    for (const QKeySequence &sequence : sequences)
        keys.append(sequence.toString(QKeySequence::NativeText));
    return keys.join(QStringLiteral(", "));
}

// The tooltip says what a command does; many end with their keys, which the page
// shows beside it, and some only repeat the command's name.
QString descriptionOf(const QAction *action, const QString &command, const QString &keys)
{
    QString description = action->toolTip();
    if (!keys.isEmpty() && description.endsWith(QStringLiteral(" (%1)").arg(keys)))
        description.chop(keys.size() + 3);
    return description == command ? QString() : description;
}

// Walks actions and their submenus in the order the user sees them.
void collectShortcuts(const QList<QAction *> &actions, QList<const QAction *> &seen, QList<ShortcutRow> &rows)
{
    for (const QAction *action : actions) {
        if (seen.contains(action) || action->isSeparator())
            continue;
        seen.append(action);
        if (action->menu())
            collectShortcuts(action->menu()->actions(), seen, rows);
        const QString keys = keysOf(action);
        if (!keys.isEmpty())
            rows.append({commandText(action->text()), keys});
    }
}

void collectEntries(const QList<QAction *> &actions, const QList<QAction *> &leftOut, int depth,
                    QList<MenuEntry> &entries)
{
    for (QAction *action : actions) {
        if (action->isSeparator() || !action->isVisible() || leftOut.contains(action))
            continue;
        const QString command = commandText(action->text());
        if (QMenu *menu = action->menu()) {
            QList<MenuEntry> inner;
            collectEntries(menu->actions(), leftOut, depth + 1, inner);
            // An empty submenu (one still to be filled) has nothing to explain.
            if (inner.isEmpty())
                continue;
            entries.append({command, QString(), descriptionOf(action, command, QString()), depth});
            entries += inner;
            continue;
        }
        const QString keys = keysOf(action);
        entries.append({command, keys, descriptionOf(action, command, keys), depth});
    }
}

} // namespace

const QString InfoPages::QtWebAddress = QStringLiteral("https://www.qt.io");

QString InfoPages::programAddress()
{
    const QString readme =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/doc/lumaris/README.md"));
    if (QFileInfo::exists(readme))
        return QUrl::fromLocalFile(readme).toString();
    return tr("Помощ - F1");
}

QList<ShortcutRow> InfoPages::shortcutRows(const QMainWindow &window)
{
    QList<const QAction *> seen;
    QList<ShortcutRow> rows;
    if (window.menuWidget())
        collectShortcuts(window.menuWidget()->actions(), seen, rows);
    collectShortcuts(window.findChildren<QAction *>(), seen, rows);
    return rows;
}

QList<HelpMenu> InfoPages::menus(const QMainWindow &window, const QList<QAction *> &leftOut)
{
    QList<HelpMenu> result;
    if (!window.menuWidget())
        return result;
    const QList<QAction *> bar = window.menuWidget()->actions();
    for (const QAction *action : bar) {
        if (!action->menu() || !action->isVisible())
            continue;
        HelpMenu menu{commandText(action->text()), {}};
        collectEntries(action->menu()->actions(), leftOut, 0, menu.entries);
        result.append(menu);
    }
    return result;
}

QString InfoPages::footer()
{
    return tr("<font color=#a0a0a0><hr>При натискане на бутон \"Покажи превод\" ще се върнете в режим показване на "
              "текст.</font>");
}

QString InfoPages::helpPageHtml(const QList<HelpMenu> &menus, const QList<ShortcutRow> &shortcuts,
                                const QStringList &translationFolders)
{
    QString html = QStringLiteral("<center>");
    html += tr("<font color=#ff8000><big><big><b>Lumaris</b></big></big></font><br>"
               "<font color=#0080ff>Как се работи с програмата</font><br><br>");
    html += QStringLiteral("</center>");
    html += heading(tr("Четене"));
    html += tr("Програмата показва по една глава. Преводите, които да се показват, се избират от менюто на бутона "
               "\"Покажи превод\" (меню \"Текст\"); щом изберете няколко, те стоят един до друг, всеки в своя "
               "колона, стих до стих, така че лесно да ги сравнявате. Натискането на самия бутон \"Покажи превод\" "
               "връща текста след страница с информация или с резултати от търсене. Щракване върху стих го "
               "отбелязва като текущ. Размерът на текста се променя от \"Текст\" - \"Големина на текста\".<br><br>");
    html += heading(tr("Номерация"));
    html += tr("В менюто на бутона \"Покажи превод\" се избира протестантска или православна номерация. Тя има "
               "значение само когато едновременно се показват протестантски и православен превод и само за "
               "Псалмите от 9 до 147, където двете номерации се разминават (например протестантският Псалом 23 е "
               "православният Псалом 22). Тогава главата се избира по избраната номерация, а стиховете от другата "
               "номерация се показват до тях в съседната колона. Във всички останали случаи номерацията се "
               "разпознава сама.<br><br>");
    html += heading(tr("Придвижване"));
    html += tr("Бутоните \"Предходна глава\", \"Следваща глава\", \"Предходна книга\" и \"Следваща книга\" водят "
               "през цялата Библия; след Откровение 22 следва отново Битие 1. Бутонът \"Дърво с книгите\" показва "
               "дърво със Стария и Новия Завет, книгите и главите им: изберете книга или глава, за да я "
               "отворите. \"Файл\" - \"Нов прозорец\" отваря още един прозорец за четене на друго място.<br><br>");
    html += heading(tr("Отиване на място"));
    html += tr("Напишете мястото в полето \"Отиди на...\" в лентата с инструменти и натиснете Enter: "
               "<b>Йоан 3:16</b>, <b>Пс 23</b>, <b>1 Кор 13:4</b> или <b>Йоан 3:16-18</b>. Книгата може да е с "
               "пълното си име, със съкращение, с началото на името или на английски (<b>John 3:16</b>); докато "
               "пишете, полето предлага имената на книгите. Ctrl+L (\"Текст\" - \"Отиди на препратка...\") "
               "отива направо в полето. Главата се отваря, а стихът застава най-горе; при систематично четене "
               "програмата преминава към нормално четене. Ако мястото не е разпознато, текстът в полето става "
               "червен, а долу в прозореца пише защо.<br><br>");
    html += heading(tr("Отметки"));
    html += tr("Под дървото с книгите има девет номерирани отметки, общи за всички прозорци. Ляв бутон върху празна "
               "отметка запомня текущото място, ляв бутон върху запълнена отметка показва запомнената глава, а "
               "десен бутон предлага да я изтриете.<br><br>");
    html += heading(tr("Систематично четене"));
    html += tr("Планът разделя 1361-те глави на Библията на 308 групи, по една за всеки ден. Изберете "
               "\"Четене\" - \"Систематично четене\" и се движете с бутоните за предходна и следваща глава от "
               "групата и за предходна и следваща група. Докато планът е включен, свободното придвижване и "
               "търсенето са изключени; \"Нормално четене\" връща предишното място. Програмата помни докъде сте "
               "стигнали.<br><br>");
    html += heading(tr("Търсене в Библията"));
    html += tr("Напишете думите в полето за търсене и натиснете Enter или бутона \"Търси\". В менюто на бутона се "
               "избират преводът, в който да се търси, и един от четирите начина на търсене:<br>"
               "- \"Произволна част от дума\" - текстът може да стои където и да е в думата: <b>благодат</b> "
               "намира и \"благодатта\", и \"облагодатен\";<br>"
               "- \"Корен на дума\" - намира думите, които започват с търсения текст: <b>благосл</b> намира "
               "\"благослови\" и \"благословение\";<br>"
               "- \"Точна дума\" - намира само цялата дума: <b>мир</b> намира \"мир\", но не и \"мирът\" или "
               "\"смирен\";<br>"
               "- \"Разширено търсене (чрез * и ?)\" - * заменя произволен брой букви, а ? точно една: "
               "<b>благ*</b> намира думите, които започват с \"благ\", <b>*ение</b> - завършващите на \"ение\", а "
               "<b>д?м</b> - \"дим\" и \"дом\".<br>"
               "Когато напишете няколко думи, \"Всички търсени думи\" намира стиховете, в които ги има всичките "
               "(<b>вяра надежда любов</b>), а \"Поне една от думите\" - стиховете с която и да е от тях. "
               "Обикновено главните и малките букви не се различават; включете \"Различава главни/малки букви\", "
               "за да намерите например <b>Слово</b>, но не и \"слово\".<br><br>");
    html += heading(tr("Обхват на търсенето"));
    html += tr("След търсенето менюто на бутона показва колко стиха са намерени в цялата Библия, в Стария и в "
               "Новия Завет и във всяка книга. Изборът на някой от тях стеснява резултатите до него, без да се "
               "търси наново. Страницата с резултати изброява намерените стихове с отбелязаните думи, а накрая - "
               "колко стиха има във всяка книга. Двойно щракване върху резултат отваря главата му в нов "
               "прозорец.<br><br>");
    html += heading(tr("Търсене в текста"));
    html += tr("\"Текст\" - \"Търсене в текста\" търси в показаната страница и отбелязва в бяло на черно всяко "
               "срещане на дадения текст; отметката в прозореца за търсене различава главни и малки букви. "
               "Отбелязването изчезва при показване на друга страница.<br><br>");
    html += heading(tr("Копиране"));
    html += tr("\"Копиране\" (Ctrl+C) копира маркирания текст такъв, какъвто е, а \"Маркиране на всичко\" "
               "(Ctrl+A) маркира цялата страница. \"Копиране с препратка\" (Ctrl+Shift+C, има го и в менюто на "
               "десния бутон) копира маркираните стихове от първия показан превод заедно с препратката и името на "
               "превода, готови за писмо или бележка. Дали номерата на стиховете остават, се избира в "
               "\"Настройки...\".<br><br>");
    html += heading(tr("Слушане"));
    html += tr("\"Слушане на главата\" чете на глас показаната глава от първия показан превод с гласа на "
               "системата; стихът, който се чете, се отбелязва и остава пред очите. Първия път гласът се подготвя "
               "няколко секунди. \"Пауза\" спира четенето за малко, а \"Продължи\" прочита стиха отначало; ново "
               "натискане на \"Слушане на главата\" спира четенето. Чете само един прозорец: щом започне друг, "
               "първият спира. Кирилицата се чете с български глас, когато системата има такъв. В "
               "\"Настройки...\" се избират гласът (общ или за всеки превод), скоростта и дали след края на главата "
               "да продължи следващата.<br><br>");
    html += heading(tr("Запис и отпечатване"));
    html += tr("От меню \"Файл\" показаната страница (глава, резултати от търсене или тази информация) се записва "
               "като текст, HTML или PDF файл (\"Запис като текст...\", \"Запис като HTML...\", \"Запис като "
               "PDF...\") или се отпечатва (\"Отпечатване...\"); ако има маркиран текст, може да се отпечата само "
               "той. \"Преглед преди отпечатване\" показва страниците, както ще излязат на листа: те се увеличават "
               "и намаляват с \"%1\" и \"%2\", местят се с мишката, размерът и положението на листа се "
               "задават от \"%3\", \"%4\" ги отпечатва, а \"%5\" затваря прегледа.<br><br>")
                .arg(commandText(PrintPreview::commandText(PrintPreview::Command::ZoomIn)),
                     commandText(PrintPreview::commandText(PrintPreview::Command::ZoomOut)),
                     commandText(PrintPreview::commandText(PrintPreview::Command::PageSetup)),
                     commandText(PrintPreview::commandText(PrintPreview::Command::Print)),
                     commandText(PrintPreview::commandText(PrintPreview::Command::Close)));
    html += heading(tr("Настройки"));
    html += tr("\"Разни\" - \"Настройки...\" задава шрифта и размера на текста, разстоянието между редовете, "
               "началното увеличение и цветовете: \"Светла\", \"Тъмна\" или \"Като на системата\". Тъмните "
               "цветове са само на екрана: записаната и отпечатаната страница остават светли. Там са и гласът и "
               "скоростта на слушането, и номерата на стиховете при копиране с препратка; \"Подразбиращи се\" "
               "връща началните стойности. Настройките важат за всички прозорци и се помнят.<br><br>");
    html += heading(tr("Преводи"));
    html += tr("Нови преводи се добавят от самата програма: \"Текст\" - \"Покажи превод\" - \"Управление на "
               "преводите...\" показва Библиите в хранилищата на SWORD в интернет, българските най-отпред. "
               "Изберете хранилище (или добавете свое с име и адрес), натиснете \"Обнови списъка\", изберете "
               "Библия и натиснете \"Инсталирай\"; \"Прекъсни\" спира изтеглянето, а \"Изтрий превода\" "
               "премахва внесен превод. Първото изтегляне пита веднъж за съгласието, което SWORD изисква. Новият "
               "превод се появява веднага в менюто \"Покажи превод\" на всеки прозорец, без рестартиране.<br>"
               "Програмата чете файловете от \"translation.1\" до \"translation.99\" от тези папки, в този "
               "ред; всеки номер се взема от първата папка, в която го има:<br>");
    const QString folder = QStringLiteral("&nbsp;&nbsp;'%1'<br>");
    for (const QString &path : translationFolders)
        html += folder.arg(QDir::toNativeSeparators(path).toHtmlEscaped());
    html += tr("Преводите, които програмата внася, отиват в \"%1\". От командния ред същото прави "
               "<b>lumaris-import</b> (вижте <b>man lumaris-import</b>): <b>lumaris-import --list</b> изброява "
               "Библиите, инсталирани като модули на SWORD (например с <b>apt install sword-text-kjv</b>), а "
               "<b>lumaris-import engKJV2006eb</b> внася една от тях. <b>lumaris-search</b> търси в преводите от "
               "командния ред.<br><br>")
                .arg(QDir::toNativeSeparators(TranslationFolders::userFolder()).toHtmlEscaped());
    html += heading(tr("Менюта"));
    const QString entryRow = QStringLiteral("<tr><td>%1%2</td><td>&nbsp;&nbsp;&nbsp;<b>%3</b></td>"
                                            "<td>&nbsp;&nbsp;&nbsp;%4</td></tr>");
    const QString indent = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;");
    for (const HelpMenu &menu : menus) {
        html += QStringLiteral("<b>%1</b><br>").arg(menu.title.toHtmlEscaped());
        html += QStringLiteral("<table border=\"0\" cellpadding=\"2\" cellspacing=\"0\">");
        for (const MenuEntry &entry : menu.entries)
            html += entryRow.arg(indent.repeated(entry.depth + 1), entry.command.toHtmlEscaped(),
                                 entry.keys.toHtmlEscaped(), entry.description.toHtmlEscaped());
        html += QStringLiteral("</table><br>");
    }
    html += heading(tr("Клавишни комбинации"));
    html += QStringLiteral("<table border=\"0\" cellpadding=\"2\" cellspacing=\"0\">");
    const QString row = QStringLiteral("<tr><td><b>%1</b></td><td>&nbsp;&nbsp;&nbsp;%2</td></tr>");
    for (const ShortcutRow &shortcut : shortcuts)
        html += row.arg(shortcut.keys.toHtmlEscaped(), shortcut.command.toHtmlEscaped());
    html += QStringLiteral("</table><br>");
    return html + footer();
}

QString InfoPages::commandLineDescription()
{
    // help2man makes a section of the manual page of each "Heading:" line.
    return QStringLiteral(
        "Bible reader with a Bulgarian interface: a chapter in one or several translations side by side, in\n"
        "Protestant or Orthodox numbering, with a tree of the books, nine bookmarks, a daily reading plan,\n"
        "search, export to text, HTML and PDF, and printing. Its Help page (F1) explains each part and lists\n"
        "every menu command and key.\n"
        "\n"
        "Translations:\n"
        "  \"Текст > Покажи превод > Управление на преводите...\" downloads Bibles from SWORD repositories;\n"
        "  lumaris-import(1) does the same from the shell. Translation files are read from\n"
        "  $XDG_DATA_HOME/lumaris/translations, then from lumaris/translations in each $XDG_DATA_DIRS folder;\n"
        "  a program run from its build folder reads the translations folder beside it first.\n"
        "\n"
        "Reading aloud:\n"
        "  \"Слушане на главата\" reads the chapter with the system's speech engine; \"Пауза\" pauses it.\n"
        "\n"
        "Typed references:\n"
        "  Ctrl+L goes to a place typed as \"Йоан 3:16\", \"Пс 23\" or \"John 3:16\".\n"
        "\n"
        "Copying:\n"
        "  Ctrl+C copies the selection, Ctrl+Shift+C the selected verses with their reference.\n"
        "\n"
        "Settings:\n"
        "  \"Разни > Настройки...\" sets the font, the line spacing, light or dark colours, and the voice\n"
        "  and speed of reading aloud.");
}

QString InfoPages::aboutPageHtml()
{
    QString html = QStringLiteral("<center>");
    html += tr("<font color=#ff8000><big><big><b>Lumaris</b></big></big></font><br><font color=#0080ff>Ver 0.3 "
               "(unstable)</font><br><br>");
    html += tr("Програмата се разпространява под некомерсиален лиценз за свободен софтуер.<br>");
    html += tr("Тя е свободна и безплатна и може да се копира и разпространява без ограничения.<br>");
    html += tr("Не се разрешава използването ѝ с цел печалба.<br>");
    html += tr("При създаването ѝ са използвани само свободни софтуерни инструменти.<br>");
    html += QStringLiteral("<br>");
    html += tr("Програмата е многоплатформена: работи еднакво под всяка операционна система, която се поддържа от "
               "библиотеката Qt (<u>%1</u>). Най-популярните такива системи са Windows, Linux, BSD и Mac.<br>")
                .arg(QtWebAddress);
    html += QStringLiteral("<br><br><br>");
    html += tr("<font color=#ff0000><b><u>%1</u></b></font><br>").arg(programAddress());
    html += QStringLiteral("</center>");
    return html + footer();
}

QString InfoPages::translationsPageHtml(const QList<TranslationEntry> &translations)
{
    QString html;
    for (const TranslationEntry &entry : translations)
        html += tr("<font color=#0080ff>●</font> <font color=#ff8000><b>%1</b></font><br>%2<br><br>")
                    .arg(entry.name, entry.info);
    return html + footer();
}
