/*
 * Wraps a libsword manager so that the installed Bible modules can be listed, one chosen, its
 * configuration summed up and its verses laid onto the canon's verse lines as plain text. Both
 * constructors switch off every non-text option globally before anything is read. The module
 * pointer that select sets is what configValue, details and read dereference, so a successful
 * select must come first. Each verse goes through TextCleaner around libsword's plain rendering,
 * then CanonMapper gives its line; where the module's Psalms are numbered unlike the KJV table,
 * their references are first translated into KJV numbering.
 */
#include "swordlibrary.h"

#include "canonmapper.h"
#include "textcleaner.h"

#include <markupfiltmgr.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>
#include <versificationmgr.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace {

// Everything that is not verse text goes; the primary reading of variants stays.
// Vowel points and accents are left as the module sets them.
const char *const kOptionsOff[] = {
    "Strong's Numbers", "Morphological Tags",     "Footnotes",    "Cross-references",
    "Headings",         "Words of Christ in Red", "Lemmas",       "Morpheme Segmentation",
    "Glosses",          "Transliteration",        "Enumerations", "Hebrew Cantillation",
};

// A module's texts are Latin-1 unless its configuration says UTF-8.
QString fromModule(const sword::SWModule &module, const char *text)
{
    const char *encoding = module.getConfigEntry("Encoding");
    const bool utf8 = encoding && std::strcmp(encoding, "UTF-8") == 0;
    return utf8 ? QString::fromUtf8(text) : QString::fromLatin1(text);
}

// True when the versification numbers the Psalms differently from the canon, which
// follows the Protestant (KJV) Psalms: titles counted as verse 1, or LXX chapters.
// The Psalms of a versification; getBookNumberByOSISName counts from 1, getBook from 0.
const sword::VersificationMgr::Book *psalmsOf(const sword::VersificationMgr::System *system)
{
    // A number of 0 or less means the versification has no Psalms, and the result is then null.
    const int number = system ? system->getBookNumberByOSISName("Ps") : -1;
    return number > 0 ? system->getBook(number - 1) : nullptr;
}

const sword::VersificationMgr::System *systemNamed(const QString &name)
{
    const auto *versification = sword::VersificationMgr::getSystemVersificationMgr();
    const sword::VersificationMgr::System *system =
        name.isEmpty() ? nullptr : versification->getVersificationSystem(name.toLatin1().constData());
    // An empty or unknown name falls back to the KJV system, so callers can compare against it
    // without a separate null case.
    return system ? system : versification->getVersificationSystem("KJV");
}

bool psalmsDiffer(const sword::VersificationMgr::System *system, const sword::VersificationMgr::System *kjv)
{
    const sword::VersificationMgr::Book *own = psalmsOf(system);
    const sword::VersificationMgr::Book *reference = psalmsOf(kjv);
    if (!own || !reference)
        return false;
    // Only KJV's chapter range is walked, and the first chapter whose verse count differs settles
    // it; for example, a versification that counts a psalm title as verse 1 has one verse more in
    // that chapter.
    for (int chapter = 1; chapter <= reference->getChapterMax(); ++chapter) {
        if (own->getVerseMax(chapter) != reference->getVerseMax(chapter))
            return true;
    }
    return false;
}

} // namespace

// The plain-text markup filter makes renderText in read return text without markup, which
// TextCleaner::finish then tidies.
SwordLibrary::SwordLibrary()
    : manager(std::make_unique<sword::SWMgr>(new sword::MarkupFilterMgr(sword::FMT_PLAIN)))
{
    setTextOptions();
}

// The folder is made absolute and given a trailing slash before being handed over, encoded for the
// local file system.
SwordLibrary::SwordLibrary(const QString &moduleFolder)
    : manager(std::make_unique<sword::SWMgr>(
          QFile::encodeName(QDir(moduleFolder).absolutePath() + QLatin1Char('/')).constData(), true,
          new sword::MarkupFilterMgr(sword::FMT_PLAIN), false, false))
{
    setTextOptions();
}

// The options are global to the manager, so they apply to any module read later; both constructors
// call this before returning.
void SwordLibrary::setTextOptions()
{
    for (const char *option : kOptionsOff)
        manager->setGlobalOption(option, "Off");
    manager->setGlobalOption("Textual Variants", "Primary Reading");
}

SwordLibrary::~SwordLibrary() = default;

bool SwordLibrary::septuagintPsalms(const QString &versification)
{
    const auto *versificationMgr = sword::VersificationMgr::getSystemVersificationMgr();
    // A book with fewer than 10 chapters cannot hold the joined psalm and is treated as not
    // Septuagint.
    const sword::VersificationMgr::Book *own = psalmsOf(systemNamed(versification));
    const sword::VersificationMgr::Book *kjv = psalmsOf(versificationMgr->getVersificationSystem("KJV"));
    if (!own || !kjv || own->getChapterMax() < 10)
        return false;
    // The Septuagint joins the Hebrew Psalms 9 and 10 into its Psalm 9.
    return own->getVerseMax(9) >= kjv->getVerseMax(9) + kjv->getVerseMax(10);
}

QList<SwordLibrary::Entry> SwordLibrary::bibles() const
{
    QList<Entry> list;
    for (const auto &[name, installed] : manager->getModules()) {
        // Commentaries, dictionaries and other module types are left out by comparing the type
        // string.
        if (std::strcmp(installed->getType(), sword::SWMgr::MODTYPE_BIBLES) != 0)
            continue;
        list.append({QString::fromUtf8(name.c_str()), fromModule(*installed, installed->getDescription())});
    }
    // The sort ignores case, so "esv" sorts before "KJV".
    std::sort(list.begin(), list.end(),
              [](const Entry &a, const Entry &b) { return a.name.compare(b.name, Qt::CaseInsensitive) < 0; });
    return list;
}

bool SwordLibrary::select(const QString &name, QString *error)
{
    // Cleared first so that any failure below leaves nothing selected.
    module = nullptr;
    for (const auto &[moduleName, candidate] : manager->getModules()) {
        // Names match without regard to case, and the first match in the manager's order wins.
        if (QString::fromUtf8(moduleName.c_str()).compare(name, Qt::CaseInsensitive) == 0) {
            module = candidate;
            break;
        }
    }
    if (!module) {
        *error = QStringLiteral("no installed module \"%1\" (lumaris-import --list shows the Bibles)").arg(name);
        return false;
    }
    if (std::strcmp(module->getType(), sword::SWMgr::MODTYPE_BIBLES) != 0) {
        *error = QStringLiteral("module \"%1\" is not a Bible (its type is \"%2\")")
                     .arg(selectedName(), QString::fromUtf8(module->getType()));
        module = nullptr;
        return false;
    }
    const char *cipherKey = module->getConfigEntry("CipherKey");
    if (cipherKey && !*cipherKey) {
        *error = QStringLiteral("module \"%1\" is locked: its text needs an unlock key").arg(selectedName());
        module = nullptr;
        return false;
    }
    return true;
}

QString SwordLibrary::selectedName() const
{
    return module ? QString::fromUtf8(module->getName()) : QString();
}

// Requires a selected module. A missing key gives an empty string; a present value is decoded in
// the module's encoding and trimmed.
QString SwordLibrary::configValue(const char *key) const
{
    const char *value = module->getConfigEntry(key);
    if (!value)
        return {};
    return fromModule(*module, value).trimmed();
}

// The info text is built from HTML pieces joined by <br>: the About text is already HTML and every
// other value is escaped first.
ModuleDetails SwordLibrary::details() const
{
    ModuleDetails details;
    details.name = configValue("Abbreviation");
    if (details.name.isEmpty())
        details.name = selectedName();
    details.description = configValue("Description");

    QStringList info;
    const QString about = TextCleaner::aboutToHtml(configValue("About"));
    if (!about.isEmpty())
        info << about;
    const QString copyright = configValue("Copyright");
    if (!copyright.isEmpty())
        info << copyright.toHtmlEscaped();
    const QString licence = configValue("DistributionLicense");
    if (!licence.isEmpty() && licence.compare(copyright, Qt::CaseInsensitive) != 0)
        info << licence.toHtmlEscaped();
    QString source = QStringLiteral("SWORD module %1").arg(selectedName());
    const QString version = configValue("Version");
    if (!version.isEmpty())
        source += QStringLiteral(", version %1").arg(version);
    // The language, for the voice that reads the translation aloud; a code only.
    static const QRegularExpression languageCode(QStringLiteral("^[A-Za-z]{2,3}(?:[-_][A-Za-z0-9]{1,8})*$"));
    const QString language = configValue("Lang");
    // Only code-shaped values such as "en" or "zh-Hant" are kept; a name such as "English" does
    // not match.
    if (languageCode.match(language).hasMatch())
        source += QStringLiteral(", language: %1").arg(language);
    info << source.toHtmlEscaped();
    details.versification = configValue("Versification");
    // The versification name decides the numbering through the same Psalm 9 test that
    // septuagintPsalms applies.
    details.numbering = septuagintPsalms(details.versification) ? Numbering::Orthodox : Numbering::Protestant;
    details.info = info.join(QStringLiteral("<br>"));
    return details;
}

ModuleText SwordLibrary::read(const CanonTables &canon) const
{
    ModuleText text;
    // Lines are indexed from 0 to LineCount - 1, and any line never reached stays empty.
    text.verses = QStringList(CanonTables::LineCount, QString());
    const CanonMapper mapper(canon);

    const sword::VersificationMgr::System *kjv = systemNamed(QStringLiteral("KJV"));
    const sword::VersificationMgr::System *own = systemNamed(configValue("Versification"));
    // Translation is needed only when the module's system is not the KJV one and its Psalms verse
    // counts differ.
    const bool translatePsalms = own && kjv && own != kjv && psalmsDiffer(own, kjv);

    // A verse linked to the one before it shares its text: it is read once, at the
    // first verse of the group, and the others stay empty.
    module->setSkipConsecutiveLinks(true);
    // The loop runs from the first entry until libsword reports an error past the last one.
    for (module->setPosition(sword::TOP); !module->popError(); module->increment()) {
        const auto *key = dynamic_cast<const sword::VerseKey *>(module->getKey());
        // A key that is not a verse key ends the reading.
        if (!key)
            break;
        const sword::SWBuf &entry = module->getRawEntryBuf();
        const QByteArray raw(entry.c_str(), static_cast<qsizetype>(entry.length()));
        // Entries holding only white space are skipped before any rendering.
        if (raw.trimmed().isEmpty())
            continue;
        const QByteArray prepared = TextCleaner::prepareMarkup(raw);
        // The prepared bytes, not the raw entry, are rendered, so notes, word wrappers and
        // editorial headings are already gone.
        const sword::SWBuf rendered = module->renderText(prepared.constData(), static_cast<int>(prepared.size()));
        const QString verse = TextCleaner::finish(QString::fromUtf8(rendered.c_str(), rendered.length()));
        if (verse.isEmpty())
            continue;

        const char *book = key->getOSISBookName();
        // The untranslated book name is kept for counting unplaced verses, because translateVerse
        // may rewrite book.
        const QString moduleBook = QString::fromLatin1(book);
        int chapter = key->getChapter();
        int number = key->getVerse();
        if (translatePsalms && moduleBook == QLatin1String("Ps")) {
            int lastVerse = number;
            own->translateVerse(kjv, &book, &chapter, &number, &lastVerse);
            // For example, a Psalms title at 51:0 that translates to verse 0 is placed on verse 1
            // and joins that verse's text.
            number = std::max(number, 1); // a title (verse 0) opens verse 1
        }
        const int line = mapper.lineOf(QString::fromLatin1(book), chapter, number);
        if (line < 0) {
            ++text.unplacedTotal;
            // Counts are grouped by runs of the same book, so Ps, Ps, Tob, Ps gives (Ps, 2), (Tob,
            // 1), (Ps, 1).
            if (text.unplaced.isEmpty() || text.unplaced.constLast().first != moduleBook)
                text.unplaced.append({moduleBook, 0});
            ++text.unplaced.last().second;
            continue;
        }
        QString &slot = text.verses[line];
        // When two module verses land on one line, the second is appended after a space, and
        // versesWritten counts the line only once.
        if (slot.isEmpty()) {
            slot = verse;
            ++text.versesWritten;
        } else {
            slot += QLatin1Char(' ') + verse;
        }
    }
    return text;
}
