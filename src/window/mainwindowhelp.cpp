// Help: the information pages a window shows in place of the chapter (help with
// the shortcut table, the available translations, about) and Qt's about box.

#include "mainwindow.h"

#include "core/translationfolders.h"
#include "display/highlighter.h"
#include "display/textview.h"
#include "window/infopages.h"
#include "window/mainobject.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

void MainWindow::createHelpActions()
{
    m_helpAct = makeAction("helpAct", QString(), tr("Помощ"), tr("Подробна информация за възможностите на програмата"));
    m_helpAct->setShortcut(QKeySequence(Qt::Key_F1));
    connect(m_helpAct, &QAction::triggered, this, &MainWindow::SlotHelp);
    place(m_helpMenu, Place::HelpPages, m_helpAct);
    m_translationsInfoAct = makeAction("translationsInfoAct", QString(), tr("Информация за наличните преводи"),
                                       tr("Информация за наличните преводи"));
    connect(m_translationsInfoAct, &QAction::triggered, this, &MainWindow::SlotTranslationsInfo);
    place(m_helpMenu, Place::HelpPages, m_translationsInfoAct);

    m_aboutAct = makeAction("aboutAct", QString(), tr("За програмата"), tr("Информация за Lumaris"));
    connect(m_aboutAct, &QAction::triggered, this, &MainWindow::SlotAbout);
    place(m_helpMenu, Place::HelpAbout, m_aboutAct);
    m_aboutQtAct = makeAction("aboutQtAct", QString(), tr("About &Qt"), tr("Show the Qt library's About box"));
    connect(m_aboutQtAct, &QAction::triggered, qApp, &QApplication::aboutQt);
    place(m_helpMenu, Place::HelpAbout, m_aboutQtAct);
}

void MainWindow::showInfoPage(const QString &html)
{
    // No chapter on screen: no verse row to find.
    m_shownPage = ChapterPage();
    m_shownPage.kind = ChapterPage::Kind::Explanation;
    m_textView->setPageKind(PageKind::Text);
    syncViewPosition();
    m_textView->resetPage();
    m_textView->setToolTip(QString());
    // No verse, reference or search formatting on these pages.
    m_textView->highlighter->setEnabled(false);
    m_textView->insertPageHtml(html);
    m_textView->highlighter->setEnabled(true);
}

void MainWindow::SlotHelp()
{
    // One line per translation would only repeat the translations page.
    showInfoPage(InfoPages::helpPageHtml(InfoPages::menus(*this, m_translationActs), InfoPages::shortcutRows(*this),
                                         TranslationFolders::folders(m_mainObject->appDir)));
}

void MainWindow::SlotAbout()
{
    showInfoPage(InfoPages::aboutPageHtml());
}

void MainWindow::SlotTranslationsInfo()
{
    if (m_mainObject->translations.isEmpty())
        return;
    showInfoPage(InfoPages::translationsPageHtml(m_mainObject->translations));
}
