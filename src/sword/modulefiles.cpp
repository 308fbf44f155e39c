#include "modulefiles.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QtEndian>

#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <memory>

namespace ModuleFiles {

namespace {

// One block of a compressed module holds a book or a chapter; far below this.
constexpr qint64 MaxBlockBytes = qint64(64) << 20;
// All blocks of a testament together: a Bible's text with all its markup is a
// few tens of MB. Blocks may share their bytes (an index can name one small
// bomb a hundred thousand times), so the bound is on what is unpacked.
constexpr qint64 MaxTestamentBytes = qint64(256) << 20;
// A block a verse is the finest a module is cut: about 23,000 in the Old Testament.
constexpr qint64 MaxBlocks = qint64(1) << 20;
// The memory the xz decoder may take for its dictionary: a header may ask for gigabytes.
constexpr quint64 MaxXzDecoderBytes = quint64(64) << 20;

// A file of the module, mapped read-only. Empty files map to nothing.
class Mapped
{
public:
    explicit Mapped(const QString &path)
        : file(path)
    {
        if (!file.open(QIODevice::ReadOnly))
            return;
        opened = true;
        if (file.size() > 0)
            bytes = file.map(0, file.size());
    }
    bool isOpen() const { return opened && (file.size() == 0 || bytes); }
    qint64 size() const { return file.size(); }
    const uchar *data() const { return bytes; }

private:
    QFile file;
    bool opened = false;
    uchar *bytes = nullptr;
};

quint32 u32(const uchar *at)
{
    return qFromLittleEndian<quint32>(at);
}

quint16 u16(const uchar *at)
{
    return qFromLittleEndian<quint16>(at);
}

// How a decoder's step left its stream.
enum class Step { More, End, Failed };

// The unpacked length of one block, or -1 when it does not unpack whole or
// unpacks to more than `limit`. `step` unpacks into the scratch buffer it is
// given and says how much it wrote there; only the length is wanted.
template <typename Decoder> qint64 drainedLength(qint64 limit, Decoder step)
{
    uchar scratch[16384];
    qint64 total = 0;
    for (;;) {
        std::size_t written = 0;
        const Step state = step(scratch, sizeof scratch, &written);
        total += qint64(written);
        if (state == Step::End)
            return total;
        if (state == Step::Failed || total > limit)
            return -1;
    }
}

qint64 inflatedLength(const uchar *data, qint64 size, qint64 limit)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return -1;
    const std::unique_ptr<z_stream, int (*)(z_stream *)> guard(&stream, inflateEnd);
    stream.next_in = const_cast<Bytef *>(data);
    stream.avail_in = static_cast<uInt>(size);
    return drainedLength(limit, [&stream](uchar *out, std::size_t room, std::size_t *written) {
        stream.next_out = out;
        stream.avail_out = static_cast<uInt>(room);
        const int status = inflate(&stream, Z_NO_FLUSH);
        *written = room - stream.avail_out;
        if (status == Z_STREAM_END)
            return Step::End;
        // Input used up before the stream's end: the block is cut short.
        return status != Z_OK || (stream.avail_in == 0 && stream.avail_out != 0) ? Step::Failed : Step::More;
    });
}

qint64 bunzippedLength(const uchar *data, qint64 size, qint64 limit)
{
    bz_stream stream{};
    if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK)
        return -1;
    const std::unique_ptr<bz_stream, int (*)(bz_stream *)> guard(&stream, BZ2_bzDecompressEnd);
    stream.next_in = reinterpret_cast<char *>(const_cast<uchar *>(data));
    stream.avail_in = static_cast<unsigned>(size);
    return drainedLength(limit, [&stream](uchar *out, std::size_t room, std::size_t *written) {
        stream.next_out = reinterpret_cast<char *>(out);
        stream.avail_out = static_cast<unsigned>(room);
        const int status = BZ2_bzDecompress(&stream);
        *written = room - stream.avail_out;
        if (status == BZ_STREAM_END)
            return Step::End;
        return status != BZ_OK || (stream.avail_in == 0 && stream.avail_out != 0) ? Step::Failed : Step::More;
    });
}

qint64 unxzedLength(const uchar *data, qint64 size, qint64 limit)
{
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_stream_decoder(&stream, MaxXzDecoderBytes, 0) != LZMA_OK)
        return -1;
    const std::unique_ptr<lzma_stream, void (*)(lzma_stream *)> guard(&stream, lzma_end);
    stream.next_in = data;
    stream.avail_in = size_t(size);
    return drainedLength(limit, [&stream](uchar *out, std::size_t room, std::size_t *written) {
        stream.next_out = out;
        stream.avail_out = room;
        const lzma_ret status = lzma_code(&stream, LZMA_FINISH);
        *written = room - stream.avail_out;
        if (status == LZMA_STREAM_END)
            return Step::End;
        return status != LZMA_OK ? Step::Failed : Step::More;
    });
}

qint64 unpackedLength(Compression compression, const uchar *data, qint64 size, qint64 limit)
{
    switch (compression) {
    case Compression::Zip:
        return inflatedLength(data, size, limit);
    case Compression::Bzip2:
        return bunzippedLength(data, size, limit);
    case Compression::Xz:
        return unxzedLength(data, size, limit);
    case Compression::Unsupported:
        break;
    }
    return -1;
}

Check failure(const QString &problem)
{
    Check result;
    result.problem = problem;
    return result;
}

Check checkRaw(const QString &folder, const QString &testament, int sizeBytes)
{
    const QDir dir(folder);
    const Mapped text(dir.filePath(testament));
    const Mapped index(dir.filePath(testament + QStringLiteral(".vss")));
    if (!text.isOpen() || !index.isOpen())
        return failure(QStringLiteral("%1: a file cannot be read").arg(testament));
    const int entrySize = 4 + sizeBytes;
    if (index.size() % entrySize != 0)
        return failure(QStringLiteral("%1.vss is not an index").arg(testament));
    Check result;
    for (qint64 at = 0; at < index.size(); at += entrySize) {
        const quint64 start = u32(index.data() + at);
        const quint64 length = sizeBytes == 2 ? u16(index.data() + at + 4) : u32(index.data() + at + 4);
        if (length == 0)
            continue;
        if (start + length > quint64(text.size()))
            return failure(QStringLiteral("%1.vss points past the end of %1").arg(testament));
        ++result.entries;
    }
    result.ok = true;
    return result;
}

Check checkCompressed(const QString &folder, const QString &testament, int sizeBytes, Compression compression)
{
    const QDir dir(folder);
    const Mapped data(dir.filePath(testament + QStringLiteral(".bzz")));
    const Mapped blocks(dir.filePath(testament + QStringLiteral(".bzs")));
    const Mapped verses(dir.filePath(testament + QStringLiteral(".bzv")));
    if (!data.isOpen() || !blocks.isOpen() || !verses.isOpen())
        return failure(QStringLiteral("%1: a file cannot be read").arg(testament));
    if (blocks.size() % 12 != 0)
        return failure(QStringLiteral("%1.bzs is not a block index").arg(testament));
    const int verseEntry = 8 + sizeBytes;
    if (verses.size() % verseEntry != 0)
        return failure(QStringLiteral("%1.bzv is not a verse index").arg(testament));

    if (blocks.size() / 12 > MaxBlocks)
        return failure(QStringLiteral("%1.bzs names more blocks than a Bible has").arg(testament));
    // Each block's length once unpacked: the verse index points into that.
    qint64 budget = MaxTestamentBytes;
    QList<quint64> unpacked;
    unpacked.reserve(blocks.size() / 12);
    for (qint64 at = 0; at < blocks.size(); at += 12) {
        const quint64 start = u32(blocks.data() + at);
        const quint64 length = u32(blocks.data() + at + 4);
        if (start + length > quint64(data.size()))
            return failure(QStringLiteral("%1.bzs points past the end of %1.bzz").arg(testament));
        // What the index states of a block's length is not trusted: the verse
        // index is checked against what the block really unpacks to.
        quint64 actualLength = 0;
        if (length > 0) {
            const qint64 actual =
                unpackedLength(compression, data.data() + start, qint64(length), std::min(MaxBlockBytes, budget));
            if (actual < 0)
                return failure(budget < MaxBlockBytes
                                   ? QStringLiteral("%1.bzz unpacks to more than a Bible's text").arg(testament)
                                   : QStringLiteral("a block of %1.bzz does not unpack").arg(testament));
            budget -= actual;
            actualLength = quint64(actual);
        }
        unpacked.append(actualLength);
    }
    Check result;
    for (qint64 at = 0; at < verses.size(); at += verseEntry) {
        const quint64 block = u32(verses.data() + at);
        const quint64 start = u32(verses.data() + at + 4);
        const quint64 length = sizeBytes == 2 ? u16(verses.data() + at + 8) : u32(verses.data() + at + 8);
        if (length == 0)
            continue;
        if (block >= quint64(unpacked.size()) || start + length > unpacked.at(qsizetype(block)))
            return failure(QStringLiteral("%1.bzv points outside its blocks").arg(testament));
        ++result.entries;
    }
    result.ok = true;
    return result;
}

} // namespace

Driver driverOf(const QString &modDrv)
{
    const QString name = modDrv.trimmed().toLower();
    if (name == QLatin1String("rawtext"))
        return Driver::RawText;
    if (name == QLatin1String("rawtext4"))
        return Driver::RawText4;
    if (name == QLatin1String("ztext"))
        return Driver::ZText;
    if (name == QLatin1String("ztext4"))
        return Driver::ZText4;
    return Driver::Unknown;
}

QStringList testamentFiles(Driver driver, const QString &testament)
{
    switch (driver) {
    case Driver::RawText:
    case Driver::RawText4:
        return {testament, testament + QStringLiteral(".vss")};
    case Driver::ZText:
    case Driver::ZText4:
        return {testament + QStringLiteral(".bzz"), testament + QStringLiteral(".bzs"),
                testament + QStringLiteral(".bzv")};
    case Driver::Unknown:
        break;
    }
    return {};
}

Compression compressionOf(const QString &compressType)
{
    const QString name = compressType.trimmed().toUpper();
    if (name.isEmpty() || name == QLatin1String("ZIP"))
        return Compression::Zip;
    if (name == QLatin1String("BZIP2"))
        return Compression::Bzip2;
    if (name == QLatin1String("XZ"))
        return Compression::Xz;
    return Compression::Unsupported;
}

Check check(const QString &folder, Driver driver, const QString &testament, Compression compression)
{
    switch (driver) {
    case Driver::RawText:
        return checkRaw(folder, testament, 2);
    case Driver::RawText4:
        return checkRaw(folder, testament, 4);
    case Driver::ZText:
        return checkCompressed(folder, testament, 2, compression);
    case Driver::ZText4:
        return checkCompressed(folder, testament, 4, compression);
    case Driver::Unknown:
        break;
    }
    return failure(QStringLiteral("the module's driver is not one of a Bible"));
}

} // namespace ModuleFiles
