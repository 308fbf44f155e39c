#pragma once

#include <QIcon>

// An icon of the reader's resources, drawn from its picture and the one at twice
// its size beside it ("name@2x.png"). At a scale between the two (125 %, 150 %)
// the larger picture is scaled down smoothly: given the file alone, Qt 6.4
// enlarges the smaller one there, and the icon looks blurred.
QIcon readerIcon(const QString &path);
