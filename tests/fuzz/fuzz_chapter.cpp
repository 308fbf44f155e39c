// Chapter rendering from a damaged file. The first two bytes choose the book and
// chapter, the rest is the file; a second, intact translation is shown beside
// it, so a damaged file cannot pull its neighbour out of step.
#include "common/fixturewriter.h"
#include "core/chapterrenderer.h"

#include <QBitArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const CanonTables canon;
    static QTemporaryDir appDir;
    static const bool prepared = [] {
        // The scan names every refused file on stderr; here that is nearly every input.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        QDir(appDir.path()).mkpath(QStringLiteral("translations"));
        FixtureShape shape;
        shape.lineCount = canon.endLineOfBook(3); // Genesis to Leviticus: enough for the chapters chosen
        return FixtureWriter::write(appDir.filePath(QStringLiteral("translations/translation.2")), canon, shape);
    }();
    if (!prepared || size < 2)
        return 0;
    // Books 1..3 and 19 (Psalms in both numberings lie near), chapters 1..40.
    static const quint8 books[] = {1, 2, 3, CanonTables::PsalmsBook};
    const quint8 book = books[data[0] % 4];
    const quint8 chapter = quint8(1 + data[1] % 40);
    {
        QFile file(appDir.filePath(QStringLiteral("translations/translation.1")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data + 2), qint64(size - 2));
    }
    QList<TranslationEntry> translations = TranslationCatalogue::scanApplicationDir(appDir.path(), canon);
    ChapterRenderer renderer(canon, translations, appDir.path());
    QBitArray active(int(translations.size()), true);
    QString title;
    QString html;
    for (Numbering numbering : {Numbering::Protestant, Numbering::Orthodox})
        renderer.render(active, numbering, book, chapter, title, html);
    TranslationCatalogue::closeAll(translations);
    return 0;
}
