/*
 * Unpacks a gzip-compressed tar archive into a folder, refusing anything that would land outside
 * one top folder. read() inflates the whole archive in memory, capped at
 * SafeUntar::MaxUnpackedBytes, then walks its 512-byte headers. For each header it checks the
 * checksum and size and keeps only regular files and directories whose paths lie under topFolder.
 * unpackData writes the entries only after the whole archive has passed read(), and refuses any
 * step of a path that is a symbolic link. unpack reads an archive file and hands its bytes to
 * unpackData. Every error goes through fail, which fills the optional message and returns false.
 */
#include "safeuntar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <algorithm>

namespace {

constexpr int kBlock = 512;

// `error` may be null; the result is false either way.
bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

bool gunzip(const QByteArray &in, QByteArray &out, QString *error)
{
    z_stream stream{};
    // 16 + MAX_WBITS: a gzip header, not a raw zlib one.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return fail(error, QStringLiteral("zlib could not start"));
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    stream.avail_in = uInt(in.size());
    char buffer[65536];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
        // The cap is checked after each append, so the output can pass it by up to one 64 KiB
        // buffer before the archive is refused.
        if (out.size() > SafeUntar::MaxUnpackedBytes) {
            inflateEnd(&stream);
            return fail(error,
                        QStringLiteral("the archive unpacks to more than %1 bytes").arg(SafeUntar::MaxUnpackedBytes));
        }
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
            status = Z_BUF_ERROR; // ran out of input before the end of the stream
    }
    inflateEnd(&stream);
    // Ending on anything but Z_STREAM_END fails: a zlib error, or the Z_BUF_ERROR set above for
    // input that ran out.
    if (status != Z_STREAM_END)
        return fail(error, QStringLiteral("the archive is cut short or not gzip data"));
    return true;
}

QByteArray field(const char *header, int offset, int length)
{
    const char *start = header + offset;
    // Takes bytes up to the first NUL or the field's full width, so a 100-byte name with no NUL is
    // kept whole.
    return QByteArray(start, qsizetype(qstrnlen(start, uint(length))));
}

bool octal(const char *header, int offset, int length, qint64 &value)
{
    const QByteArray text = field(header, offset, length).trimmed();
    bool ok = false;
    // Spaces are trimmed and a blank field reads as 0. Any character that is not an octal digit
    // fails the parse: "00000001750" gives 1000.
    value = text.isEmpty() ? 0 : text.toLongLong(&ok, 8);
    return (ok || text.isEmpty()) && value >= 0;
}

bool checksumMatches(const char *header)
{
    qint64 stored = 0;
    if (!octal(header, 148, 8, stored))
        return false;
    qint64 sum = 0;
    for (int i = 0; i < kBlock; ++i)
        sum += (i >= 148 && i < 156) ? ' ' : static_cast<unsigned char>(header[i]);
    return sum == stored;
}

// "./mods.d/x.conf" -> "mods.d/x.conf"; empty when the path is not a plain
// relative one below `top`.
QString checkedPath(QString path, const QString &top)
{
    while (path.startsWith(QLatin1String("./")))
        path.remove(0, 2);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // Absolute paths, backslashes and colons are refused. The stripping above turns
    // "modules/texts/" into "modules/texts" before the parts are checked.
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')) ||
        path.contains(QLatin1Char(':')))
        return {};
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return {};
    }
    // The first part must equal `top` exactly: with top "modules", "mods.d/x.conf" is refused.
    if (parts.constFirst() != top)
        return {};
    return path;
}

} // namespace

namespace SafeUntar {

bool read(const QByteArray &gzipData, const QString &topFolder, QList<Entry> &entries, QString *error)
{
    entries.clear();
    QByteArray tar;
    if (!gunzip(gzipData, tar, error))
        return false;
    qsizetype offset = 0;
    // A header needs a whole block. The first all-zero block ends reading and anything after it is
    // ignored. Running out of data before such a block fails at the bottom.
    while (offset + kBlock <= tar.size()) {
        const char *header = tar.constData() + offset;
        if (std::all_of(header, header + kBlock, [](char c) { return c == 0; }))
            return true; // the end-of-archive blocks
        if (!checksumMatches(header))
            return fail(error, QStringLiteral("a damaged header at byte %1").arg(offset));
        QString name = QString::fromUtf8(field(header, 0, 100));
        const QByteArray prefix = field(header, 345, 155);
        // In a ustar header, the 155-byte prefix at 345 is joined before the 100-byte name.
        if (field(header, 257, 5) == "ustar" && !prefix.isEmpty())
            name = QString::fromUtf8(prefix) + QLatin1Char('/') + name;
        qint64 size = 0;
        if (!octal(header, 124, 12, size))
            return fail(error, QStringLiteral("a damaged size of \"%1\"").arg(name));
        offset += kBlock;
        // The size is compared with what follows the header, so data that runs past the archive is
        // refused before it is sliced.
        if (size > tar.size() - offset)
            return fail(error, QStringLiteral("\"%1\" is cut short").arg(name));
        const char type = header[156];
        const QByteArray data = tar.mid(offset, qsizetype(size));
        // Data is padded to whole blocks: a size of 1000 advances 1024 bytes, and a size of 0
        // advances none.
        offset += qsizetype((size + kBlock - 1) / kBlock * kBlock);
        // Pax headers are skipped without applying their contents, so the entry after one keeps
        // the name in its own header.
        if (type == 'x' || type == 'g')
            continue;
        // '0', NUL and '7' are regular files and '5' is a directory; hard links, symbolic links
        // and devices are refused.
        if (type != '0' && type != '\0' && type != '7' && type != '5')
            return fail(error, QStringLiteral("\"%1\" is a link or a special file").arg(name));
        const QString path = checkedPath(name, topFolder);
        if (path.isEmpty()) {
            // The archive's own top "./" entry names nothing to write.
            if (type == '5' && (name == QLatin1String(".") || name == QLatin1String("./")))
                continue;
            return fail(error, QStringLiteral("\"%1\" lies outside %2/").arg(name, topFolder));
        }
        // Directory entries carry no data, whatever their size field held.
        entries.append({path, type == '5', type == '5' ? QByteArray() : data});
    }
    return fail(error, QStringLiteral("the archive ends without its end blocks"));
}

bool unpack(const QString &archivePath, const QString &folder, const QString &topFolder, QString *error)
{
    QFile archive(archivePath);
    if (!archive.open(QIODevice::ReadOnly))
        return fail(error, archive.errorString());
    // The whole archive is read into memory at once.
    return unpackData(archive.readAll(), folder, topFolder, error);
}

bool unpackData(const QByteArray &gzipData, const QString &folder, const QString &topFolder, QString *error)
{
    QList<Entry> entries;
    if (!read(gzipData, topFolder, entries, error))
        return false;
    const QDir root(folder);
    for (const Entry &entry : std::as_const(entries)) {
        const QString target = root.filePath(entry.path);
        // Each step of the path is a real folder, never a link placed there before.
        const QStringList parts = entry.path.split(QLatin1Char('/'));
        QString step = folder;
        // Every prefix is tested, the target itself included, so an existing link at the file's
        // own name is refused rather than written through.
        for (const QString &part : parts) {
            step += QLatin1Char('/') + part;
            if (QFileInfo(step).isSymLink())
                return fail(error, QStringLiteral("%1 is a link").arg(step));
        }
        if (entry.directory) {
            if (!root.mkpath(entry.path))
                return fail(error, QStringLiteral("cannot create %1").arg(target));
            continue;
        }
        if (!root.mkpath(QFileInfo(entry.path).path()))
            return fail(error, QStringLiteral("cannot create the folder of %1").arg(target));
        QFile file(target);
        // An existing file is truncated and overwritten, and a short write counts as failure.
        // Entries written before a later failure stay on disk.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(entry.data) != entry.data.size())
            return fail(error, QStringLiteral("cannot write %1: %2").arg(target, file.errorString()));
    }
    return true;
}

} // namespace SafeUntar
