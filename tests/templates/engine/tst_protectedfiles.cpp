/*
 * Every test builds a small tree in a temporary folder of its own, registers files and folders
 * with a ProtectedFiles object and asks it about one target path. In targets() the tree is changed
 * between registering and asking, so the answers have to come from the disk as it is then. The
 * same questions go to a second object filled from the first through add(), which shows that
 * nothing registered is lost on the way. isSameFile() is static and is checked apart from any
 * registered file.
 */
#include "templates/engine/protectedfiles.h"

#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// Which targets a run's inputs keep from being written: an input however its
// path is reached, as it is at the time of the check, and any file in the
// running template set's folder or below it, but for the project's folders
// when the set lies in or above the project's folder.
class TestProtectedFiles : public QObject
{
    Q_OBJECT

private slots:
    void targets_data();
    void targets();
    void setAndProjectFolders_data();
    void setAndProjectFolders();
    void sameFile();

private:
    // True only when the file opens and takes all the bytes. WriteOnly empties an existing file,
    // and the file is closed on return, so the caller finds the bytes on disk.
    static bool writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
};

void TestProtectedFiles::targets_data()
{
    // What the row does before the check, in a folder of "models/input.ua"
    // (an input), "set/" (the template set's folder) and "out/".
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("target");
    // The expected answers of contains() and inFolder(). They are independent questions, and no
    // target here is both an input and in the set's folder.
    QTest::addColumn<bool>("input");
    QTest::addColumn<bool>("inSetFolder");

    QTest::newRow("the input") << "" << "models/input.ua" << true << false;
    QTest::newRow("another spelling of it") << "" << "out/../models/./input.ua" << true << false;
    QTest::newRow("a symbolic link to it") << "symlink" << "out/link.ua" << true << false;
    QTest::newRow("a hard link to it") << "hardlink" << "out/hard.ua" << true << false;
    // Here the link is a folder above the file: out/models leads to models, while input.ua itself
    // is an ordinary file.
    QTest::newRow("it, through a linked folder") << "folderlink" << "out/models/input.ua" << true << false;
    // The path now holds a new file with another inode, so an inode noted when the input was added
    // would not find it.
    QTest::newRow("it, rewritten at its path") << "rewrite" << "models/input.ua" << true << false;
    // The file system may give an output the number an input gave up.
    QTest::newRow("its old inode, the input renamed away") << "rename" << "out/moved.ua" << false << false;
    // The first input lives on as out/old.ua while a new file stands at models/input.ua. Only the
    // new one is the input now, though the old one has the inode that was registered.
    QTest::newRow("its old inode, the input rewritten") << "keepold" << "out/old.ua" << false << false;
    QTest::newRow("another file") << "" << "out/other.h" << false << false;
    QTest::newRow("a file not there yet") << "" << "out/new.h" << false << false;
    QTest::newRow("a new file in the set's folder") << "" << "set/new.h" << false << true;
    QTest::newRow("the set's folder through a link") << "setlink" << "out/set/new.h" << false << true;
    QTest::newRow("a file below the set's folder") << "" << "set/sub/new.h" << false << true;
    // Neither set/sub/gen nor its subfolder x exists, so the answer has to be found from a folder
    // further up, set/sub, that does.
    QTest::newRow("a file deep below it, its folders not made yet") << "" << "set/sub/gen/x/new.h" << false << true;
    QTest::newRow("below the set's folder through a link") << "setlink" << "out/set/sub/new.h" << false << true;
    // "setting" starts with the letters of "set": comparing the paths as text without the
    // separator would wrongly count this target as in the set's folder.
    QTest::newRow("a folder beside the set's") << "" << "setting/new.h" << false << false;
    QTest::newRow("the folder above the set's") << "" << "new.h" << false << false;
}

void TestProtectedFiles::targets()
{
    QFETCH(QString, change);
    QFETCH(QString, target);
    QFETCH(bool, input);
    QFETCH(bool, inSetFolder);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QDir root(folder.path());
    // "set/sub" makes "set" as well. "out/models" and "out/set" must not be made here, since two
    // of the changes below put links at those names.
    for (const char* name : {"models", "set/sub", "out"})
        QVERIFY(root.mkpath(QLatin1String(name)));
    const QString model = root.filePath(QStringLiteral("models/input.ua"));
    QVERIFY(writeFile(model, "model"));
    QVERIFY(writeFile(root.filePath(QStringLiteral("out/other.h")), "other"));

    // Registered before the change below is made; the other way round, the rows with a rewritten
    // or renamed input would prove nothing.
    ProtectedFiles files;
    files.add(model);
    files.addFolder(root.filePath(QStringLiteral("set")));

    if (change == QLatin1String("symlink")) {
        QVERIFY(QFile::link(model, root.filePath(target)));
    } else if (change == QLatin1String("hardlink")) {
        // QFile::link makes symbolic links, so the hard link needs the system call: a second name
        // for the same inode, with no link to resolve.
        QCOMPARE(::link(QFile::encodeName(model).constData(), QFile::encodeName(root.filePath(target)).constData()), 0);
    } else if (change == QLatin1String("folderlink")) {
        QVERIFY(QFile::link(root.filePath(QStringLiteral("models")), root.filePath(QStringLiteral("out/models"))));
    } else if (change == QLatin1String("setlink")) {
        QVERIFY(QFile::link(root.filePath(QStringLiteral("set")), root.filePath(QStringLiteral("out/set"))));
    } else if (change == QLatin1String("rewrite") || change == QLatin1String("keepold")) {
        // Saved as the program saves: a new file renamed over the old one.
        if (change == QLatin1String("keepold"))
            QVERIFY(QFile::rename(model, root.filePath(target)));
        QVERIFY(writeFile(model + QStringLiteral(".new"), "saved again"));
        // The system's rename replaces the file at the new name in one step, while QFile::rename
        // refuses a name that exists.
        QCOMPARE(::rename(QFile::encodeName(model + QStringLiteral(".new")).constData(),
                          QFile::encodeName(model).constData()),
                 0);
    } else if (change == QLatin1String("rename")) {
        // Leaves nothing at models/input.ua, so the registered path has no file when contains() is
        // asked.
        QVERIFY(QFile::rename(model, root.filePath(target)));
    }

    // filePath() only joins the parts and cleans nothing, so "out/../models/./input.ua" reaches
    // the checks as it is spelt.
    const QString path = root.filePath(target);
    QCOMPARE(files.contains(path), input);
    QCOMPARE(files.inFolder(path), inSetFolder);
    // A copy knows all it was given.
    ProtectedFiles copy;
    copy.add(files);
    QCOMPARE(copy.contains(path), input);
    QCOMPARE(copy.inFolder(path), inSetFolder);
}

void TestProtectedFiles::setAndProjectFolders_data()
{
    // Folders below the work folder: the set's, the project's (the folder
    // kept for outputs) and the target.
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("refused");

    // The set lies inside the project, so the project's folder frees nothing in the set:
    // p/set/gen/a.h is refused, and p/out/a.h in the next row is free because it is outside the
    // set.
    QTest::newRow("a copy of a set in the project, into its subfolder") << "p/set" << "p" << "p/set/gen/a.h" << true;
    QTest::newRow("a copy of a set in the project, into another folder") << "p/set" << "p" << "p/out/a.h" << false;
    QTest::newRow("a set beside the project file, into a subfolder") << "p" << "p" << "p/out/a.h" << false;
    // When set and project are one folder, its subfolders are free for outputs but files directly
    // in it are not: p/out/a.h passes, p/a.h is refused.
    QTest::newRow("a set beside the project file, beside it") << "p" << "p" << "p/a.h" << true;
    // With the project below the set, files directly in the project's folder are free too, unlike
    // in the row before.
    QTest::newRow("a set above the project, into the project") << "s" << "s/p" << "s/p/a.h" << false;
    QTest::newRow("a set above the project, into its subfolder") << "s" << "s/p" << "s/p/out/a.h" << false;
    QTest::newRow("a set above the project, into another subfolder") << "s" << "s/p" << "s/gen/a.h" << true;
    QTest::newRow("a set elsewhere, into its subfolder") << "s" << "p" << "s/gen/a.h" << true;
}

void TestProtectedFiles::setAndProjectFolders()
{
    QFETCH(QString, set);
    QFETCH(QString, project);
    QFETCH(QString, target);
    QFETCH(bool, refused);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QDir root(folder.path());
    QVERIFY(root.mkpath(set));
    // mkpath() also succeeds for a folder that exists, which the rows with the same folder for
    // both rely on.
    QVERIFY(root.mkpath(project));
    ProtectedFiles files;
    files.addFolder(root.filePath(set), root.filePath(project));
    QCOMPARE(files.inFolder(root.filePath(target)), refused);
    // The copy has to take over the project's folder with the set's: with the set's alone it would
    // refuse s/p/a.h.
    ProtectedFiles copy;
    copy.add(files);
    QCOMPARE(copy.inFolder(root.filePath(target)), refused);
}

void TestProtectedFiles::sameFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QDir root(folder.path());
    const QString file = root.filePath(QStringLiteral("a.h"));
    QVERIFY(writeFile(file, "a"));
    QVERIFY(writeFile(root.filePath(QStringLiteral("b.h")), "a"));
    QVERIFY(QFile::link(file, root.filePath(QStringLiteral("link.h"))));

    QVERIFY(ProtectedFiles::isSameFile(file, file));
    QVERIFY(ProtectedFiles::isSameFile(root.filePath(QStringLiteral("./a.h")), file));
    QVERIFY(ProtectedFiles::isSameFile(root.filePath(QStringLiteral("link.h")), file));
    // Equal bytes are not one file, and a missing file is none.
    QVERIFY(!ProtectedFiles::isSameFile(root.filePath(QStringLiteral("b.h")), file));
    // The same path twice, and still false: equal spelling does not do when there is no file
    // behind it.
    QVERIFY(!ProtectedFiles::isSameFile(root.filePath(QStringLiteral("gone.h")), root.filePath(QStringLiteral("gone.h"))));
}

QUORVELLE_TEST_MAIN(TestProtectedFiles)
#include "tst_protectedfiles.moc"
