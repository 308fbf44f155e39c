/*
 * Turns a repository URL into the type, host and folder fields that InstallMgr.conf keeps, checks
 * a name and URL before use, and builds the URL back from those fields. Each accessor parses the
 * stored URL again in strict mode, so no parsed state is kept, and their results hold only after
 * check returns empty.
 */
#include "swordsource.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

QUrl parsed(const QString &url)
{
    // Strict mode makes a malformed URL invalid instead of being repaired, which check relies on.
    return QUrl(url, QUrl::StrictMode);
}

} // namespace

QString SwordSource::type() const
{
    return parsed(url).scheme().toUpper();
}

QString SwordSource::host() const
{
    const QUrl parts = parsed(url);
    return parts.port() < 0 ? parts.host() : QStringLiteral("%1:%2").arg(parts.host()).arg(parts.port());
}

QString SwordSource::directory() const
{
    QString path = parsed(url).path();
    // Trailing slashes are dropped but a lone root is kept: "/pub/sword/" becomes "/pub/sword",
    // and an empty path becomes "/".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path.isEmpty() ? QStringLiteral("/") : path;
}

bool SwordSource::isSecure() const
{
    return parsed(url).scheme() == QLatin1String("https");
}

QString SwordSource::check() const
{
    // The name and the URL are fields of a "|"-separated line of InstallMgr.conf.
    static const QRegularExpression badName(QStringLiteral("[|\\[\\]=\\x00-\\x1f]"));
    if (name.trimmed().isEmpty())
        return QStringLiteral("Източникът няма име.");
    // Separators of the config line, brackets, "=", control characters and white space at either
    // end are refused.
    if (name.contains(badName) || name != name.trimmed())
        return QStringLiteral("Името „%1“ не става за източник: без „|“, „[“, „]“, „=“ и интервали в краищата.")
            .arg(name);
    const QUrl parts = parsed(url);
    const QString scheme = parts.scheme();
    if (!parts.isValid() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("ftp"))) {
        return QStringLiteral("Адресът „%1“ не е http://, https:// или ftp:// със сървър и папка.").arg(url);
    }
    // A "|" anywhere in the URL is refused, because it would split the config line.
    if (parts.host().isEmpty() || url.contains(QLatin1Char('|')) || !parts.userInfo().isEmpty() || parts.hasQuery() ||
        parts.hasFragment() || parts.path().contains(QLatin1String("/../"))) {
        return QStringLiteral("Адресът „%1“ не е http://, https:// или ftp:// със сървър и папка.").arg(url);
    }
    return {};
}

SwordSource SwordSource::fromParts(const QString &name, const QString &type, const QString &host,
                                   const QString &directory)
{
    QString path = directory.startsWith(QLatin1Char('/')) ? directory : QLatin1Char('/') + directory;
    return {name, QStringLiteral("%1://%2%3").arg(type.toLower(), host, path)};
}

SwordSource SwordSource::crossWire()
{
    return {QStringLiteral("CrossWire"), QStringLiteral("https://crosswire.org/ftpmirror/pub/sword/raw")};
}
