#include "safesave.h"

#include "writefailure.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeSave {

namespace {

// Writes every byte, retrying short writes and flushes: a write that stops short
// (a full disk) leaves the device without an error, so each byte is accounted for
// here, which either finishes or brings out the system's error.
bool writeAll(QFileDevice &file, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    bool complete = true;
    while (complete && file.bytesToWrite() > 0)
        complete = file.flush() || file.error() == QFileDevice::NoError;
    return complete;
}

// The file a name finally stands for: symbolic links are followed (a bounded
// number of steps), so that a link keeps pointing at the file it pointed at.
QString resolvedTarget(const QString &fileName)
{
    QFileInfo info(fileName);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

// The old file stays readable until the new content is complete: it is written
// over without being truncated first, and on a failure the old bytes are put back
// (they fit: they only take blocks the file already had) before the file gets its
// size. Used only when the folder takes no new file beside it.
QString writeInPlace(const QString &target, const QByteArray &bytes)
{
    QFile file(target);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return WriteFailure::reasonNow(file.errorString());
    const QByteArray old = file.readAll();
    if (file.error() != QFileDevice::NoError || old.size() != file.size())
        return QCoreApplication::translate("SafeSave", "Старият файл не може да бъде прочетен");
    file.seek(0);
    if (writeAll(file, bytes) && file.resize(bytes.size()))
        return QString();
    const QString reason = WriteFailure::reasonNow(file.errorString());
    file.unsetError();
    file.seek(0);
    if (!writeAll(file, old) || !file.resize(old.size()))
        return QCoreApplication::translate("SafeSave", "%1; старият файл не можа да бъде възстановен").arg(reason);
    return reason;
}

// How long a save waits for a FIFO to get a reader, and for a FIFO, pipe or
// terminal to take more bytes, before it gives up: the caller (a window) is held
// while it waits.
constexpr int PatienceSeconds = 5;

QString systemReasonNow()
{
    const int errorNumber = errno;
    return WriteFailure::reason(errorNumber, qt_error_string(errorNumber));
}

// Keeps SIGPIPE from this thread while it lives: a reader that goes away in the
// middle would otherwise end the whole program instead of the write. A SIGPIPE
// raised meanwhile is taken back before the thread's mask is restored.
class SigPipeBlocked
{
public:
    SigPipeBlocked()
    {
        sigemptyset(&pipeOnly);
        sigaddset(&pipeOnly, SIGPIPE);
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        // One already pending (for the process) is not ours to take.
        wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipeOnly, &saved);
    }
    ~SigPipeBlocked()
    {
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        if (!wasPending && sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{};
            while (sigtimedwait(&pipeOnly, nullptr, &now) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    }
    SigPipeBlocked(const SigPipeBlocked &) = delete;
    SigPipeBlocked &operator=(const SigPipeBlocked &) = delete;

private:
    sigset_t pipeOnly{};
    sigset_t saved{};
    bool wasPending = false;
};

// Writes to what is not a regular file (a FIFO, a pipe, a terminal, a device) as
// any program writes to it, but never waits without end: the name is opened
// without waiting for a reader, and every write that cannot go on waits at most
// PatienceSeconds for the other side. The name is opened as given, so the system
// follows its links (/dev/stdout and the like name a pipe only through them).
QString writeSpecial(const QString &fileName, const QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(fileName);
    struct stat status {
    };
    const bool fifo = ::stat(name.constData(), &status) == 0 && S_ISFIFO(status.st_mode);
    // A FIFO with no reader refuses a non-blocking open; its reader may be just
    // starting, so it is given a moment to come.
    QDeadlineTimer readerDeadline(PatienceSeconds * 1000);
    int handle = -1;
    for (;;) {
        handle = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (handle >= 0 || !fifo || errno != ENXIO)
            break;
        if (readerDeadline.hasExpired())
            return QCoreApplication::translate("SafeSave", "Никой не чете от файла: записът е отказан");
        QThread::msleep(20);
    }
    if (handle < 0)
        return systemReasonNow();

    SigPipeBlocked sigPipeBlocked;
    QString reason;
    qint64 done = 0;
    while (reason.isNull() && done < bytes.size()) {
        const ssize_t written = ::write(handle, bytes.constData() + done, size_t(bytes.size() - done));
        if (written > 0) {
            done += written;
        } else if (written < 0 && errno == EPIPE) {
            reason = QCoreApplication::translate("SafeSave", "Четящият затвори файла преди края: записът е прекъснат");
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd writable{handle, POLLOUT, 0};
            const int ready = ::poll(&writable, 1, PatienceSeconds * 1000);
            if (ready == 0)
                reason = QCoreApplication::translate("SafeSave",
                                                     "Никой не чете от файла вече %1 секунди: записът е прекъснат")
                             .arg(PatienceSeconds);
            else if (ready < 0 && errno != EINTR)
                reason = systemReasonNow();
        } else if (written == 0 || errno != EINTR) {
            reason = systemReasonNow();
        }
    }
    if (::close(handle) != 0 && reason.isNull() && errno != EINTR)
        reason = systemReasonNow();
    return reason;
}

} // namespace

QString save(const QString &fileName, const QByteArray &bytes, Mode mode)
{
    // Looked at through the system's own following of links, as opening will.
    const QFileInfo named(fileName);
    if (named.exists() && !named.isFile() && !named.isDir())
        return writeSpecial(fileName, bytes);

    const QString target = resolvedTarget(fileName);
    const QFileInfo info(target);
    QIODevice::OpenMode openMode = QIODevice::WriteOnly;
    if (mode == Mode::Text)
        openMode |= QIODevice::Text;
    QSaveFile file(target);
    if (!file.open(openMode)) {
        const QString reason = WriteFailure::reasonNow(file.errorString());
        // A writable file in a folder that takes no new files is written in place.
        if (info.isFile() && info.isWritable())
            return writeInPlace(target, bytes);
        // For a file that exists but is not writable, QSaveFile words the reason
        // itself; opening the file without touching it gives the system's reason.
        QFile probe(target);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly)) {
            const QString probed = WriteFailure::reasonNow(probe.errorString());
            if (probe.error() == QFileDevice::OpenError && info.exists())
                return probed;
        }
        return reason;
    }
    if (!writeAll(file, bytes)) {
        const QString reason = WriteFailure::reasonNow(file.errorString());
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return WriteFailure::reasonNow(file.errorString());
    return QString();
}

} // namespace SafeSave
