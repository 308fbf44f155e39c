/*
 * Produces the bytes of a translation file and helps choose its place. build() writes the header
 * line and then walks every canon line. It restarts the verse count whenever the book changes, or
 * the chapter changes in the numbering's chapter table, and it cuts over-long texts at a character
 * boundary. plainValue() and htmlValue() escape header values. nextFreePath() picks the lowest
 * unused file number, and lockFolder() waits for the folder's lock file in 100 ms tries.
 */
#include "translationwriter.h"

#include "core/canontables.h"

#include <QDir>
#include <QFileInfo>

namespace {

QByteArray shortenUtf8(const QByteArray &text, int limit)
{
    // Starts at the first byte to drop and steps back over UTF-8 continuation bytes (10xxxxxx), so
    // the cut lands before a lead byte. For example, if bytes 15998 to 16001 hold one four-byte
    // character, cut moves from 16000 to 15998. Callers pass text longer than limit, so at(limit)
    // is in range.
    int cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text.at(cut)) & 0xC0) == 0x80)
        --cut; // never split a character
    return text.left(cut);
}

} // namespace

QByteArray TranslationWriter::build(const CanonTables &canon, const Header &header, const QStringList &verses,
                                    QStringList *shortened)
{
    QByteArray out;
    out.reserve(6 * 1024 * 1024);
    const QString headerLine =
        QStringLiteral("version=%1^numbering=%2^name=%3^description=%4^info=%5\n")
            .arg(QString::number(TranslationCatalogue::SupportedVersion), QString::number(int(header.numbering)),
                 plainValue(header.name), plainValue(header.description), htmlValue(header.info));
    out += headerLine.toUtf8();

    const quint8 *chapters = canon.chapterTable(header.numbering);
    int verse = 0;
    for (int line = 0; line < CanonTables::LineCount; ++line) {
        // Verse restarts at 1 on the first line and whenever book or chapter differs from the line
        // before, so a chapter's lines are numbered 1, 2, 3 and so on.
        const bool newChapter =
            line == 0 || canon.lineBook[line] != canon.lineBook[line - 1] || chapters[line] != chapters[line - 1];
        verse = newChapter ? 1 : verse + 1;
        out += QByteArray::number(verse);
        out += '.';
        const QString &text = verses.at(line);
        // A missing text leaves just "V." with no space.
        if (!text.isEmpty()) {
            QByteArray bytes = text.toUtf8();
            if (bytes.size() > MaxTextBytes) {
                bytes = shortenUtf8(bytes, MaxTextBytes);
                if (shortened) {
                    *shortened << QStringLiteral("%1 %2:%3")
                                      .arg(canon.bookShortNames[canon.lineBook[line] - 1])
                                      .arg(chapters[line])
                                      .arg(verse);
                }
            }
            out += ' ';
            out += bytes;
        }
        out += '\n';
    }
    return out;
}

QString TranslationWriter::plainValue(const QString &value)
{
    QString text = value.simplified();
    // simplified() has already turned line breaks into single spaces; the separators become
    // look-alikes so the value reads the same.
    text.replace(QLatin1Char('='), QChar(0xFF1D)); // fullwidth equals sign
    text.replace(QLatin1Char('^'), QChar(0xFF3E)); // fullwidth circumflex
    return text;
}

QString TranslationWriter::htmlValue(const QString &value)
{
    QString text = value.simplified();
    text.replace(QLatin1Char('='), QLatin1String("&#61;"));
    text.replace(QLatin1Char('^'), QLatin1String("&#94;"));
    return text;
}

QString TranslationWriter::nextFreePath(const QString &dir, const QStringList &otherFolders)
{
    const auto taken = [](const QString &folder, int number) {
        // A dangling link counts as taken: writing through it would put the file elsewhere.
        const QFileInfo info(QDir(folder).filePath(QStringLiteral("translation.%1").arg(number)));
        return info.exists() || info.isSymLink();
    };
    // A number is free only when neither `dir` nor any other folder has it, so the first free
    // number found is the lowest.
    for (int number = 1; number <= MaxFileNumber; ++number) {
        bool free = !taken(dir, number);
        for (int i = 0; free && i < otherFolders.size(); ++i)
            free = !taken(otherFolders.at(i), number);
        if (free)
            return QDir(dir).filePath(QStringLiteral("translation.%1").arg(number));
    }
    return {};
}

std::unique_ptr<QLockFile> TranslationWriter::lockFolder(const QString &dir, const std::function<bool()> &cancelled)
{
    auto lock = std::make_unique<QLockFile>(QDir(dir).filePath(QStringLiteral(".lumaris-write.lock")));
    // A writer that is alive keeps the lock however long it writes; one that
    // died is seen by its process number.
    lock->setStaleLockTime(0);
    // Each tryLock waits up to 100 ms, so the loop gives about LockWaitMilliseconds in all and
    // checks for cancel between tries.
    for (int waited = 0; waited < LockWaitMilliseconds; waited += 100) {
        if (cancelled && cancelled())
            return nullptr;
        if (lock->tryLock(100))
            return lock;
        // A folder that cannot be written to is not a folder another program holds.
        if (lock->error() != QLockFile::LockFailedError)
            return nullptr;
    }
    // The wait ran out while another writer still held the lock.
    return nullptr;
}
