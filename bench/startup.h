#pragma once

#include <QString>

// The reader's side of the start-up benchmark, run by lumaris-bench in a process
// of its own ("lumaris-bench --startup-child APPDIR COUNT"): starts as the
// reader's program does on the translations of APPDIR and the stored settings,
// and ends with status 0 once the first window's text has been painted; with
// status 3 at once when the catalogue does not hold COUNT translations. Needs a
// QApplication.
int runStartUpChild(const QString &appDir, int count);
