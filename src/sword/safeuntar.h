#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Unpacks a gzip-compressed tar archive from a remote source, such as a
// repository's module list, without trusting it: every entry is checked before
// anything is written. Refused: absolute paths, "..", any path outside the
// allowed top folder, links, devices and other special entries, and archives that
// unpack to more than a bound. Pax headers are skipped (the checked path of the
// entry itself is used).
namespace SafeUntar {

struct Entry {
    QString path; // relative, "/"-separated, checked
    bool directory = false;
    QByteArray data;
};

constexpr qint64 MaxUnpackedBytes = qint64(64) << 20;

// The entries of the archive when every one is acceptable and under `topFolder`
// ("mods.d"); else false with the reason (in English, for the log) in `error`.
bool read(const QByteArray &gzipData, const QString &topFolder, QList<Entry> &entries, QString *error = nullptr);

// read(), then writes the entries under `folder`; nothing is written when the
// archive is refused. A path that is a link on disk is refused too.
bool unpack(const QString &archivePath, const QString &folder, const QString &topFolder, QString *error = nullptr);
// The same for an archive already in memory.
bool unpackData(const QByteArray &gzipData, const QString &folder, const QString &topFolder, QString *error = nullptr);

} // namespace SafeUntar
