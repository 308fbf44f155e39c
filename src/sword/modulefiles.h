#pragma once

#include <QString>
#include <QStringList>

// The files of a SWORD Bible module, as its driver names them, and a check of
// their structure before libsword reads them: every index entry must point
// inside its data file, and every compressed block must unpack. A truncated
// file, random bytes, an HTML page or an endless stream cut at its cap fails
// here instead of turning into a translation with verses missing.
namespace ModuleFiles {

enum class Driver { Unknown, RawText, RawText4, ZText, ZText4 };

// From the module's ModDrv (case ignored, as libsword reads it).
Driver driverOf(const QString &modDrv);

// The files the driver reads for one testament, "ot" or "nt", the data file
// first. Empty for an unknown driver.
QStringList testamentFiles(Driver driver, const QString &testament);

struct Check {
    bool ok = false;
    int entries = 0; // index entries with text
    QString problem; // in English, for the log and the message's detail
};

// How a compressed module's blocks are packed (its CompressType). LZSS, and
// blocks under a cipher, cannot be checked and are not taken from a source.
enum class Compression { Zip, Bzip2, Xz, Unsupported };
Compression compressionOf(const QString &compressType);

// Checks the testament's files in `folder` (all of them present). The blocks of
// a compressed module are unpacked to check them; `compression` is ignored for
// the raw drivers.
Check check(const QString &folder, Driver driver, const QString &testament, Compression compression);

} // namespace ModuleFiles
