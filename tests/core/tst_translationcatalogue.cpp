#include "common/fixturewriter.h"
#include "common/testmain.h"
#include "core/translationcatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

class TestTranslationCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void scan_keepsFileOrderAcrossGaps();
    void header_data();
    void header();
    void bookStarts_pointAtFirstVerseOfEachBook();
    void shortFiles_data();
    void shortFiles();
    void overlongLine_countsAsOneLine();
    void crlfLines_keepTheirBreaks();
    void missingDirectory_givesEmptyCatalogue();

private:
    QString writeFile(int number, const FixtureSpec &spec);
    QByteArray readLineAt(const TranslationEntry &entry, int book, int lineInBook);

    CanonTables canon;
    QScopedPointer<QTemporaryDir> dir;
};

void TestTranslationCatalogue::init()
{
    dir.reset(new QTemporaryDir);
    QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("translations")));
}

QString TestTranslationCatalogue::writeFile(int number, const FixtureSpec &spec)
{
    const QString path = QStringLiteral("%1/translations/translation.%2").arg(dir->path()).arg(number);
    if (!FixtureWriter::write(path, canon, spec))
        qFatal("cannot write fixture");
    return path;
}

QByteArray TestTranslationCatalogue::readLineAt(const TranslationEntry &entry, int book, int lineInBook)
{
    entry.file->seek(entry.bookStart[book - 1]);
    char buffer[TranslationCatalogue::LineBufferSize];
    qint64 length = -1;
    for (int i = 0; i <= lineInBook; ++i)
        length = TranslationCatalogue::readVerseLine(*entry.file, buffer);
    return length < 0 ? QByteArray() : QByteArray(buffer, length);
}

void TestTranslationCatalogue::scan_keepsFileOrderAcrossGaps()
{
    FixtureSpec spec;
    spec.lineCount = 40;
    for (int number : {99, 3, 1}) {
        spec.name = QStringLiteral("N%1").arg(number);
        writeFile(number, spec);
    }
    QList<TranslationEntry> entries = TranslationCatalogue::scanApplicationDir(dir->path(), canon);
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.at(0).name, QStringLiteral("N1"));
    QCOMPARE(entries.at(1).name, QStringLiteral("N3"));
    QCOMPARE(entries.at(2).name, QStringLiteral("N99"));
    QCOMPARE(entries.at(2).path, dir->path() + QStringLiteral("/translations/translation.99"));
    QVERIFY(entries.at(0).file->isOpen());
    TranslationCatalogue::closeAll(entries);
    QVERIFY(entries.isEmpty());
}

void TestTranslationCatalogue::header_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("orthodox");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("info");
    QTest::newRow("plain") << "v=1^n=1^name=Име^d=Опис^i=Инфо" << true << false << "Име"
                           << "Опис"
                           << "Инфо\n";
    QTest::newRow("four fields") << "v=1^n=1^name=A^d=B" << false << false << ""
                                 << ""
                                 << "";
    QTest::newRow("six fields") << "v=1^n=1^name=A^d=B^i=C^x=D" << false << false << ""
                                << ""
                                << "";
    QTest::newRow("version 2") << "v=2^n=1^name=A^d=B^i=C" << false << false << ""
                               << ""
                               << "";
    QTest::newRow("version text") << "v=one^n=1^name=A^d=B^i=C" << false << false << ""
                                  << ""
                                  << "";
    QTest::newRow("numbering 2") << "v=1^n=2^name=A^d=B^i=C" << true << true << "A"
                                 << "B"
                                 << "C\n";
    QTest::newRow("numbering 0") << "v=1^n=0^name=A^d=B^i=C" << true << true << "A"
                                 << "B"
                                 << "C\n";
    QTest::newRow("numbering text") << "v=1^n=prot^name=A^d=B^i=C" << true << true << "A"
                                    << "B"
                                    << "C\n";
    QTest::newRow("empty keys") << "=1^=1^=A^=B^=C" << true << false << "A"
                                << "B"
                                << "C\n";
    QTest::newRow("second equals sign cuts") << "v=1^n=1^name=A=x^d=B^i=C=y" << true << false << "A"
                                             << "B"
                                             << "C";
    QTest::newRow("field without equals sign is empty") << "v=1^n=1^name^d=B^i=C" << true << false << ""
                                                        << "B"
                                                        << "C\n";
}

void TestTranslationCatalogue::header()
{
    QFETCH(QString, header);
    FixtureSpec spec;
    spec.header = header;
    spec.lineCount = 3;
    writeFile(1, spec);
    QList<TranslationEntry> entries = TranslationCatalogue::scanApplicationDir(dir->path(), canon);
    QFETCH(bool, accepted);
    QCOMPARE(entries.size(), accepted ? 1 : 0);
    if (accepted) {
        const TranslationEntry &entry = entries.first();
        QFETCH(bool, orthodox);
        QCOMPARE(entry.orthodox, orthodox);
        QCOMPARE(entry.lineChapter, canon.chapterTable(orthodox));
        QTEST(entry.name, "name");
        QTEST(entry.description, "description");
        QTEST(entry.info, "info");
    }
    TranslationCatalogue::closeAll(entries);
}

void TestTranslationCatalogue::bookStarts_pointAtFirstVerseOfEachBook()
{
    const QString path = writeFile(1, FixtureSpec());
    TranslationEntry entry;
    QVERIFY(TranslationCatalogue::openTranslation(path, canon, entry));
    const QByteArray header = FixtureWriter::build(canon, FixtureSpec()).left(100).split('\n').first() + '\n';
    QCOMPARE(entry.bookStart[0], qint64(header.size()));
    QCOMPARE(readLineAt(entry, 2, 0), QByteArray("1. Изход 1:1\n"));
    QCOMPARE(readLineAt(entry, 51, 0), QByteArray("1. Матей 1:1\n"));
    QCOMPARE(readLineAt(entry, 77, 403), QByteArray("21. Откровение 22:21\n"));
}

void TestTranslationCatalogue::shortFiles_data()
{
    QTest::addColumn<int>("lineCount");
    QTest::newRow("header only") << 0;
    QTest::newRow("cut inside Exodus") << 1600;
}

void TestTranslationCatalogue::shortFiles()
{
    QFETCH(int, lineCount);
    FixtureSpec spec;
    spec.lineCount = lineCount;
    const QString path = writeFile(1, spec);
    TranslationEntry entry;
    QVERIFY(TranslationCatalogue::openTranslation(path, canon, entry));
    const qint64 length = QFileInfo(path).size();
    QCOMPARE(entry.bookStart[76], length);
    QCOMPARE(entry.bookStart[2], length);
    if (lineCount > 1533) {
        QVERIFY(entry.bookStart[1] < length);
        QCOMPARE(readLineAt(entry, 2, 0), QByteArray("1. Изход 1:1\n"));
    }
    QCOMPARE(readLineAt(entry, 3, 0), QByteArray());
}

void TestTranslationCatalogue::overlongLine_countsAsOneLine()
{
    FixtureSpec spec;
    spec.text = [this](int line, int book, int chapter, int verse) {
        QByteArray text = FixtureWriter::defaultText(canon, book, chapter, verse);
        if (line == 5)
            text += QByteArray(40000, 'x');
        return text;
    };
    const QString path = writeFile(1, spec);
    TranslationEntry entry;
    QVERIFY(TranslationCatalogue::openTranslation(path, canon, entry));
    const QByteArray longLine = readLineAt(entry, 1, 5);
    QCOMPARE(longLine.size(), TranslationCatalogue::LineBufferSize - 1);
    QVERIFY(longLine.startsWith("6. Битие 1:6"));
    QCOMPARE(readLineAt(entry, 1, 6), QByteArray("7. Битие 1:7\n"));
    QCOMPARE(readLineAt(entry, 2, 0), QByteArray("1. Изход 1:1\n"));
    QCOMPARE(readLineAt(entry, 77, 403), QByteArray("21. Откровение 22:21\n"));
}

void TestTranslationCatalogue::crlfLines_keepTheirBreaks()
{
    FixtureSpec spec;
    spec.lineEnd = "\r\n";
    const QString path = writeFile(1, spec);
    TranslationEntry entry;
    QVERIFY(TranslationCatalogue::openTranslation(path, canon, entry));
    QCOMPARE(entry.info, QStringLiteral("Информация\r\n"));
    QCOMPARE(readLineAt(entry, 2, 0), QByteArray("1. Изход 1:1\r\n"));
}

void TestTranslationCatalogue::missingDirectory_givesEmptyCatalogue()
{
    QVERIFY(TranslationCatalogue::scanApplicationDir(dir->path() + QStringLiteral("/nowhere"), canon).isEmpty());
    QVERIFY(TranslationCatalogue::scanDirectory(dir->path() + QStringLiteral("/translations"), canon).isEmpty());
}

LUMARIS_TEST_MAIN(QCoreApplication, TestTranslationCatalogue)
#include "tst_translationcatalogue.moc"
