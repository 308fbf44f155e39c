#include "transfer.h"

#include <QFile>

#include <curl/curl.h>

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int MaxRedirects = 5;
// How often the loop wakes to look at cancel and stall when nothing arrives.
constexpr int PollMilliseconds = 100;
// A server that trickles a few bytes now and then is no better than a silent
// one: below this speed over twice the stall time the transfer is given up.
constexpr long LowSpeedBytesPerSecond = 512;
// Headers, and the bodies of answers that are not the file, are thrown away;
// beyond this much of them a server is only keeping the connection busy.
constexpr qint64 MaxOverheadBytes = qint64(1) << 20;

void initialiseCurl()
{
    // Thread-safe since C++11; curl_global_init itself must run once.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(initialised);
}

bool isHttp(const QUrl &url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

int portOf(const QUrl &url)
{
    if (url.port() >= 0)
        return url.port();
    if (url.scheme() == QLatin1String("https"))
        return 443;
    return url.scheme() == QLatin1String("ftp") ? 21 : 80;
}

// A redirect keeps to the same server: the same host and port, and the same
// scheme or http turning into https. Anything else could hand the download to
// a host the user never named.
bool isAcceptableRedirect(const QUrl &from, const QUrl &to)
{
    if (!to.isValid() || to.host().compare(from.host(), Qt::CaseInsensitive) != 0)
        return false;
    const bool sameScheme = to.scheme() == from.scheme();
    const bool upgrade = from.scheme() == QLatin1String("http") && to.scheme() == QLatin1String("https");
    if (!sameScheme && !upgrade)
        return false;
    return upgrade ? (from.port() < 0 && to.port() < 0) || portOf(from) == portOf(to) : portOf(from) == portOf(to);
}

// What one attempt shares with libcurl's callbacks.
struct Attempt {
    CURL *easy = nullptr;
    bool http = false;
    qint64 maxBytes = 0;
    qint64 received = 0;
    qint64 overhead = 0;
    bool tooLarge = false;
    bool writeFailed = false;
    Clock::time_point lastSign = Clock::now();
    const std::function<bool(const char *, qint64)> *sink = nullptr;
    const Transfer::ProgressHook *progress = nullptr;
};

bool isSuccessStatus(CURL *easy)
{
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    return status >= 200 && status < 300;
}

// Takes `length` bytes that are not the file (headers, an error page) as read,
// until there are more of them than MaxOverheadBytes; then stops the transfer.
size_t thrownAway(Attempt *attempt, size_t length)
{
    attempt->overhead += qint64(length);
    if (attempt->overhead <= MaxOverheadBytes)
        return length;
    attempt->tooLarge = true;
    return 0;
}

size_t onData(char *bytes, size_t size, size_t count, void *user)
{
    auto *attempt = static_cast<Attempt *>(user);
    const size_t length = size * count;
    attempt->lastSign = Clock::now();
    // The body of a redirect or an error page is not the file.
    if (attempt->http && !isSuccessStatus(attempt->easy))
        return thrownAway(attempt, length);
    if (attempt->received + qint64(length) > attempt->maxBytes) {
        attempt->tooLarge = true;
        return 0;
    }
    if (!(*attempt->sink)(bytes, qint64(length))) {
        attempt->writeFailed = true;
        return 0;
    }
    attempt->received += qint64(length);
    if (*attempt->progress) {
        curl_off_t total = -1;
        curl_easy_getinfo(attempt->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        (*attempt->progress)(attempt->received, total > 0 ? qint64(total) : 0);
    }
    return length;
}

size_t onHeader(char *, size_t size, size_t count, void *user)
{
    auto *attempt = static_cast<Attempt *>(user);
    attempt->lastSign = Clock::now();
    return thrownAway(attempt, size * count);
}

Transfer::Result resultOf(CURLcode code, const Attempt &attempt)
{
    switch (code) {
    case CURLE_OK:
        return Transfer::Result::Done;
    case CURLE_WRITE_ERROR:
        return attempt.tooLarge ? Transfer::Result::TooLarge : Transfer::Result::WriteFailed;
    case CURLE_FILESIZE_EXCEEDED:
        return Transfer::Result::TooLarge;
    case CURLE_OPERATION_TIMEDOUT:
        return Transfer::Result::TimedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return Transfer::Result::Unreachable;
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_ACCESS_DENIED:
        return Transfer::Result::NotFound;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return Transfer::Result::Insecure;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_QUOTE_ERROR:
    case CURLE_LOGIN_DENIED:
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_BAD_CONTENT_ENCODING:
        return Transfer::Result::ServerError;
    default:
        // Partial files, receive errors, nothing at all: the connection ended
        // before the file did.
        return Transfer::Result::Closed;
    }
}

struct EasyDeleter {
    void operator()(CURL *easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM *multi) const { curl_multi_cleanup(multi); }
};

} // namespace

Transfer::Transfer()
{
    initialiseCurl();
}

Transfer::Result Transfer::fetch(const QUrl &url, qint64 maxBytes, QByteArray *data)
{
    data->clear();
    return run(url, maxBytes, [data](const char *bytes, qint64 size) {
        data->append(bytes, size);
        return true;
    });
}

Transfer::Result Transfer::fetchToFile(const QUrl &url, qint64 maxBytes, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Result::WriteFailed;
    const Result result =
        run(url, maxBytes, [&file](const char *bytes, qint64 size) { return file.write(bytes, size) == size; });
    const bool flushed = file.flush();
    file.close();
    if (result != Result::Done || !flushed) {
        file.remove();
        return result == Result::Done ? Result::WriteFailed : result;
    }
    return result;
}

Transfer::Result Transfer::run(const QUrl &start, qint64 maxBytes, const Sink &sink)
{
    lastStatus = 0;
    QUrl url = start;
    for (int redirects = 0; redirects <= MaxRedirects; ++redirects) {
        const std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
        const std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
        if (!easy || !multi)
            return Result::Unreachable;
        Attempt attempt;
        attempt.easy = easy.get();
        attempt.http = isHttp(url);
        attempt.maxBytes = maxBytes;
        attempt.sink = &sink;
        attempt.progress = &progressHook;

        const QByteArray address = url.toEncoded();
        CURL *handle = easy.get();
        curl_easy_setopt(handle, CURLOPT_URL, address.constData());
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
        curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https,ftp");
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        // A name still being looked up when the transfer is given up is left to
        // its thread: waiting for it could outlast any cancel or quit.
        curl_easy_setopt(handle, CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, long(stall));
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, LowSpeedBytesPerSecond);
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, std::max(1L, long(2 * stall / 1000)));
        curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBytes));
        curl_easy_setopt(handle, CURLOPT_FTP_USE_EPSV, 1L);
        curl_easy_setopt(handle, CURLOPT_USERAGENT, "Lumaris");
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, onData);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &attempt);
        curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(handle, CURLOPT_HEADERDATA, &attempt);
        curl_multi_add_handle(multi.get(), handle);

        int running = 1;
        Result stopped = Result::Done;
        bool stop = false;
        while (!stop) {
            if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
                stopped = Result::Closed;
                stop = true;
                break;
            }
            if (running == 0)
                break;
            if (cancelHook && cancelHook()) {
                stopped = Result::Cancelled;
                stop = true;
            } else if (Clock::now() - attempt.lastSign > std::chrono::milliseconds(stall)) {
                stopped = Result::TimedOut;
                stop = true;
            } else {
                curl_multi_poll(multi.get(), nullptr, 0, PollMilliseconds, nullptr);
            }
        }
        // No message that the transfer is done is no transfer.
        CURLcode code = CURLE_GOT_NOTHING;
        int left = 0;
        while (CURLMsg *message = curl_multi_info_read(multi.get(), &left)) {
            if (message->msg == CURLMSG_DONE)
                code = message->data.result;
        }
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &lastStatus);
        curl_multi_remove_handle(multi.get(), handle);
        if (stop)
            return stopped;
        const Result result = resultOf(code, attempt);
        if (result != Result::Done || !attempt.http)
            return result;
        if (lastStatus >= 200 && lastStatus < 300)
            return Result::Done;
        if (lastStatus == 404 || lastStatus == 410)
            return Result::NotFound;
        if (lastStatus < 300 || lastStatus >= 400)
            return Result::ServerError;
        char *location = nullptr;
        curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location);
        const QUrl next = location ? QUrl::fromEncoded(location, QUrl::StrictMode) : QUrl();
        if (!isAcceptableRedirect(url, next))
            return Result::Redirected;
        url = next;
    }
    return Result::Redirected;
}
