/*
 * Checks commitWhole() on a QSaveFile in a temporary folder, with and without a limit on file
 * size. Each row first writes an old file, then saves over it, and at the end reads the folder
 * back: the file must hold either the new bytes or the old ones, with nothing left beside it.
 */
#include "core/values/savefilecommit.h"

#include "testmain.h"
#include "writeobstacles.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

// A save file replaces the old file with every byte written, or not at all.
class TstSaveFileCommit : public QObject
{
    Q_OBJECT
private slots:
    void wholeOrNothing_data();
    void wholeOrNothing();
};

void TstSaveFileCommit::wholeOrNothing_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<bool>("committed");
    QTest::newRow("room") << 4000 << false << true;
    QTest::newRow("a full disk met at the flush") << 4000 << true << false;
    // With no bytes to write the limit is not met, so the commit succeeds and leaves an empty file
    // in place of the old contents.
    QTest::newRow("nothing to write, a full disk") << 0 << true << true;
}

void TstSaveFileCommit::wholeOrNothing()
{
    QFETCH(int, bytes);
    QFETCH(bool, fullDisk);
    QFETCH(bool, committed);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("file"));
    const QByteArray old = QByteArrayLiteral("old contents\n");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), old.size());
    }
    const QByteArray written(bytes, 'x');
    {
        // Declared before the QSaveFile, the limit is still in force when that object is
        // destroyed. It ends with this block, before the result is read.
        std::optional<FileSizeLimit> limit;
        if (fullDisk)
            limit.emplace(1000);
        QSaveFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The bytes fit in the file's buffer: the disk is met at the flush.
        QCOMPARE(file.write(written), qint64(written.size()));
        QCOMPARE(commitWhole(file), committed);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), committed ? written : old);
    // QSaveFile writes to a temporary file in the same folder. Listing hidden files too makes a
    // leftover show up under any name.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("file")});
}

QUORVELLE_TEST_MAIN(TstSaveFileCommit)
#include "tst_savefilecommit.moc"
