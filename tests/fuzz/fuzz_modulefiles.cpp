// The check of a downloaded module's files: an index and its data as a hostile
// source could send them. The first byte picks the driver (bits 0-1) and the
// blocks' compression (bits 2-3: zlib, zlib, bzip2, xz); each file of the
// testament follows as a 32-bit little-endian length and its bytes. The check
// may refuse anything, but never reads outside a file or unpacks without end.
#include "sword/modulefiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    static const ModuleFiles::Driver drivers[] = {ModuleFiles::Driver::RawText, ModuleFiles::Driver::RawText4,
                                                  ModuleFiles::Driver::ZText, ModuleFiles::Driver::ZText4};
    const ModuleFiles::Driver driver = drivers[data[0] % 4];
    static const ModuleFiles::Compression compressions[] = {
        ModuleFiles::Compression::Zip, ModuleFiles::Compression::Zip, ModuleFiles::Compression::Bzip2,
        ModuleFiles::Compression::Xz};
    const ModuleFiles::Compression compression = compressions[(data[0] >> 2) % 4];
    QTemporaryDir folder;
    if (!folder.isValid())
        return 0;
    size_t at = 1;
    for (const QString &name : ModuleFiles::testamentFiles(driver, QStringLiteral("nt"))) {
        size_t length = 0;
        if (at + 4 <= size) {
            length = qFromLittleEndian<quint32>(data + at);
            at += 4;
        }
        length = std::min(length, size - std::min(at, size));
        QFile file(QDir(folder.path()).filePath(name));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char *>(data + at), qint64(length)) != qint64(length))
            return 0;
        at += length;
    }
    const ModuleFiles::Check check = ModuleFiles::check(folder.path(), driver, QStringLiteral("nt"), compression);
    if (check.ok != check.problem.isEmpty() || check.entries < 0)
        std::abort();
    return 0;
}
