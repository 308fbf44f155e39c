#pragma once

#include "core/canontables.h"

#include <QString>
#include <QStringList>

class MainWindow;
class QFont;

// The full-size translation files the benchmarks run on, and folders laid out as
// the reader expects them ("<appDir>/translations/translation.N") that hold the
// first few of those files.
//
// The data folder is the --data argument, else $LUMARIS_BENCH_DATA, else the
// "translations" folder beside the executable; bench/prepare-data.sh fills it.
class BenchData
{
public:
    // Files the widest benchmark needs: the scan of ten.
    static constexpr int RequiredFiles = 10;
    // A whole Bible is some megabytes; anything much smaller is a test fixture.
    static constexpr qint64 MinimumFileSize = 1 << 20;

    // Finds and checks the data folder; on failure `error` says what is missing
    // and how to make it.
    static bool locate(const QString &argument, QString &error);
    static const QString &folder();
    // Full paths of translation.1 .. translation.RequiredFiles.
    static const QStringList &files();
    // An application folder whose "translations" holds links to the first `count`
    // files as translation.1 .. translation.count; made once per count.
    static QString appDirWith(int count);
    // Sets the (isolated) settings store to show translations 1 .. count, as a
    // reader that had them all shown leaves it.
    static void showFirstTranslations(int count);
    // A reader window on translations 1 .. count, all of them shown side by side,
    // shown and painted once, as the program opens its first window. The last shown
    // window deletes its model, as in the reader.
    static MainWindow *openWindow(int count);
    // The floor of a page: `text` set into a bare QTextDocument of the view's width
    // and font and laid out, with no highlighter and no view.
    static void layOutBare(const QString &text, Qt::TextFormat format, qreal width, const QFont &font);
    static const CanonTables &canon();
};
