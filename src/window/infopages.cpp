#include "infopages.h"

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

// Walks actions and their submenus in the order the user sees them.
void collectShortcuts(const QList<QAction *> &actions, QList<const QAction *> &seen, QList<ShortcutRow> &rows)
{
    static const QRegularExpression mnemonic(QStringLiteral("&(?!&)"));
    for (const QAction *action : actions) {
        if (seen.contains(action) || action->isSeparator())
            continue;
        seen.append(action);
        if (action->menu())
            collectShortcuts(action->menu()->actions(), seen, rows);
        QStringList keys;
        const QList<QKeySequence> sequences = action->shortcuts();
        for (const QKeySequence &sequence : sequences)
            keys.append(sequence.toString(QKeySequence::NativeText));
        if (keys.isEmpty())
            continue;
        QString command = action->text();
        command.remove(mnemonic);
        rows.append({command, keys.join(QStringLiteral(", "))});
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

QString InfoPages::footer()
{
    return tr("<font color=#a0a0a0><hr>При натискане на бутон \"Покажи превод\" ще се върнете в режим показване на "
              "текст.</font>");
}

QString InfoPages::helpPageHtml(const QList<ShortcutRow> &shortcuts)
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
    html += heading(tr("Запис и отпечатване"));
    html += tr("От меню \"Файл\" показаната страница (глава, резултати от търсене или тази информация) се записва "
               "като текст, HTML или PDF файл (\"Запис като текст...\", \"Запис като HTML...\", \"Запис като "
               "PDF...\") или се отпечатва (\"Отпечатване...\"); ако има маркиран текст, може да се отпечата само "
               "той. \"Преглед преди отпечатване\" показва страниците, както ще излязат на листа: те се увеличават "
               "и намаляват с \"Zoom In\" и \"Zoom Out\", местят се с мишката, а размерът и положението на листа се "
               "задават от \"Page Setup...\".<br><br>");
    html += heading(tr("Къде са преводите"));
    html += tr("Програмата чете файловете от \"translation.1\" до \"translation.99\" от папката \"translations\" до "
               "самата програма, после от \"~/.local/share/lumaris/translations\" и накрая от "
               "\"/usr/share/lumaris/translations\"; всеки номер се взема от първата папка, в която го има. Нов "
               "превод се добавя с командата <b>lumaris-import</b> (вижте <b>man lumaris-import</b>), а "
               "<b>lumaris-search</b> търси в преводите от командния ред.<br><br>");
    html += heading(tr("Клавишни комбинации"));
    html += QStringLiteral("<table border=\"0\" cellpadding=\"2\" cellspacing=\"0\">");
    const QString row = QStringLiteral("<tr><td><b>%1</b></td><td>&nbsp;&nbsp;&nbsp;%2</td></tr>");
    for (const ShortcutRow &shortcut : shortcuts)
        html += row.arg(shortcut.keys.toHtmlEscaped(), shortcut.command.toHtmlEscaped());
    html += QStringLiteral("</table><br>");
    return html + footer();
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
