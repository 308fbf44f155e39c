#pragma once

#include <QString>
#include <QStringList>

class TranslationManagerPlugin;

// Finds the translation manager's plugin: one linked into the program if there is
// one (tests), else the file installed with the program, else the one beside it in
// a build. Only the program's own folders are looked in.
class TranslationManagerPlugins
{
public:
    // The plugin, loaded for the rest of the run (the dialog's code lives in it);
    // null when none loads, with the reason in Bulgarian in `error`.
    static TranslationManagerPlugin *load(QString *error);
    // Test hook: the files tried instead of the program's folders; empty for those.
    static void setCandidatesForTest(const QStringList &files);
};
