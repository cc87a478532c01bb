/*
 * Writes one project twice through the same ProjectWriter under two fixed dates and compares the
 * bytes on disk. The first write creates the file; before the second, the clock moves on and the
 * project name is either set to the same value or changed. Each data row says whether that second
 * write may touch the file. The clock set here outlives the test function, so cleanup() has to
 * take it back.
 */
#include "project/projectmodel.h"
#include "project/projectwriter.h"
#include "projectfixture.h"
#include "testmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A file that cannot be opened gives an empty array, just as an empty file does, so callers must
// check for expected text before comparing two results.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Saving a project whose file already says the same, but for the day in its
// header, leaves the file as it is: every load and every code generation
// saves the project, and a project under version control must not change.
class TestProjectFileUnchanged : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void rewrites_data();
    void rewrites();
};

void TestProjectFileUnchanged::cleanup()
{
    // Runs after every data row, even one that stopped at a failed check, so no fixed date reaches
    // the next row.
    setProjectFileClock(nullptr);
    ProjectFixture::reset();
}

void TestProjectFileUnchanged::rewrites_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("the same project on another day") << "Plant" << false;
    QTest::newRow("a changed project") << "Boiler house" << true;
}

void TestProjectFileUnchanged::rewrites()
{
    QFETCH(QString, newName);
    QFETCH(bool, rewritten);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plant.vo2pro"));
    ProjectModel project;
    project.setFileName(path);
    project.setProjectName(QStringLiteral("Plant"));
    ProjectFixture::addModels(project, folder.path(), {QStringLiteral("http://opcfoundation.org/UA/"),
                                                       QStringLiteral("http://quorvelle.example/Plant/")});
    setProjectFileClock([]() { return QDate(2024, 1, 15); });
    ProjectWriter writer;
    QVERIFY(writer.write(&project, QString()));
    const QByteArray first = contents(path);
    // Pins the first date and proves that the file was read; otherwise two empty arrays would pass
    // as an unchanged file.
    QVERIFY(first.contains("# Generated at 15.01.2024 #"));

    setProjectFileClock([]() { return QDate(2025, 6, 30); });
    project.setProjectName(newName);
    QVERIFY(writer.write(&project, QString()));
    const QByteArray second = contents(path);
    QCOMPARE(second == first, !rewritten);
    // The date tells the cases apart: an unchanged "Plant" still carries 15.01.2024, while "Boiler
    // house" brings 30.06.2025 with it.
    QCOMPARE(second.contains("# Generated at 30.06.2025 #"), rewritten);
    QVERIFY(second.contains("PROJECTNAME = " + newName.toUtf8()));
}

QUORVELLE_TEST_MAIN(TestProjectFileUnchanged)
#include "tst_projectfileunchanged.moc"
