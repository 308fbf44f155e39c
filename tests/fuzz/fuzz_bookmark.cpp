// The stored bookmark value: any text parses into nine valid parsed, and what is
// written back parses into the same parsed.
#include "core/bookmarkcodec.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const CanonTables canon;
    const QString value = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const BookmarkSlots parsed = BookmarkCodec::parse(value, canon);
    for (const Bookmark &bookmark : parsed) {
        if (bookmark.book != 0 && !CanonTables::isValidBook(bookmark.book))
            std::abort();
        BookmarkCodec::filledLabel(canon, bookmark);
    }
    const QString written = BookmarkCodec::format(parsed);
    if (BookmarkCodec::format(BookmarkCodec::parse(written, canon)) != written)
        std::abort();
    return 0;
}
