#pragma once

#include <QByteArray>
#include <QString>

// Writes a file's new content so that a failure never leaves it half written.
//
// A regular file is replaced only once the new content is complete, so a failed
// save leaves the old file as it was. A writable file in a folder where no new file
// can be made is written in place, and put back as it was when that write fails. A
// symbolic link is followed and its file replaced, so the link stays. A FIFO or a
// device is written to, never replaced, and never waited on for good: a FIFO
// nobody reads within a few seconds, or a reader that stops taking bytes for as
// long, ends the write.
namespace SafeSave {

enum class Mode {
    Text,   // line ends as the platform writes text
    Binary, // the bytes exactly as given
};

// The reason of a failure in the words the reader shows (WriteFailure), else a
// null string.
QString save(const QString &fileName, const QByteArray &bytes, Mode mode);

} // namespace SafeSave
