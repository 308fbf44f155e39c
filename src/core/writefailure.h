#pragma once

#include <QString>

// Why a file could not be written, in the words the reader shows: the common
// causes (a full disk, no permission, a read-only file system, a missing folder,
// a place that is no file to write) in Bulgarian, anything else in the
// system's own words.
namespace WriteFailure {

// `systemText` is what the failed call reported (QFileDevice::errorString());
// `errorNumber` the system's error number right after it. The number is used only
// when the text is the system's wording of that very number, so a number left
// over from an earlier call, or a text Qt words itself, keeps the text.
QString reason(int errorNumber, const QString &systemText);

// reason() with errno as it is now: call it straight after the call that failed.
QString reasonNow(const QString &systemText);

} // namespace WriteFailure
