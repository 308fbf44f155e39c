/*
 * Holds the benchmark data in one function-local state built on first use. locate checks
 * translation.1 to translation.10 in the chosen folder and keeps their paths. appDirWith then
 * makes, once per count, an application folder of symbolic links to the first files, all inside
 * one shared temporary directory. openWindow writes the shown translations to the settings before
 * it builds a MainObject on one static store. locate must succeed before appDirWith is called,
 * because with an empty file list the folders it makes hold no links.
 */
#include "benchdata.h"

#include "core/translationcatalogue.h"
#include "window/mainobject.h"
#include "window/mainwindow.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBitArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// folder and files are set only by a successful locate; scratch is made on the first appDirWith
// and lives to the end of the process; appDirs maps each count to the folder made for it.
struct State {
    QString folder;
    QStringList files;
    std::unique_ptr<QTemporaryDir> scratch;
    QHash<int, QString> appDirs;
};

State &state()
{
    static State instance;
    return instance;
}

} // namespace

bool BenchData::locate(const QString &argument, QString &error)
{
    State &s = state();
    // An empty string counts as not given, so the argument wins, then the environment variable,
    // then the folder beside the executable.
    QString folder = argument;
    if (folder.isEmpty())
        folder = qEnvironmentVariable("LUMARIS_BENCH_DATA");
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
    // Made absolute so that the error and the prepare-data.sh hint name a full path.
    folder = QFileInfo(folder).absoluteFilePath();

    const QString hint = QStringLiteral("make it with: bench/prepare-data.sh %1 BUILD_DIR/lumaris-import").arg(folder);
    if (!QFileInfo(folder).isDir()) {
        error = QStringLiteral("no benchmark data: the folder %1 does not exist; %2").arg(folder, hint);
        return false;
    }
    QStringList files;
    // Stops at the first file that is missing or under MinimumFileSize (1 << 20 = 1,048,576
    // bytes); the error names that one file.
    for (int n = 1; n <= RequiredFiles; ++n) {
        const QString path = QStringLiteral("%1/translation.%2").arg(folder).arg(n);
        const QFileInfo info(path);
        if (!info.isFile()) {
            error = QStringLiteral("no benchmark data: %1 is missing (%2 full-size translation files are needed); %3")
                        .arg(path)
                        .arg(RequiredFiles)
                        .arg(hint);
            return false;
        }
        if (info.size() < MinimumFileSize) {
            error = QStringLiteral("no benchmark data: %1 has only %2 bytes, not a whole Bible; %3")
                        .arg(path)
                        .arg(info.size())
                        .arg(hint);
            return false;
        }
        files.append(path);
    }
    // The state changes only when all RequiredFiles passed; a failed locate leaves any earlier
    // result in place.
    s.folder = folder;
    s.files = files;
    return true;
}

const QString &BenchData::folder()
{
    return state().folder;
}

const QStringList &BenchData::files()
{
    return state().files;
}

QString BenchData::appDirWith(int count)
{
    State &s = state();
    // A second call with the same count returns the same folder, so scans and renderers built on
    // it see the same files.
    const auto known = s.appDirs.constFind(count);
    if (known != s.appDirs.constEnd())
        return *known;
    if (!s.scratch)
        s.scratch = std::make_unique<QTemporaryDir>();
    const QString appDir = s.scratch->filePath(QStringLiteral("with-%1").arg(count));
    const QString translations = appDir + QStringLiteral("/translations");
    QDir().mkpath(translations);
    // The loop is capped by the located files too: appDirWith(12) with 10 files links only
    // translation.1 to translation.10. The result of QFile::link is not checked.
    for (int n = 1; n <= count && n <= s.files.size(); ++n)
        QFile::link(s.files.at(n - 1), QStringLiteral("%1/translation.%2").arg(translations).arg(n));
    s.appDirs.insert(count, appDir);
    return appDir;
}

void BenchData::showFirstTranslations(int count)
{
    // activeTrs gets MaxFiles bits with bits 0 .. count-1 set; count 3 sets bits 0, 1 and 2.
    QSettings settings(SettingsStore::organisation(), SettingsStore::application());
    QBitArray shown(TranslationCatalogue::MaxFiles);
    shown.fill(true, 0, count);
    settings.setValue(QStringLiteral("activeTrs"), shown);
}

MainWindow *BenchData::openWindow(int count)
{
    showFirstTranslations(count);
    // The run's one store, as Application::run makes it; it outlives every model.
    static SettingsStore store(SettingsStore::readerPath());
    // The MainObject is made with new and not kept here; deleting it is left to its last shown
    // window.
    MainWindow *window = (new MainObject(store, appDirWith(count)))->openFirstWindow();
    // Lets the new window show and paint once before it is returned.
    QApplication::processEvents();
    return window;
}

void BenchData::layOutBare(const QString &text, Qt::TextFormat format, qreal width, const QFont &font)
{
    // Font and width are set before the text, so the one layout below already uses them.
    QTextDocument page;
    page.setDefaultFont(font);
    page.setTextWidth(width);
    if (format == Qt::RichText)
        page.setHtml(text);
    else
        page.setPlainText(text);
    // Asking for documentSize makes the layout run over the whole document, not just its first
    // screen.
    benchmark::DoNotOptimize(page.documentLayout()->documentSize());
}

const CanonTables &BenchData::canon()
{
    static const CanonTables tables;
    return tables;
}
