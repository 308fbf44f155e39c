#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

// One file fetched from a module source over HTTP, HTTPS or FTP with libcurl,
// with nothing taken on trust from the server: certificates are verified, a
// redirect is followed only on the same host (and from http to https), the body
// is capped, a server that sends nothing for the stall time is given up, and a
// cancel request is seen within a tenth of a second whatever the server does.
class Transfer
{
public:
    enum class Result {
        Done,
        Cancelled,
        TimedOut,    // nothing arrived for the stall time, or too little to be a transfer
        Unreachable, // no server at the address, or the name is unknown
        Closed,      // the server ended the connection before the whole file
        NotFound,    // 404 over HTTP, a missing file over FTP
        ServerError, // any other status that is not success; `status()` says which
        TooLarge,    // more than the cap
        Redirected,  // a redirect to another host or scheme, or too many
        Insecure,    // the certificate or the secure connection failed
        WriteFailed, // the local file could not be written
    };

    // Told of the bytes received of the current file; `total` is 0 when the
    // server does not say.
    using ProgressHook = std::function<void(qint64 received, qint64 total)>;
    // Asked often (at least ten times a second); true stops the transfer.
    using CancelHook = std::function<bool()>;

    Transfer();

    void setStallMilliseconds(int milliseconds) { stall = milliseconds; }
    void setProgressHook(ProgressHook hook) { progressHook = std::move(hook); }
    void setCancelHook(CancelHook hook) { cancelHook = std::move(hook); }

    // Fetches `url` into memory, at most `maxBytes`.
    Result fetch(const QUrl &url, qint64 maxBytes, QByteArray *data);
    // Fetches `url` into the file `path` (created, or emptied), at most `maxBytes`.
    // A file that did not arrive whole is removed.
    Result fetchToFile(const QUrl &url, qint64 maxBytes, const QString &path);

    // The status code of the last answer (HTTP or FTP), 0 when none came.
    long status() const { return lastStatus; }

    // The stall time of the reader and the command line.
    static constexpr int DefaultStallMilliseconds = 30000;

private:
    using Sink = std::function<bool(const char *bytes, qint64 size)>;
    Result run(const QUrl &url, qint64 maxBytes, const Sink &sink);

    int stall = DefaultStallMilliseconds;
    ProgressHook progressHook;
    CancelHook cancelHook;
    long lastStatus = 0;
};
