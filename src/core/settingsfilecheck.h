#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// Finds the values of a settings file (QSettings' native INI text) that QSettings
// must never decode. A value written as "@Variant(…)" or "@DateTime(…)" is
// rebuilt from a binary stream whose counts QSettings trusts: a list that
// claims a billion entries reserves memory for all of them before it reads
// one, so a line of forty bytes can cost gigabytes. QSettings decodes every
// value of a section as soon as one key of it is read, and all of them when it
// saves, so such a line has to leave the file before QSettings opens it.
//
// The lines are found as QSettings finds them (quotes, escapes, continued lines,
// comments, lists), so a value cannot slip past by being spelled another way.
// A stream value passes when it holds only the kinds a settings store writes
// (numbers, text, bytes, bit arrays and lists or maps of them, a few levels
// deep) and every count fits in the bytes that follow it.
namespace SettingsFileCheck {

// Lists and maps inside a stream value nest no deeper than this.
constexpr int MaxNesting = 8;

struct DamagedLine {
    // The bytes of the whole "key=value" line in the file.
    qsizetype start = 0;
    qsizetype length = 0;
    // The key as the file spells it, for messages.
    QByteArray key;
};

QList<DamagedLine> damagedLines(QByteArrayView data);

// `data` without those lines; the lines around them read as before.
QByteArray withoutLines(QByteArrayView data, const QList<DamagedLine> &lines);

} // namespace SettingsFileCheck
