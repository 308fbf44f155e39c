#include "common/fixturewriter.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

// Writes the one translation the accessibility walk reads: the fixture layout with
// Genesis 1:1 in the King James wording, so that the walk can find a real verse
// in the page through the text interface. Usage: lumaris-atspi-fixture FOLDER
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", qPrintable(arguments.value(0)));
        return 2;
    }
    const QString folder = arguments.at(1);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 2;
    }
    const CanonTables canon;
    FixtureShape shape;
    shape.name = QStringLiteral("KJV");
    shape.description = QStringLiteral("King James Version");
    const int genesisOne = FixtureWriter::lineOf(canon, 1, 1, 1, false);
    shape.text = [genesisOne, &canon](int line, int book, int chapter, int verse) {
        return line == genesisOne ? QByteArrayLiteral("In the beginning God created the heaven and the earth.")
                                  : FixtureWriter::defaultText(canon, book, chapter, verse);
    };
    if (!FixtureWriter::write(folder + QStringLiteral("/translation.1"), canon, shape)) {
        std::fprintf(stderr, "cannot write %s/translation.1\n", qPrintable(folder));
        return 2;
    }
    return 0;
}
