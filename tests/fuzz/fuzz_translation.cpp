// A file named translation.N: header check and the scan that records where the
// books begin. The input is the whole file.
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
        // Book starts never go backwards and never pass the end of the file.
        qint64 previous = 0;
        for (qint64 start : entry.index.get().starts) {
            if (start < previous || start > qint64(size))
                std::abort();
            previous = start;
        }
        entry.file->close();
    } else if (result != TranslationCatalogue::OpenResult::NotTranslation) {
        std::abort(); // a regular, readable file is either a translation or not one
    }
    return 0;
}
