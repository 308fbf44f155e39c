/*
 * Sorts, filters and groups lists of modules by language, finds which numbered translation files
 * of a folder were made from SWORD modules, compares versions through libsword's SWVersion, and
 * tests names and data paths that a source sends. The functions keep no state between calls; the
 * two regular expressions are built once and never changed.
 */
#include "modulelist.h"

#include "translationwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <swversion.h>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ModuleList {

void sort(QList<RemoteModule> &modules, const QString &preferredLanguage)
{
    // A stable sort, so modules whose language and name compare equal keep the order the source
    // gave them. With "en" preferred, an "en" module comes before a "bg" one even though "bg"
    // sorts first by name.
    std::stable_sort(modules.begin(), modules.end(), [&](const RemoteModule &a, const RemoteModule &b) {
        const bool aFirst = a.language == preferredLanguage;
        const bool bFirst = b.language == preferredLanguage;
        if (aFirst != bFirst)
            return aFirst;
        // Past the preferred test, which is exact, languages compare with case ignored, so "BG" is
        // not preferred when "bg" is but still sorts beside it.
        const int language = a.language.compare(b.language, Qt::CaseInsensitive);
        if (language != 0)
            return language < 0;
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
}

QList<RemoteModule> filter(const QList<RemoteModule> &modules, const QString &language, const QString &text)
{
    QList<RemoteModule> result;
    const QString wanted = text.trimmed();
    for (const RemoteModule &module : modules) {
        // The language must match exactly, case included.
        if (!language.isEmpty() && module.language != language)
            continue;
        if (!wanted.isEmpty() && !module.name.contains(wanted, Qt::CaseInsensitive) &&
            !module.description.contains(wanted, Qt::CaseInsensitive))
            continue;
        result.append(module);
    }
    return result;
}

QStringList languages(const QList<RemoteModule> &modules)
{
    QStringList result;
    for (const RemoteModule &module : modules) {
        // A language keeps the place where it first appears; an empty language is listed like any
        // other.
        if (!result.contains(module.language))
            result.append(module.language);
    }
    return result;
}

QHash<QString, Imported> importedModules(const QString &folder)
{
    // The match is unanchored, so the phrase may stand anywhere in the first line. The version
    // stops at whitespace, a comma, '<' or '^': "SWORD module KJV, version 2.9<br>" gives "KJV"
    // and "2.9".
    static const QRegularExpression source(
        QStringLiteral("SWORD module ([A-Za-z0-9_][A-Za-z0-9_.-]*)(?:, version ([^<^\\s,]+))?"));
    QHash<QString, Imported> result;
    const QDir dir(folder);
    for (int number = 1; number <= TranslationWriter::MaxFileNumber; ++number) {
        // Only regular files are read. Opening a FIFO for reading waits for a
        // writer, and a device may never end; a directory or a dangling link is no
        // translation either.
        const QString path = dir.filePath(QStringLiteral("translation.%1").arg(number));
        if (!QFileInfo(path).isFile())
            continue;
        // Something put there after that look must not block the open either: it is
        // opened without waiting, and the file opened is looked at once more.
        const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (handle < 0)
            continue;
        struct stat status {
        };
        QFile file(path);
        if (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode) ||
            !file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(handle);
            continue;
        }
        // Only the first line is read, and at most 1 MiB of it. Keys are lower case to match
        // run(), which looks up request.module.toLower(). When two files name the same module, the
        // later number replaces the earlier one in the hash.
        const QString header = QString::fromUtf8(file.readLine(1 << 20));
        const QRegularExpressionMatch match = source.match(header);
        if (match.hasMatch())
            result.insert(match.captured(1).toLower(), {path, match.captured(2)});
    }
    return result;
}

int compareVersions(const QString &a, const QString &b)
{
    const sword::SWVersion first(a.toLatin1().constData());
    const sword::SWVersion second(b.toLatin1().constData());
    // SWVersion::compare is folded to exactly -1, 0 or 1.
    return first.compare(second) < 0 ? -1 : (first.compare(second) > 0 ? 1 : 0);
}

bool isPlainModuleName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]{0,63}$"));
    // The pattern allows dots after the first character, so "a..b" would match it; ".." is refused
    // separately. Names run from 1 to 64 characters.
    return plain.match(name).hasMatch() && !name.contains(QLatin1String(".."));
}

bool isSafeDataPath(const QString &dataPath)
{
    if (!dataPath.startsWith(QLatin1String("./modules/")) || dataPath.contains(QLatin1Char('\\')))
        return false;
    // The "./modules/" prefix guarantees at least "." and "modules" in the parts, so begin() + 1
    // is valid; it skips the leading ".". Empty parts are dropped, so "./modules//x" passes, while
    // "./modules/texts/../x" fails on "..".
    const QStringList parts = dataPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return std::none_of(parts.begin() + 1, parts.end(),
                        [](const QString &part) { return part == QLatin1String(".") || part == QLatin1String(".."); });
}

} // namespace ModuleList
