/*
 * Tests how Exporter asks for a file name, adds a suffix and saves text, HTML and PDF, and above
 * all how writeDocument and writePdf fail: a missing folder, read-only files and folders, a full
 * disk, FIFOs, pipes, symlinks and /dev/full. init makes a fresh temporary folder and a two-cell
 * table document for each test and installs a message hook that records every warning instead of
 * showing it, so tests can check how many there were and their exact text. Tests of permissions
 * run again as user 65534 through setpriv when run as root, and FileSizeLimit imitates a full disk
 * for as long as it is in scope.
 */
#include "common/testmain.h"
#include "display/dialogs.h"
#include "window/exporter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextDocument>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
// The verse in the table, also repeated hundreds or thousands of times to build pages large enough
// to fill a limit or a pipe.
const QString Verse = QStringLiteral("Битие 1:1. В началото Бог сътвори небето и земята.");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Succeeds only when every byte was written; used to lay down old content and to probe whether a
// folder accepts new files.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Limits the size of files this process may write, like a disk that fills up after
// `bytes`; writing beyond it fails with an error instead of a signal.
class FileSizeLimit
{
public:
    // Saves the current limits, then lowers only the soft limit to `bytes` and keeps the hard one,
    // so the destructor can put everything back. SIGXFSZ is ignored first, so a write past the
    // limit fails with EFBIG instead of ending the whole test program.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit comes back before the old handler does, so no write can run into the limit while
    // the signal has its default action again.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    // A copy would restore the saved limit and handler a second time.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};
// Runs the current test function (and data row) again in a child process of this
// program as the unprivileged user 65534 ("nobody"), through util-linux's setpriv,
// and checks that it passed there.
void runAsNobody(const QString &setpriv)
{
    // "function:tag" is the form QTest accepts on its command line to run one data row.
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        function += QLatin1Char(':') + QString::fromLocal8Bit(QTest::currentDataTag());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // root's runtime folder is not the child's.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    child.setProcessEnvironment(environment);
    // Merged channels, so a single read yields the child's whole log for the failure message.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // setpriv drops to user and group 65534 with no supplementary groups, then runs this same test
    // program for the one function and row.
    child.start(setpriv,
                {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                 QStringLiteral("--"), QCoreApplication::applicationFilePath(), function});
    // 120000 ms is two minutes.
    const bool finished = child.waitForFinished(120000);
    const QString output = QString::fromLocal8Bit(child.readAll());
    QVERIFY2(finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
    // Exit code 0 alone is not enough: the log must hold a PASS for this function and no SKIP, so
    // a child that skips because permissions are not enforced still fails here. The data tag is
    // cut off before matching.
    QVERIFY2(output.contains(QStringLiteral("PASS   : TestExporter::") + function.section(QLatin1Char(':'), 0, 0)) &&
                 !output.contains(QStringLiteral("SKIP   :")),
             qPrintable(output));
}
} // namespace

// Root passes every permission check, so a test of what a file or folder without
// write permission does runs again, unprivileged, when the tests run as root.
#define RUN_UNPRIVILEGED_WHEN_ROOT()                                                                                   \
    do {                                                                                                               \
        if (::geteuid() == 0) {                                                                                        \
            const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));                         \
            if (setpriv.isEmpty())                                                                                     \
                QSKIP("root passes permission checks, and setpriv (util-linux) is not there to drop root");            \
            runAsNobody(setpriv);                                                                                      \
            return;                                                                                                    \
        }                                                                                                              \
    } while (false)

class TestExporter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void askFileName_usesTheCommandsCaptionNameAndFilter_data();
    void askFileName_usesTheCommandsCaptionNameAndFilter();
    void askFileName_cancelGivesNoName();
    void withSuffix_addsTheSuffixOnlyWhenThereIsNone_data();
    void withSuffix_addsTheSuffixOnlyWhenThereIsNone();
    void plainText_isUtf8WithoutByteOrderMark();
    void html_declaresTheCharsetAndReadsBackUnchanged();
    void pdf_opensAndHoldsTheWords();
    void failure_warnsWithNameAndReason_data();
    void failure_warnsWithNameAndReason();
    void readOnlyFile_warnsThatWritingIsNotAllowed();
    void readOnlyFolder_data();
    void readOnlyFolder();
    void failedWrite_keepsTheOldFile_data();
    void failedWrite_keepsTheOldFile();
    void readOnlyFolder_fullDisk_restoresTheOldFile();
    void fifo_isWrittenNotReplacedAndNeverWaitedOnForGood_data();
    void fifo_isWrittenNotReplacedAndNeverWaitedOnForGood();
    void pipeNamedThroughItsLinks_isWritten();
    void symlink_replacesItsFileAndStays();
    void fullDevice_failsAndStaysADevice();

private:
    // Replaced in init, so each test gets an empty folder and the previous one is deleted with its
    // contents.
    QScopedPointer<QTemporaryDir> dir;
    QTextDocument document;
    // Every warning Exporter showed during the current test, in order.
    QList<Dialogs::Message> messages;
};

void TestExporter::init()
{
    dir.reset(new QTemporaryDir);
    messages.clear();
    // Every message is recorded and answered with Ok, so no dialog waits for a click.
    Dialogs::setMessageHook([this](const Dialogs::Message &m) {
        messages.append(m);
        return QMessageBox::Ok;
    });
    // The two cells give two lines of plain text, which the text and PDF tests look for.
    document.setHtml(QStringLiteral("<table><tr><td>Синодален</td></tr><tr><td>%1</td></tr></table>").arg(Verse));
}

void TestExporter::cleanup()
{
    Dialogs::setMessageHook({});
    Dialogs::setFileHook({});
}

void TestExporter::askFileName_usesTheCommandsCaptionNameAndFilter_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("saved");

    // Each row gives the caption, proposed name and filter the dialog must be asked with, and the
    // name returned once the format's suffix is added to the bare "chapter" the hook answers.
    QTest::newRow("text") << int(Exporter::PlainText) << "Save As"
                          << "New.txt"
                          << "*.*"
                          << "chapter.txt";
    QTest::newRow("html") << int(Exporter::Html) << "Export HTML"
                          << "New.html"
                          << "*.html"
                          << "chapter.html";
    QTest::newRow("pdf") << int(Exporter::Pdf) << "Export PDF"
                         << "New.pdf"
                         << "*.pdf"
                         << "chapter.pdf";
}

void TestExporter::askFileName_usesTheCommandsCaptionNameAndFilter()
{
    QFETCH(int, format);
    QFETCH(QString, caption);
    QFETCH(QString, proposed);
    QFETCH(QString, filter);
    QFETCH(QString, saved);

    QWidget parent;
    Dialogs::FileRequest asked;
    // Records the request so its parent, caption, name and filter can be checked afterwards.
    Dialogs::setFileHook([&asked](const Dialogs::FileRequest &request) {
        asked = request;
        return QStringLiteral("chapter");
    });
    QCOMPARE(Exporter::askFileName(&parent, Exporter::Format(format)), saved);
    QCOMPARE(asked.parent, &parent);
    QCOMPARE(asked.caption, caption);
    QCOMPARE(asked.proposedName, proposed);
    QCOMPARE(asked.filter, filter);
}

void TestExporter::askFileName_cancelGivesNoName()
{
    // An empty answer stands for Cancel, and askFileName then gives an empty name.
    Dialogs::setFileHook([](const Dialogs::FileRequest &) { return QString(); });
    QVERIFY(Exporter::askFileName(nullptr, Exporter::Html).isEmpty());
}

void TestExporter::withSuffix_addsTheSuffixOnlyWhenThereIsNone_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");

    QTest::newRow("text, bare") << int(Exporter::PlainText) << "/tmp/chapter"
                                << "/tmp/chapter.txt";
    QTest::newRow("html, bare") << int(Exporter::Html) << "/tmp/chapter"
                                << "/tmp/chapter.html";
    QTest::newRow("pdf, bare") << int(Exporter::Pdf) << "/tmp/chapter"
                               << "/tmp/chapter.pdf";
    QTest::newRow("text, other suffix") << int(Exporter::PlainText) << "/tmp/chapter.doc"
                                        << "/tmp/chapter.doc";
    QTest::newRow("html, other suffix") << int(Exporter::Html) << "/tmp/chapter.doc"
                                        << "/tmp/chapter.doc";
    QTest::newRow("pdf, other suffix") << int(Exporter::Pdf) << "/tmp/chapter.doc"
                                       << "/tmp/chapter.doc";
    // Only a dot in the file name itself counts as a suffix, not one in a folder name.
    QTest::newRow("dot only in the folder") << int(Exporter::Html) << "/tmp/a.b/chapter"
                                            << "/tmp/a.b/chapter.html";
}

void TestExporter::withSuffix_addsTheSuffixOnlyWhenThereIsNone()
{
    QFETCH(int, format);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QCOMPARE(Exporter::withSuffix(typed, Exporter::Format(format)), saved);
}

void TestExporter::plainText_isUtf8WithoutByteOrderMark()
{
    const QString path = dir->filePath(QStringLiteral("chapter.txt"));
    QVERIFY(Exporter::writeDocument(nullptr, &document, path, false));
    const QByteArray bytes = readAll(path);
    // These three bytes are the UTF-8 byte order mark.
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    // One line per paragraph and table cell.
    QCOMPARE(QString::fromUtf8(bytes), document.toPlainText());
    QVERIFY(QString::fromUtf8(bytes).contains(QStringLiteral("\nСинодален\n%1\n").arg(Verse)));
    QVERIFY(messages.isEmpty());
}

void TestExporter::html_declaresTheCharsetAndReadsBackUnchanged()
{
    const QString path = dir->filePath(QStringLiteral("chapter.html"));
    QVERIFY(Exporter::writeDocument(nullptr, &document, path, true));
    const QByteArray bytes = readAll(path);
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    // The UTF-8 charset is declared in the HTML itself, so the bytes read back the same without a
    // byte order mark.
    QVERIFY(bytes.contains("content=\"text/html;charset=UTF-8\""));
    QVERIFY(!bytes.contains("content=\"1\""));

    QTextDocument readBack;
    // Parsing the written HTML again must give the same plain text.
    readBack.setHtml(QString::fromUtf8(bytes));
    QCOMPARE(readBack.toPlainText(), document.toPlainText());
    QVERIFY(messages.isEmpty());
}

void TestExporter::pdf_opensAndHoldsTheWords()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QString path = dir->filePath(QStringLiteral("chapter.pdf"));
    QVERIFY(Exporter::writePdf(nullptr, &document, path));
    // Every PDF file begins with %PDF.
    QVERIFY(readAll(path).startsWith("%PDF"));

    QProcess process;
    // "-" makes pdftotext print the text to standard output.
    process.start(pdftotext, {path, QStringLiteral("-")});
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 0);
    // simplified turns line breaks and repeated spaces into single spaces, so a phrase still
    // matches when pdftotext breaks it across lines.
    const QString text = QString::fromUtf8(process.readAllStandardOutput()).simplified();
    QVERIFY2(text.contains(QStringLiteral("В началото Бог сътвори небето и земята")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Синодален")));
    QVERIFY(messages.isEmpty());
}

void TestExporter::failure_warnsWithNameAndReason_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("text") << int(Exporter::PlainText);
    QTest::newRow("html") << int(Exporter::Html);
    QTest::newRow("pdf") << int(Exporter::Pdf);
}

void TestExporter::failure_warnsWithNameAndReason()
{
    QFETCH(int, format);
    // The folder "missing" is never made, so opening the file fails in every format.
    const QString path = dir->filePath(QStringLiteral("missing/chapter.out"));
    QWidget parent;
    // PDF goes through writePdf, text and HTML through writeDocument with its HTML flag.
    const bool written = format == Exporter::Pdf
                             ? Exporter::writePdf(&parent, &document, path)
                             : Exporter::writeDocument(&parent, &document, path, format == Exporter::Html);
    QVERIFY(!written);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(messages.size(), 1);
    const Dialogs::Message &m = messages.first();
    QCOMPARE(m.icon, QMessageBox::Warning);
    QCOMPARE(m.parent, &parent);
    QCOMPARE(m.title, QStringLiteral("Lumaris"));
    QCOMPARE(m.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The first line names the file, the second gives the reason.
    const QStringList lines = m.text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QStringLiteral("Cannot write file %1:").arg(path));
    QCOMPARE(lines.at(1), QStringLiteral("Папката не съществува."));
}

void TestExporter::readOnlyFile_warnsThatWritingIsNotAllowed()
{
    RUN_UNPRIVILEGED_WHEN_ROOT();
    const QString path = dir->filePath(QStringLiteral("chapter.txt"));
    QVERIFY(writeBytes(path, "old content"));
    // Owner may read only; nobody may write.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    // A user who can still open the file for writing would make the test meaningless, so it skips.
    if (QFile(path).open(QIODevice::WriteOnly | QIODevice::Append))
        QSKIP("file permissions are not enforced for this user");

    QVERIFY(!Exporter::writeDocument(nullptr, &document, path, false));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().text, QStringLiteral("Cannot write file %1:\nНяма права за запис.").arg(path));
    // A refused write leaves the old bytes untouched.
    QCOMPARE(readAll(path), QByteArray("old content"));
}

void TestExporter::readOnlyFolder_data()
{
    QTest::addColumn<bool>("fileExists");
    // No new file can be made there: the warning, and nothing appears.
    QTest::newRow("new file") << false;
    // The file itself is writable, so it opens and is written in place.
    QTest::newRow("writable file already there") << true;
}

void TestExporter::readOnlyFolder()
{
    RUN_UNPRIVILEGED_WHEN_ROOT();
    QFETCH(bool, fileExists);
    const QString folder = dir->filePath(QStringLiteral("readonly"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/chapter.txt");
    if (fileExists)
        QVERIFY(writeBytes(path, "old content"));
    // Read and search only: existing files can be opened, but no file can be made or renamed in
    // the folder.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    // Write permission comes back on every way out, failed checks included, so the temporary
    // folder can still be deleted.
    auto restore =
        qScopeGuard([&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
    // If a new file can still be made here, permissions are not enforced and the test skips.
    if (writeBytes(folder + QStringLiteral("/probe"), "x"))
        QSKIP("folder permissions are not enforced for this user");

    const bool written = Exporter::writeDocument(nullptr, &document, path, false);
    // Only a file that already exists can be written in place; a new one cannot be made.
    QCOMPARE(written, fileExists);
    if (fileExists) {
        QVERIFY(messages.isEmpty());
        QCOMPARE(QString::fromUtf8(readAll(path)), document.toPlainText());
    } else {
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().text.startsWith(QStringLiteral("Cannot write file %1:\n").arg(path)));
        // The reason after the path is a full sentence ending in a period.
        QVERIFY(messages.first().text.endsWith(QLatin1Char('.')));
        QVERIFY(!QFile::exists(path));
    }
}

void TestExporter::failedWrite_keepsTheOldFile_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("text") << int(Exporter::PlainText);
    QTest::newRow("html") << int(Exporter::Html);
    QTest::newRow("pdf") << int(Exporter::Pdf);
}

// The file opens, but the disk fills up while the page is written.
void TestExporter::failedWrite_keepsTheOldFile()
{
    QFETCH(int, format);
    QString text;
    // 200 verses are far more than the 64 bytes the limit below allows.
    for (int i = 0; i < 200; ++i)
        text += Verse + QLatin1Char('\n');
    document.setPlainText(text);
    const QString path = dir->filePath(QStringLiteral("chapter.out"));
    QVERIFY(writeBytes(path, "old content"));

    bool written = true;
    {
        // The limit lives only in this block, so the checks below can read files freely.
        FileSizeLimit limit(64);
        written = format == Exporter::Pdf ? Exporter::writePdf(nullptr, &document, path)
                                          : Exporter::writeDocument(nullptr, &document, path, format == Exporter::Html);
    }
    QVERIFY(!written);
    // A write that runs out of room leaves the old file exactly as it was.
    QCOMPARE(readAll(path), QByteArray("old content"));
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().text.startsWith(QStringLiteral("Cannot write file %1:\n").arg(path)),
             qPrintable(messages.first().text));
    // The system's cause, not a vague one (the printer gives no reason of its own).
    if (format != Exporter::Pdf)
        QVERIFY2(messages.first().text.endsWith(QStringLiteral("\nФайлът е по-голям от позволеното.")),
                 qPrintable(messages.first().text));
    // Only the original file remains: no partial or temporary file is left in the folder.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("chapter.out")});
}

// Only an in-place write is possible, and the disk fills up during it: the old
// file is back as it was, and the warning says so.
void TestExporter::readOnlyFolder_fullDisk_restoresTheOldFile()
{
    // In a folder with no write permission only the file itself can be written, so the write must
    // happen in place.
    RUN_UNPRIVILEGED_WHEN_ROOT();
    QString text;
    for (int i = 0; i < 200; ++i)
        text += Verse + QLatin1Char('\n');
    document.setPlainText(text);
    const QString folder = dir->filePath(QStringLiteral("readonly"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/chapter.txt");
    QVERIFY(writeBytes(path, "old content"));
    // From here on the folder accepts no new files, only writes to files already there.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    auto restore =
        qScopeGuard([&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
    if (writeBytes(folder + QStringLiteral("/probe"), "x"))
        QSKIP("folder permissions are not enforced for this user");

    bool written = true;
    {
        // 64 bytes is less than the page, so the in-place write runs out of room partway through.
        FileSizeLimit limit(64);
        written = Exporter::writeDocument(nullptr, &document, path, false);
    }
    QVERIFY(!written);
    // The old content is back even though the file itself was being overwritten.
    QCOMPARE(readAll(path), QByteArray("old content"));
    QCOMPARE(messages.size(), 1);
}

namespace {
// ReadsAll reads until the writer leaves; ComesLate opens the FIFO only after a second; None never
// opens it; StopsReading opens it but never reads; ClosesEarly closes it after at least 1000
// bytes.
enum class Reader { ReadsAll, ComesLate, None, StopsReading, ClosesEarly };

// Reads the FIFO `path` as `reader` says, on a thread of its own, opened without
// waiting so that it never blocks the test; it gives up once `stop` is set and the
// FIFO stays quiet.
void readFifo(const QString &path, Reader reader, int opened, const std::atomic<bool> &stop, QByteArray &received)
{
    // Opening the read end with O_NONBLOCK succeeds even before any writer has come.
    if (reader == Reader::ComesLate) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        opened = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    }
    char buffer[4096];
    for (;;) {
        // StopsReading asks for no events, so it never reads and the pipe fills up.
        pollfd readable{opened, short(reader == Reader::StopsReading ? 0 : POLLIN), 0};
        // A 100 ms timeout lets the loop look at `stop` ten times a second.
        const int ready = ::poll(&readable, 1, 100);
        // The one that stops reading holds the FIFO open until the export is over.
        if (stop && (ready == 0 || reader == Reader::StopsReading))
            break;
        // A timeout or error goes round again.
        if (ready <= 0 || reader == Reader::StopsReading)
            continue;
        const ssize_t got = ::read(opened, buffer, sizeof buffer);
        if (got > 0)
            received.append(buffer, got);
        // Until a writer came, a FIFO reports no end; after it left, its end.
        else if (got == 0 && (readable.revents & POLLHUP))
            break;
        // Closing while the writer still has data lets the export see its reader leave in the
        // middle.
        if (reader == Reader::ClosesEarly && received.size() >= 1000)
            break;
    }
    ::close(opened);
}
} // namespace

void TestExporter::fifo_isWrittenNotReplacedAndNeverWaitedOnForGood_data()
{
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QString>("reason");

    QTest::newRow("a reader") << Reader::ReadsAll << QString();
    QTest::newRow("a reader a moment later") << Reader::ComesLate << QString();
    QTest::newRow("no reader") << Reader::None << QStringLiteral("Никой не чете от файла: записът е отказан");
    QTest::newRow("a reader that stops reading")
        << Reader::StopsReading << QStringLiteral("Никой не чете от файла вече 5 секунди: записът е прекъснат");
    QTest::newRow("a reader that leaves in the middle")
        << Reader::ClosesEarly << QStringLiteral("Четящият затвори файла преди края: записът е прекъснат");
}

// A FIFO is written to as a plain save would write, and is still a FIFO after.
// The window waits on it a few seconds at most: without a reader, or with one
// that stops taking the page (larger than the pipe holds), the export ends with
// the warning; a reader that leaves ends it too, and does not end the program.
void TestExporter::fifo_isWrittenNotReplacedAndNeverWaitedOnForGood()
{
    QFETCH(Reader, reader);
    QFETCH(QString, reason);
    QString text;
    // 4000 verses make a page of hundreds of kilobytes, more than the pipe holds, so a reader that
    // stops or leaves blocks the writer partway through.
    for (int i = 0; i < 4000; ++i)
        text += Verse + QLatin1Char('\n');
    document.setPlainText(text);
    const QString path = dir->filePath(QStringLiteral("pipe.txt"));
    const QByteArray name = QFile::encodeName(path);
    // Mode 0600: a FIFO only the owner can read or write.
    QVERIFY(::mkfifo(name.constData(), 0600) == 0);

    std::atomic<bool> stop{false};
    QByteArray received;
    std::thread readerThread;
    if (reader != Reader::None) {
        // Except for ComesLate, the read end is opened here before the export starts, so the
        // export finds a reader already there.
        const int opened = reader == Reader::ComesLate ? -1 : ::open(name.constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader == Reader::ComesLate || opened >= 0);
        // The stop flag and the received buffer are passed by reference, so the thread sees the
        // flag change and fills the test's buffer.
        readerThread = std::thread(readFifo, path, reader, opened, std::cref(stop), std::ref(received));
    }
    // An export that waits for good is set free by a reader of last resort, so
    // the test fails on the time instead of hanging.
    std::atomic<bool> exported{false};
    // After 15 s without the export returning, opens the read end itself and drains it until
    // `exported` is set, so a writer blocked on a full pipe can finish.
    std::thread watchdog([&] {
        for (int waited = 0; waited < 15000 && !exported; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (exported)
            return;
        const int rescue = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
        char buffer[4096];
        while (!exported) {
            // With no data a non-blocking read gives 0 or -1, and the loop sleeps before trying
            // again.
            if (::read(rescue, buffer, sizeof buffer) <= 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::close(rescue);
    });

    QElapsedTimer timer;
    timer.start();
    const bool written = Exporter::writeDocument(nullptr, &document, path, false);
    const qint64 took = timer.elapsed();
    // Both flags are set before either thread is joined, since each loop ends only once its flag
    // is set.
    exported = true;
    stop = true;
    watchdog.join();
    if (readerThread.joinable())
        readerThread.join();

    // 15 s matches the watchdog's wait, so an export it had to rescue fails here.
    QVERIFY2(took < 15000, qPrintable(QStringLiteral("the export took %1 ms").arg(took)));
    // Rows with a null reason expect success; the others expect a failure with that reason.
    QCOMPARE(written, reason.isNull());
    if (written) {
        QVERIFY(messages.isEmpty());
        QCOMPARE(QString::fromUtf8(received), document.toPlainText());
    } else {
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().text, QStringLiteral("Cannot write file %1:\n%2.").arg(path, reason));
    }
    struct stat status {
    };
    // lstat, so a FIFO replaced by a plain file or a link would be seen.
    QVERIFY(::lstat(name.constData(), &status) == 0);
    QVERIFY(S_ISFIFO(status.st_mode));
}

// /dev/stdout and /dev/fd/N name a pipe through links that lead to no path
// ("pipe:[1234]"); the system follows them when the name is opened as given.
void TestExporter::pipeNamedThroughItsLinks_isWritten()
{
    if (!QFileInfo(QStringLiteral("/dev/fd")).isDir())
        QSKIP("no /dev/fd here");
    int ends[2];
    // ends[0] is the read end, ends[1] the write end.
    QVERIFY(::pipe(ends) == 0);
    QByteArray received;
    // Reads until every write end is closed, then gets 0 and stops.
    std::thread readerThread([&] {
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(ends[0], buffer, sizeof buffer)) > 0)
            received.append(buffer, got);
        ::close(ends[0]);
    });
    // /dev/fd/N names the pipe's write end, which this process holds open.
    const QString path = QStringLiteral("/dev/fd/%1").arg(ends[1]);
    const bool written = Exporter::writeDocument(nullptr, &document, path, false);
    ::close(ends[1]);
    // The write end is closed first; without that the reader never sees the end and the join would
    // wait for good.
    readerThread.join();
    QVERIFY2(written, messages.isEmpty() ? "" : qPrintable(messages.first().text));
    QCOMPARE(QString::fromUtf8(received), document.toPlainText());
}

void TestExporter::symlink_replacesItsFileAndStays()
{
    const QString real = dir->filePath(QStringLiteral("real.txt"));
    const QString link = dir->filePath(QStringLiteral("link.txt"));
    QVERIFY(writeBytes(real, "old content"));
    QVERIFY(QFile::link(real, link));
    QVERIFY(Exporter::writeDocument(nullptr, &document, link, false));
    // The link stays a link to the same file instead of being replaced by a plain file.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), real);
    // The new page lands in the file the link points to.
    QCOMPARE(QString::fromUtf8(readAll(real)), document.toPlainText());
    // QDir::System also lists symbolic links, so the count of two means only the link and its
    // file, with no temporary file left.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::System).size(), 2);
}

// Through a link to /dev/full: the write fails saying the disk is full, and
// neither the link nor the device is replaced (even for root).
void TestExporter::fullDevice_failsAndStaysADevice()
{
    if (!QFileInfo(QStringLiteral("/dev/full")).exists())
        QSKIP("no /dev/full here");
    const QString link = dir->filePath(QStringLiteral("full.txt"));
    // Every write to /dev/full fails with ENOSPC, the error for a full disk.
    QVERIFY(QFile::link(QStringLiteral("/dev/full"), link));
    QVERIFY(!Exporter::writeDocument(nullptr, &document, link, false));
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().text.endsWith(QStringLiteral("\nДискът е пълен.")), qPrintable(messages.first().text));
    // The link is still a link after the failure.
    QVERIFY(QFileInfo(link).isSymLink());
    struct stat status {
    };
    QVERIFY(::stat("/dev/full", &status) == 0);
    // /dev/full is still a character device, not replaced by a file.
    QVERIFY(S_ISCHR(status.st_mode));
}

LUMARIS_TEST_MAIN(QApplication, TestExporter)
#include "tst_exporter.moc"
