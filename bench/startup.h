#pragma once

#include <QString>

// The reader's side of the start-up benchmark, run by lumaris-bench in a process
// of its own ("lumaris-bench --startup-child APPDIR COUNT"): starts as the
// reader's program does (its application object and run()) on the translations of
// APPDIR and the stored settings, and ends once the first window's text has been
// painted: with status 0, or 3 when the catalogue does not hold COUNT translations.
// `program` is the path the process was started as.
int runStartUpChild(char *program, const QString &appDir, int count);
