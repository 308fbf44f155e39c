#pragma once

#include "core/canontables.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

class CanonTables;

namespace sword {
class SWMgr;
class SWModule;
} // namespace sword

// The text of one module laid out on the canon, with what did not fit.
struct ModuleText {
    // One plain-text verse per canon verse line (37056); empty where the module lacks it.
    QStringList verses;
    int versesWritten = 0;
    // Verses of the module that have no place in the canon, counted per OSIS book
    // in the module's order.
    QList<QPair<QString, int>> unplaced;
    int unplacedTotal = 0;
};

// Header values taken from a module's configuration.
struct ModuleDetails {
    QString name;        // the abbreviation, else the module name
    QString description; // the module's description
    QString info;        // HTML: about text, copyright and licence, source module
    QString versification;
    // Orthodox when the Psalms are numbered as in the Septuagint.
    Numbering numbering = Numbering::Protestant;
};

// The installed SWORD modules, found the way every SWORD program finds them
// (SWORD_PATH, ~/.sword, /etc/sword.conf), rendered as plain text.
class SwordLibrary
{
public:
    struct Entry {
        QString name;
        QString description;
    };

    SwordLibrary();
    // Only the modules of one SWORD folder (its mods.d and modules), such as a
    // download that is not part of the user's library.
    explicit SwordLibrary(const QString &moduleFolder);
    ~SwordLibrary();
    SwordLibrary(const SwordLibrary &) = delete;
    SwordLibrary &operator=(const SwordLibrary &) = delete;

    // Installed Bible modules, sorted by name.
    QList<Entry> bibles() const;

    // Selects the module to read by name (case ignored). False with a message when
    // it is not installed, not a Bible or locked.
    bool select(const QString &name, QString *error);
    QString selectedName() const;
    ModuleDetails details() const;
    ModuleText read(const CanonTables &canon) const;

    // True when the SWORD versification numbers the Psalms as the Septuagint does
    // (Psalms 9 and 10 are one psalm): such texts are read in Orthodox numbering.
    // Decided from libsword's own table of the versification; an unknown name
    // counts as the KJV one.
    static bool septuagintPsalms(const QString &versification);

private:
    void setTextOptions();
    QString configValue(const char *key) const;

    std::unique_ptr<sword::SWMgr> manager;
    sword::SWModule *module = nullptr;
};
