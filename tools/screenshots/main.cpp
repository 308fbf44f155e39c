// lumaris-screenshots: draws the README and metainfo screenshots from a real reading
// window, offscreen, the last one in the dark theme:
//
//     lumaris-screenshots APPDIR OUTDIR
//
// With --scaled, run under QT_SCALE_FACTOR=2 (take-screenshots.sh gives it a 1280 x 1024
// screen at that scale), it draws instead the reading window with every bar and the
// translation manager at the screen's scale, named after it (main-window-200.png,
// translation-manager-200.png): what a reader on a scaled screen sees, icons and texts
// whole and sharp.
//
// APPDIR/translations holds translation.1 .. translation.4: three Protestant texts
// and one Orthodox (see take-screenshots.sh, which prepares them and runs this).

#include "display/dialogs.h"
#include "display/textview.h"
#include "panels/bookstreewidget.h"
#include "search/searchbooksmenu.h"
#include "window/mainobject.h"
#include "window/mainwindow.h"
#include "window/printpreview.h"
#include "window/readinghub.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTextStream>
#include <QThread>

#include <algorithm>

namespace {

// Lets the window lay out and paint what it was just given.
void settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 400) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
}

bool save(QWidget *widget, const QDir &out, const QString &name)
{
    settle();
    const bool written = widget->grab().save(out.filePath(name));
    if (!written)
        QTextStream(stderr) << "cannot write " << out.filePath(name) << '\n';
    return written;
}

void showOnly(MainWindow *window, std::initializer_list<int> shown)
{
    for (int i = 0; i < window->translationActs().size(); ++i) {
        const bool wanted = std::find(shown.begin(), shown.end(), i) != shown.end();
        if (window->translationActs().at(i)->isChecked() != wanted)
            window->translationActs().at(i)->trigger();
    }
}

// The reading window with the books tree and the reference field, and the translation manager opened from it,
// drawn at the screen's scale.
bool saveScaled(MainWindow *window, const QDir &out)
{
    const QString suffix = QStringLiteral("-%1.png").arg(qRound(qApp->devicePixelRatio() * 100));
    // Nothing may wait on an answer: the manager asks before it downloads anything.
    Dialogs::setMessageHook([](const Dialogs::Message &) { return QMessageBox::No; });
    showOnly(window, {0, 1});
    if (!window->findChild<QAction *>(QStringLiteral("treeToolBarAct"))->isChecked())
        window->findChild<QAction *>(QStringLiteral("treeToolBarAct"))->trigger();
    bool ok = save(window, out, QStringLiteral("main-window") + suffix);

    window->findChild<QAction *>(QStringLiteral("translationManagerAct"))->trigger();
    QDialog *manager = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
            manager = dialog;
    }
    if (!manager) {
        QTextStream(stderr) << "the translation manager did not open\n";
        return false;
    }
    // Its first look at the sources runs on a worker thread: drawn once that is over.
    QElapsedTimer waited;
    waited.start();
    const auto busy = [manager] {
        const auto *cancel = manager->findChild<QWidget *>(QStringLiteral("cancelButton"));
        return cancel && cancel->isEnabled();
    };
    while (busy() && waited.elapsed() < 30000)
        settle();
    ok = save(manager, out, QStringLiteral("translation-manager") + suffix) && ok;
    manager->close();
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QStringList args = QCoreApplication::arguments();
    const bool scaled = args.removeAll(QStringLiteral("--scaled")) > 0;
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: lumaris-screenshots [--scaled] APPDIR OUTDIR\n";
        return 2;
    }
    const QDir out(args.at(2));
    SettingsStore settings(SettingsStore::readerPath());
    auto *model = new MainObject(settings, args.at(1));
    if (model->translations.size() < 4) {
        QTextStream(stderr) << "need four translations in " << args.at(1) << "/translations, found "
                            << model->translations.size() << '\n';
        return 2;
    }
    auto *window = new MainWindow(model);
    model->incrementWindowCount();
    window->resize(1200, 800);
    window->show();
    if (scaled)
        return saveScaled(window, out) ? 0 : 1;

    // Three translations side by side, with the books tree.
    showOnly(window, {0, 1, 2});
    if (!window->findChild<QAction *>(QStringLiteral("treeToolBarAct"))->isChecked())
        window->findChild<QAction *>(QStringLiteral("treeToolBarAct"))->trigger();
    window->showChapter(2, 54, 1, 1);
    window->booksTree()->showPosition(2, 54, 1);
    bool ok = save(window, out, QStringLiteral("side-by-side.png"));

    // A Psalm numbered differently in the two traditions, Protestant and Orthodox side by side.
    showOnly(window, {0, 3});
    window->findChild<QAction *>(QStringLiteral("protNumerationAct"))->trigger();
    window->showChapter(1, 22, 23, 1);
    window->booksTree()->showPosition(1, 22, 23);
    ok = save(window, out, QStringLiteral("numberings.png")) && ok;

    // A results page, scrolled to its counts per book.
    window->findChild<QAction *>(QStringLiteral("treeToolBarAct"))->trigger();
    showOnly(window, {0});
    window->searchMenu()->searchTrActs.at(0)->trigger();
    window->searchEdit()->setText(QStringLiteral("Methuselah"));
    window->searchMenu()->SlotSearchGo();
    settle();
    {
        // The search menu with the counts per book, drawn where it drops down from its button.
        settle();
        window->searchMenu()->ensurePolished();
        window->searchMenu()->adjustSize();
        QPixmap picture = window->grab();
        const QPixmap menu = window->searchMenu()->grab();
        QPainter painter(&picture);
        painter.drawPixmap(picture.width() - menu.width() - 4, 56, menu);
        painter.end();
        const bool written = picture.save(out.filePath(QStringLiteral("search-results.png")));
        ok = written && ok;
    }

    // Print preview of a chapter.
    showOnly(window, {0, 1});
    window->showChapter(2, 54, 3, 1);
    settle();
    window->findChild<QAction *>(QStringLiteral("printPreviewAct"))->trigger();
    auto *preview = window->findChild<PrintPreview *>();
    if (!preview) {
        QTextStream(stderr) << "the print preview did not open\n";
        return 1;
    }
    preview->resize(1200, 800);
    ok = save(preview, out, QStringLiteral("print-preview.png")) && ok;
    preview->close();

    // The dark theme, as chosen in Options: the whole window, a verse marked.
    ReaderOptions options = ReadingHub::of(model)->options();
    options.theme = ColourTheme::Dark;
    if (!ReadingHub::of(model)->setOptions(options))
        QTextStream(stderr) << "the options were not saved\n";
    showOnly(window, {0, 1, 2});
    window->findChild<QAction *>(QStringLiteral("treeToolBarAct"))->trigger();
    window->showChapter(2, 54, 1, 5);
    window->booksTree()->showPosition(2, 54, 1);
    ok = save(window, out, QStringLiteral("dark-theme.png")) && ok;
    return ok ? 0 : 1;
}
