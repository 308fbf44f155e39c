/*
 * Builds gzip tar archives with a Python helper and checks that SafeUntar::unpack either writes
 * exactly the expected files under a target folder or refuses the whole archive. Each data row
 * gives the archive's entries, an optional byte cut and the relative paths expected afterwards. An
 * empty list means refusal, which must come with an error message and leave no files at all. The
 * file walk covers the whole temporary folder, so anything written beside or above the target
 * shows up as a "../" path and fails the comparison.
 */
#include "common/testmain.h"
#include "sword/safeuntar.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

// Archives made with Python's tarfile, as a hostile or broken source could serve
// them, unpacked by the module list's safe untar.
class TestSafeUntar : public QObject
{
    Q_OBJECT

private slots:
    void unpack_data();
    void unpack();

private:
    // Writes a tar.gz of the entries "type:name[:target]" (type f file, d folder,
    // l symlink, h hard link) to `path`; `cut` keeps only that many bytes.
    static bool makeArchive(const QString &path, const QStringList &entries, int cut);
};

bool TestSafeUntar::makeArchive(const QString &path, const QStringList &entries, int cut)
{
    // The script reads the output path from sys.argv[1], the cut from sys.argv[2] and the entries
    // from sys.argv[3:], because with -c Python puts "-c" in sys.argv[0]. Every regular file holds
    // the same small conf text. A cut of 0 or less writes the whole archive; a cut of 60 keeps
    // only the first 60 bytes, which leaves a gzip stream that ends early.
    const QString script = QStringLiteral(R"(
import io, sys, tarfile
out = io.BytesIO()
with tarfile.open(fileobj=out, mode='w:gz') as tar:
    for shape in sys.argv[3:]:
        kind, name, *target = shape.split(':')
        info = tarfile.TarInfo(name)
        data = b''
        if kind == 'f':
            data = b'[Module]\nLang=bg\n'
        elif kind == 'd':
            info.type = tarfile.DIRTYPE
        elif kind == 'l':
            info.type, info.linkname = tarfile.SYMTYPE, target[0]
        elif kind == 'h':
            info.type, info.linkname = tarfile.LNKTYPE, target[0]
        info.size = len(data)
        tar.addfile(info, io.BytesIO(data))
data = out.getvalue()
cut = int(sys.argv[2])
open(sys.argv[1], 'wb').write(data[:cut] if cut > 0 else data)
)");
    QProcess python;
    python.start(QStringLiteral("python3"),
                 QStringList{QStringLiteral("-c"), script, path, QString::number(cut)} + entries);
    // True only when python3 started, ended within 30 seconds and exited with 0. A missing
    // interpreter makes the row fail at the QVERIFY rather than go on without an archive.
    return python.waitForFinished(30000) && python.exitCode() == 0;
}

void TestSafeUntar::unpack_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("cut");
    QTest::addColumn<QStringList>("written"); // empty: refused

    const QStringList conf{QStringLiteral("mods.d/kjv.conf")};
    QTest::newRow("plain") << QStringList{QStringLiteral("d:mods.d"), QStringLiteral("f:mods.d/kjv.conf")} << 0 << conf;
    // A leading "./" is accepted, and "./mods.d/kjv.conf" lands at the same path as in the plain
    // row.
    QTest::newRow("dot prefix") << QStringList{QStringLiteral("d:./"), QStringLiteral("f:./mods.d/kjv.conf")} << 0
                                << conf;
    // One good entry does not save an archive that also has a climbing entry: the expected list is
    // empty, so kjv.conf must not be written either.
    QTest::newRow("parent") << QStringList{QStringLiteral("f:mods.d/kjv.conf"), QStringLiteral("f:mods.d/../../evil")}
                            << 0 << QStringList();
    QTest::newRow("absolute") << QStringList{QStringLiteral("f:/tmp/mods.d/evil.conf")} << 0 << QStringList();
    // The third argument of unpack names the only top folder allowed, so an entry under "modules"
    // is refused.
    QTest::newRow("other folder") << QStringList{QStringLiteral("f:modules/evil.conf")} << 0 << QStringList();
    QTest::newRow("symlink") << QStringList{QStringLiteral("f:mods.d/kjv.conf"), QStringLiteral("l:mods.d/up:/etc")}
                             << 0 << QStringList();
    QTest::newRow("hard link") << QStringList{QStringLiteral("h:mods.d/passwd:/etc/passwd")} << 0 << QStringList();
    QTest::newRow("cut short") << QStringList{QStringLiteral("f:mods.d/kjv.conf")} << 60 << QStringList();
}

void TestSafeUntar::unpack()
{
    QFETCH(QStringList, entries);
    QFETCH(int, cut);
    QFETCH(QStringList, written);
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("mods.d.tar.gz"));
    QVERIFY(makeArchive(archive, entries, cut));
    const QString target = dir.filePath(QStringLiteral("source"));
    QVERIFY(QDir().mkpath(target));
    QString error;
    QCOMPARE(SafeUntar::unpack(archive, target, QStringLiteral("mods.d"), &error), !written.isEmpty());
    QCOMPARE(error.isEmpty(), !written.isEmpty());

    // Nothing at all is written from a refused archive, and nothing outside the target ever.
    QStringList files;
    QDirIterator it(dir.path(), QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Paths are made relative to the target: "mods.d/kjv.conf" for an unpacked file, and
        // "../mods.d.tar.gz" for the archive, which sits beside the target and is left out.
        const QString path = QDir(target).relativeFilePath(it.next());
        if (path != QLatin1String("../mods.d.tar.gz"))
            files << path;
    }
    QCOMPARE(files, written);
}

LUMARIS_TEST_MAIN(QCoreApplication, TestSafeUntar)
#include "tst_safeuntar.moc"
