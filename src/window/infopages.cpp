// The short information pages (About, the list of translations), the text of
// `lumaris --help`, and the hint every page ends with.
#include "infopages.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

const QString InfoPages::QtWebAddress = QStringLiteral("https://www.qt.io");

// For a program in /usr/bin, the path cleans to /usr/share/doc/lumaris/README.md. When that file
// exists, the page shows it as a file: URL; otherwise it shows the pointer to F1. The check is
// made on each call.
QString InfoPages::programAddress()
{
    const QString readme =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/doc/lumaris/README.md"));
    if (QFileInfo::exists(readme))
        return QUrl::fromLocalFile(readme).toString();
    return tr("Помощ - F1");
}

// aboutPageHtml and translationsPageHtml append this grey rule and hint last.
QString InfoPages::footer()
{
    return tr("<font color=#a0a0a0><hr>При натискане на бутон \"Покажи превод\" ще се върнете в режим показване на "
              "текст.</font>");
}

// Built with QStringLiteral rather than tr, so the command-line text is the same in every locale.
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

// A centred block: the title and version, the licence lines, the Qt address, and programAddress in
// red underline, followed by the footer.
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

// An empty list yields only the footer. Name and info are passed to one two-argument arg call,
// which substitutes in a single pass, so a % marker inside a name is not filled again by the info.
QString InfoPages::translationsPageHtml(const QList<TranslationEntry> &translations)
{
    QString html;
    for (const TranslationEntry &entry : translations)
        html += tr("<font color=#0080ff>●</font> <font color=#ff8000><b>%1</b></font><br>%2<br><br>")
                    .arg(entry.name, entry.info);
    return html + footer();
}
