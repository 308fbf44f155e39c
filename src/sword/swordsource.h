#pragma once

#include <QList>
#include <QString>

// A remote repository of SWORD modules, as the user names it: a name and a URL
// such as "https://crosswire.org/ftpmirror/pub/sword/raw". The URL is http://,
// https:// or ftp:// followed by a host and a path; SWORD's InstallMgr.conf keeps
// it as "Name|host|/path" under a type key.
struct SwordSource {
    QString name;
    QString url;

    // The kind as InstallMgr.conf names it ("HTTP", "HTTPS", "FTP"), the host
    // (with a port, if any) and the folder. Valid only when check() passes.
    QString type() const;
    QString host() const;
    QString directory() const;

    // True for https://: the peer is verified and nobody on the way can change
    // what it sends. http:// and ftp:// are in the clear.
    bool isSecure() const;

    // Empty when name and URL can be used, else a message in Bulgarian.
    QString check() const;

    // From the parts InstallMgr.conf keeps.
    static SwordSource fromParts(const QString &name, const QString &type, const QString &host,
                                 const QString &directory);

    // The preset public CrossWire repository.
    static SwordSource crossWire();

    bool operator==(const SwordSource &other) const { return name == other.name && url == other.url; }
};
