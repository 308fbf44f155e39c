#include "translationcatalogue.h"

#include "translationfolders.h"

#include <QFile>
#include <QFileInfo>

QString TranslationCatalogue::headerValue(const QString &field)
{
    const QStringList pieces = field.split(QLatin1Char('='), Qt::KeepEmptyParts);
    return pieces.size() > 1 ? pieces.at(1) : QString();
}

qint64 TranslationCatalogue::readVerseLine(QIODevice &file, char *buffer)
{
    const qint64 length = file.readLine(buffer, LineBufferSize);
    if (length <= 0)
        return -1;
    if (length == LineBufferSize - 1 && buffer[length - 1] != '\n') {
        // Over-long line: drop the rest of it so it still counts as a single line.
        char scratch[1024];
        qint64 piece = 0;
        do {
            piece = file.readLine(scratch, sizeof scratch);
        } while (piece == qint64(sizeof scratch) - 1 && scratch[piece - 1] != '\n');
    }
    return length;
}

bool TranslationCatalogue::openTranslation(const QString &path, const CanonTables &canon, TranslationEntry &entry)
{
    if (!QFileInfo::exists(path))
        return false;
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return false;

    char buffer[LineBufferSize];
    const qint64 headerLength = readVerseLine(*file, buffer);
    if (headerLength < 0)
        return false;
    const QString header = QString::fromUtf8(buffer, headerLength);
    const QStringList fields = header.split(QLatin1Char('^'), Qt::KeepEmptyParts);
    if (fields.size() != 5)
        return false;
    if (headerValue(fields.at(0)).toUShort(nullptr, 10) != SupportedVersion)
        return false;

    entry = TranslationEntry();
    entry.path = path;
    entry.orthodox = headerValue(fields.at(1)).toUShort(nullptr, 10) != quint16(Numbering::Protestant);
    entry.lineChapter = canon.chapterTable(entry.orthodox);
    entry.name = headerValue(fields.at(2));
    entry.description = headerValue(fields.at(3));
    entry.info = headerValue(fields.at(4));

    // One pass over the file, noting where each book begins. Reads past the end of
    // a short file fail without moving, so later books start at the file length.
    int k = 0;
    for (int line = 0; line < CanonTables::LineCount; ++line) {
        if (canon.lineBook[line] != k) {
            entry.bookStart[k] = file->pos();
            ++k;
        }
        if (readVerseLine(*file, buffer) < 0) {
            const qint64 end = file->pos();
            while (k < CanonTables::BookCount)
                entry.bookStart[k++] = end;
            break;
        }
    }
    entry.file = std::move(file);
    return true;
}

QList<TranslationEntry> TranslationCatalogue::scan(const QString &pattern, const QString &dir, const CanonTables &canon)
{
    QList<TranslationEntry> translations;
    for (int n = 1; n <= MaxFiles; ++n) {
        TranslationEntry entry;
        // One substitution for both placeholders, so a "%2" in the folder name stays as it is.
        if (openTranslation(pattern.arg(dir, QString::number(n)), canon, entry))
            translations.append(entry);
    }
    return translations;
}

QList<TranslationEntry> TranslationCatalogue::scanDirectory(const QString &dir, const CanonTables &canon)
{
    return scan(QStringLiteral("%1/translation.%2"), dir, canon);
}

QList<TranslationEntry> TranslationCatalogue::scanApplicationDir(const QString &appDir, const CanonTables &canon)
{
    return scanPaths(TranslationFolders::filePaths(TranslationFolders::folders(appDir), MaxFiles), canon);
}

QList<TranslationEntry> TranslationCatalogue::scanPaths(const QStringList &paths, const CanonTables &canon)
{
    QList<TranslationEntry> translations;
    for (const QString &path : paths) {
        TranslationEntry entry;
        if (!path.isEmpty() && openTranslation(path, canon, entry))
            translations.append(entry);
    }
    return translations;
}

void TranslationCatalogue::closeAll(QList<TranslationEntry> &translations)
{
    for (TranslationEntry &entry : translations) {
        if (entry.file)
            entry.file->close();
        entry.file.reset();
    }
    translations.clear();
}
