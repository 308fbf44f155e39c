// A stand-in for a reader taking notes: adds notes to the store given as the
// argument, one transaction each, and prints each note's id once it is committed,
// until it is killed.
#include "study/studystore.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2)
        return 2;
    const CanonTables canon;
    StudyStore store(canon);
    if (!store.open(arguments.at(1)).isOpen())
        return 1;
    for (int round = 0;; ++round) {
        // Genesis 1:1, 1:2 … on through the canon: each note on a verse of its own.
        const VerseKey verse = store.keys().keyOfLine(round % CanonTables::LineCount);
        const NoteWrite written =
            store.addNote({verse, verse}, QStringLiteral("Бележка %1 ").arg(round) + QString(200, QChar(u'ж')));
        if (!written.saved)
            return 1;
        std::printf("%lld\n", static_cast<long long>(written.after.id));
        std::fflush(stdout);
    }
}
