#pragma once

#include <QString>

// The reader's side of the start-up benchmark, run by lumaris-bench in a process
// of its own ("lumaris-bench --startup-child APPDIR"): starts as the reader's
// program does on the translations of APPDIR and the stored settings, and ends
// once the first window's text has been painted. Needs a QApplication.
int runStartUpChild(const QString &appDir);
