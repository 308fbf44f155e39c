// The importer's text cleaner: raw module markup in, one verse line out. The
// line never holds a line break or an angle bracket (the reader shows it as HTML).
#include "sword/textcleaner.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray raw(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray prepared = TextCleaner::prepareMarkup(raw);
    const QString line = TextCleaner::finish(QString::fromUtf8(prepared));
    if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('<')) || line.contains(QLatin1Char('>')))
        std::abort();
    TextCleaner::aboutToHtml(QString::fromUtf8(raw));
    return 0;
}
