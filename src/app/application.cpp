#include "application.h"

#include "display/textview.h"
#include "window/infopages.h"
#include "window/mainobject.h"
#include "window/mainwindow.h"
#include "window/readinghub.h"

#include <QCommandLineParser>
#include <QIcon>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTranslator>

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("lumaris"));
    setApplicationVersion(QStringLiteral(LUMARIS_VERSION));
    // The installed desktop entry and icon carry this id; the desktop matches windows to them by it.
    setDesktopFileName(QStringLiteral(LUMARIS_APP_ID));
    QCommandLineParser parser;
    parser.setApplicationDescription(InfoPages::commandLineDescription());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(*this);
    // The reader's own texts are Bulgarian in the code; Qt's standard buttons and
    // dialogs (Yes/No, the file and print dialogs) take Qt's Bulgarian catalogue,
    // from Debian's qt6-translations-l10n. Without it they stay in English. Loaded
    // after the command line is read: --help keeps the "Usage:" and "Options:"
    // that help2man reads the manual page from.
    auto *qtTexts = new QTranslator(this);
    if (qtTexts->load(QStringLiteral("qtbase_bg"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTexts);
    else
        delete qtTexts;
    setWindowIcon(QIcon(QStringLiteral(":/images/alpha.png")));
    setWindowIcon(QIcon(QStringLiteral(":/images/alpha16.ico")));
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Qt 6 decodes source literals, tr() texts and 8-bit conversions as UTF-8: no codec to install.
}

int Application::run(const QString &appDir)
{
    // The run's one settings store: its file is checked once, here.
    settings = std::make_unique<SettingsStore>(SettingsStore::readerPath());
    // The model lives until the last shown window is destroyed; that window deletes it.
    auto *mainObject = new MainObject(*settings, appDir);
    // The reader's options, and with them the theme's colours, before any widget is built.
    ReadingHub::of(mainObject);
    MainWindow *window = mainObject->openFirstWindow();
    // Being hidden, the spare window does not keep the event loop running once the
    // last shown window has closed.
    mainObject->buildSpareWindowAfterPaint(window->textView()->viewport());
    return exec();
}
