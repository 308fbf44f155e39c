// A file named translation.N: header check, the scan that records where the lines
// begin, and reading them back. The input is the whole file.
#include "core/translationcatalogue.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const CanonTables canon;
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("translation.1"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    TranslationEntry entry;
    const auto result = TranslationCatalogue::open(path, canon, entry);
    if (result == TranslationCatalogue::OpenResult::Opened) {
        // Line starts never go backwards and never pass the end of the file, and
        // every line the map holds can be read.
        std::uint32_t previous = 0;
        for (std::uint32_t start : entry.lines().starts) {
            if (start < previous || start > size)
                std::abort();
            previous = start;
        }
        const QStringList lines = TranslationCatalogue::readLines(entry, 0, entry.lines().lineCount());
        for (const QString &line : lines) {
            if (line.isEmpty())
                std::abort();
        }
        entry.file->close();
    } else if (result != TranslationCatalogue::OpenResult::NotTranslation) {
        std::abort(); // a regular, readable file is either a translation or not one
    }
    return 0;
}
