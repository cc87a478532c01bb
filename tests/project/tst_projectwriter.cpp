/*
 * Builds projects in memory, saves them and checks the text that lands on disk: whole files
 * against golden copies, single lines by search, and the old content after a save that fails. Most
 * saves go through ProjectModel::saveIfModified, which depends on the modified flag; the path
 * tests also drive a ProjectWriter directly. The tests share one temporary root, whose program and
 * project folders, settings, clock and signing key initTestCase must set up first. Colours, locks,
 * the current project and the modified flag are reached through static calls, so the fixture is
 * reset around each test.
 */
#include "core/model/usermanagerment.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "documentation/documentationlocation.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "project/projectwriter.h"
#include "projectfixture.h"
#include "testmain.h"
#include "throwawaysigningkeys.h"
#include "tracecapture.h"
#include "usersettingsfile.h"
#include "writeobstacles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {

// Creates the parent folders first, so callers can name a file in a folder that does not exist
// yet. A failed open or a short write gives false.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives an empty array, just as an empty file does. Where the
// difference matters, the tests ask QFile::exists instead.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString golden(const QString& name)
{
    return QStringLiteral(QUORVELLE_TEST_DATA "/project/") + name + QStringLiteral(".vo2pro");
}

ProjectModelNodeModel* addEntry(ProjectModel& project, const QString& file, const QString& uri, bool base = false)
{
    if (namespaceIndex(uri) < 0)
        addNamespace(uri);
    auto* entry = new ProjectModelNodeModel(QFileInfo(file).baseName(), file, uri);
    if (base)
        project.appendBaseModel(entry);
    else
        project.appendModel(entry);
    return entry;
}

} // namespace

class TestProjectWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(UserSettingsFile::isolate());
        QVERIFY(m_root.isValid());
        // Folders relative to one root, so that the files written name them
        // the same way wherever the test runs.
        m_program = m_root.filePath(QStringLiteral("program"));
        // Two levels below the root, which is why the expected paths that leave this folder for
        // the program folder begin with "../../".
        m_projectFolder = m_root.filePath(QStringLiteral("work/pumps"));
        QVERIFY(QDir().mkpath(m_program) && QDir().mkpath(m_projectFolder));
        setProgramFolder(m_program);
        // The location is stored without a trailing slash; documentationLocation() checks that it
        // is read back with one.
        UserSettingsFile::write(QStringLiteral("[DocumentationNs0]\nLocation=%1/opc_doc\n")
                                    .arg(m_root.path())
                                    .toUtf8());
        // A fixed day keeps a date taken from this clock the same on each run, as a comparison
        // with stored files needs.
        setProjectFileClock([]() { return QDate(2024, 3, 5); });
        QVERIFY(m_keys.isValid());
        // signedSet() signs with the same keys, so its signatures match the public key placed in
        // the program folder here.
        QVERIFY(m_keys.installPublicKey(m_program));
    }

    void cleanupTestCase()
    {
        // Both settings are global and outlive the test object, so they are put back here.
        setProjectFileClock(nullptr);
        setProgramFolder(QString());
    }

    // Qt Test calls init and cleanup around each data row, not just around each test function, so
    // one golden case does not pass its colours or locks on to the next.
    void init() { ProjectFixture::reset(); }
    void cleanup() { ProjectFixture::reset(); }

    void documentationLocation()
    {
        QCOMPARE(documentationNs0Location(), m_root.path() + QStringLiteral("/opc_doc/"));
    }

    void writesTheGoldenFiles_data()
    {
        // The name serves three times: it picks the branch that fills the project, names the file
        // written and names the golden file.
        QTest::addColumn<QString>("name");
        QTest::newRow("no model") << "empty";
        QTest::newRow("one model") << "onemodel";
        QTest::newRow("three models") << "threemodels";
        QTest::newRow("everything") << "full";
    }

    void writesTheGoldenFiles()
    {
        QFETCH(QString, name);
        ProjectModel project;
        ProjectModel::setCurrentProject(&project);
        const QString file = m_projectFolder + QLatin1Char('/') + name + QStringLiteral(".vo2pro");
        project.setFileName(file);
        if (name == QLatin1String("empty")) {
            QVERIFY(project.projectName().isEmpty());
        } else if (name == QLatin1String("onemodel")) {
            project.setProjectName(QStringLiteral("Pumps"));
            addEntry(project, m_projectFolder + QStringLiteral("/model/Pumps.ua"), QStringLiteral("urn:pumps"));
        } else if (name == QLatin1String("threemodels")) {
            project.setProjectName(QStringLiteral("Pumps and valves"));
            addEntry(project, m_program + QStringLiteral("/models/Opc.Ua.NodeSet2.xml"),
                     QStringLiteral("http://opcfoundation.org/UA/"));
            addEntry(project, m_program + QStringLiteral("/models/sub/Opc.Ua.Di.NodeSet2.xml"),
                     QStringLiteral("http://opcfoundation.org/UA/DI/"));
            // "Models" differs from the "models" folder in case only. pathForm() expects such a
            // path to be written relative to the project, without the ($MODELS) placeholder.
            addEntry(project, m_program + QStringLiteral("/Models/Valves.ua"), QStringLiteral("urn:valves"));
            // Model indexes count from 0 in the order of adding, so 2 is Valves.
            ProjectModel::setModelColor(2, QColor(0x12, 0xab, 0xEF));
        } else {
            fillEverything(project);
        }
        // With the flag clear, saveIfModified() returns true without writing, and the comparison
        // below would then have no new file to read.
        ProjectModel::setModified(true);
        QVERIFY(project.saveIfModified());
        QVERIFY(!ProjectModel::isModified());
        const QByteArray written = readFile(file);
        const QByteArray expected = readFile(golden(name));
        // Keeps the bytes written, for example as full.written.vo2pro in the system's temporary
        // folder, so that they can be compared with the golden file after the test's own folder is
        // gone.
        if (written != expected)
            writeFile(QDir::temp().filePath(name + QStringLiteral(".written.vo2pro")), written);
        QCOMPARE(written, expected);
        // The bytes equal the golden file by now, so these two checks also catch a golden file
        // that was itself stored with a byte order mark or with CRLF line ends.
        QVERIFY(!written.startsWith("\xEF\xBB\xBF"));
        QVERIFY(!written.contains('\r'));
    }

    void checkedVersionNotBelowTheSet()
    {
        ProjectModel project;
        project.setFileName(m_projectFolder + QStringLiteral("/checked.vo2pro"));
        // Set and checked version are both 3 here, and the line is left out. The "everything"
        // golden case has the checked version above the set, 3 against 2.
        project.setTemplateSet(signedSet(3));
        project.setCheckedTemplateSetVersion(3);
        QVERIFY(project.saveIfModified());
        const QByteArray written = readFile(project.fileName());
        QVERIFY(!written.contains("CHECKEDTEMPLATESETVERSION"));
        // The blank lines on both sides show that TEMPLATESET stands alone, with no related line
        // before or after it.
        QVERIFY(written.contains("\n\nTEMPLATESET = ($TEMPLATES)/cpp/cpp.vo2set\n\n"));
        // A set that cannot be read: still named, and never compared.
        QFile::remove(signedSet(3) + QStringLiteral(".sig"));
        // 9 differs from the set's 3, unlike the equal pair above. Changing the value also marks
        // the project as modified, without which the second save would write nothing.
        project.setCheckedTemplateSetVersion(9);
        QVERIFY(project.saveIfModified());
        QVERIFY(!readFile(project.fileName()).contains("CHECKEDTEMPLATESETVERSION"));
        QVERIFY(readFile(project.fileName()).contains("TEMPLATESET = ($TEMPLATES)/cpp/cpp.vo2set"));
    }

    void pathForm_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("form");
        QTest::newRow("models") << "program/models/a.ua" << "($MODELS)/a.ua";
        QTest::newRow("models subfolder") << "program/models/x/y/a.ua" << "($MODELS)/x/y/a.ua";
        // Folder names are compared with case, so this path gets no placeholder.
        QTest::newRow("models spelled otherwise") << "program/Models/a.ua" << "../../program/Models/a.ua";
        // The path is cleaned before it is matched; as plain text it does not begin with the
        // models folder.
        QTest::newRow("models cleaned") << "program/other/../models/a.ua" << "($MODELS)/a.ua";
        QTest::newRow("templates") << "program/templates/cpp/cpp.vo2set" << "($TEMPLATES)/cpp/cpp.vo2set";
        // "templates2" begins with the text "templates", so a match has to end at a folder
        // boundary.
        QTest::newRow("beside the templates") << "program/templates2/a.tpl" << "../../program/templates2/a.tpl";
        QTest::newRow("documentation") << "opc_doc/ns0/doc.txt" << "($DOCUMENTATIONS)/ns0/doc.txt";
        QTest::newRow("relative") << "work/other/a.ua" << "../other/a.ua";
        QTest::newRow("inside") << "work/pumps/m/a.ua" << "m/a.ua";
    }

    void pathForm()
    {
        QFETCH(QString, path);
        QFETCH(QString, form);
        ProjectModel project;
        project.setFileName(m_projectFolder + QStringLiteral("/p.vo2pro"));
        QVERIFY(project.saveIfModified());
        ProjectWriter writer;
        // The writer is created without a project. write() hands it one, and with it the folder
        // that relative paths start from, so it has to come before projectRelativePath().
        QVERIFY(writer.write(&project, QString()));
        QCOMPARE(writer.projectRelativePath(m_root.filePath(path)), form);
    }

    // DefaultPath in the configuration replaces the templates folder rather than adding a second
    // one: the new folder gets the placeholder, and the old one falls back to a relative path.
    void templateRootMovedByConfiguration()
    {
        const QString config = m_program + QStringLiteral("/config/template_config.ini");
        const QString moved = m_root.filePath(QStringLiteral("sets"));
        QVERIFY(writeFile(config, QStringLiteral("[TemplateSet]\nDefaultPath=%1\n").arg(moved).toUtf8()));
        ProjectModel project;
        project.setFileName(m_projectFolder + QStringLiteral("/p.vo2pro"));
        ProjectWriter writer;
        QVERIFY(writer.write(&project, QString()));
        QCOMPARE(writer.projectRelativePath(moved + QStringLiteral("/cpp/cpp.vo2set")),
                 QStringLiteral("($TEMPLATES)/cpp/cpp.vo2set"));
        QCOMPARE(writer.projectRelativePath(m_program + QStringLiteral("/templates/cpp/cpp.vo2set")),
                 QStringLiteral("../../program/templates/cpp/cpp.vo2set"));
        // The program folder is shared by the tests, so a configuration left behind would move
        // ($TEMPLATES) for those that run later.
        QVERIFY(QFile::remove(config));
    }

    // A new model whose file was never written is no entry of the file: a
    // load would not find it. Its neighbours keep their own colours.
    void unwrittenModelIsLeftOut()
    {
        ProjectModel project;
        ProjectModel::setCurrentProject(&project);
        const QString file = m_projectFolder + QStringLiteral("/unwritten.vo2pro");
        project.setFileName(file);
        project.setProjectName(QStringLiteral("Pumps"));
        ProjectModelNodeModel* pumps =
            addEntry(project, m_projectFolder + QStringLiteral("/Pumps.ua"), QStringLiteral("urn:pumps"));
        ProjectModelNodeModel* tanks =
            addEntry(project, m_projectFolder + QStringLiteral("/Tanks.ua"), QStringLiteral("urn:tanks"));
        ProjectModelNodeModel* valves =
            addEntry(project, m_projectFolder + QStringLiteral("/Valves.ua"), QStringLiteral("urn:valves"));
        for (ProjectModelNodeModel* entry : {pumps, tanks, valves})
            entry->setGenerate(true);
        // Three distinct colours make a shift visible. If colours were looked up by position in
        // the written list, Valves would move from index 2 to 1 and get #222222 instead of
        // #333333.
        ProjectModel::setModelColor(0, QColor(0x11, 0x11, 0x11));
        ProjectModel::setModelColor(1, QColor(0x22, 0x22, 0x22));
        ProjectModel::setModelColor(2, QColor(0x33, 0x33, 0x33));
        // Tanks and Valves are locked, Pumps is not. LOCKEDMODELS must then name Valves alone, as
        // the lock of the model left out goes with it.
        QVERIFY(ModelLocking::instance()->lock(1));
        QVERIFY(ModelLocking::instance()->lock(2));
        tanks->setFileWritten(false);

        TraceCapture trace;
        ProjectModel::setModified(true);
        QVERIFY(project.saveIfModified());
        QCOMPARE(trace.lines(0), QStringList{QStringLiteral("The model %1/Tanks.ua is left out of the project file %2: "
                                                            "its model file has not been written.")
                                                 .arg(m_projectFolder, file)});
        const QByteArray written = readFile(file);
        QVERIFY(!written.contains("Tanks.ua"));
        // The layout is part of the check: MODELS and GENERATE use "+=" and a space before the
        // backslash, COLORS uses "=" and no space.
        QVERIFY2(written.contains("MODELS += Pumps.ua \\\n    Valves.ua\n"), written.constData());
        QVERIFY(written.contains("COLORS = Pumps.ua: #111111\\\n    Valves.ua: #333333\n"));
        QVERIFY(written.contains("GENERATE += Pumps.ua \\\n    Valves.ua\n"));
        QVERIFY(written.contains("LOCKEDMODELS += Valves.ua\n"));

        // Once its file is there, it is listed again.
        tanks->setFileWritten(true);
        ProjectModel::setModified(true);
        QVERIFY(project.saveIfModified());
        QVERIFY(readFile(file).contains("MODELS += Pumps.ua \\\n    Tanks.ua \\\n    Valves.ua\n"));
        // The capture still holds the message of the first save, so a count of 1 means that the
        // second save reported nothing.
        QCOMPARE(trace.lines(0).size(), 1);
    }

    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing folder") << "missing";
        QTest::newRow("a full disk") << "full";
        // The first write stores part of the file, the next one fails.
        QTest::newRow("a write cut short") << "cut";
        // Permission bits do not stop every user, root for one, so these rows are added only where
        // they have an effect.
        if (permissionBitsHold()) {
            QTest::newRow("read-only folder") << "folder";
            QTest::newRow("write-protected file") << "file";
        }
    }

    void failedWriteKeepsTheOldFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir folder(m_root.filePath(QStringLiteral("locked-XXXXXX")));
        QString file = folder.filePath(QStringLiteral("p.vo2pro"));
        // The folder "gone" is never created, and the save is expected to fail rather than create
        // it.
        if (kind == QLatin1String("missing"))
            file = folder.filePath(QStringLiteral("gone/p.vo2pro"));
        else
            QVERIFY(writeFile(file, "old project\n"));
        if (kind == QLatin1String("folder"))
            QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
        // Replacing a file by renaming another over it needs write permission on the folder only.
        // This row therefore asks that the protection of the file itself is respected, even though
        // its folder is writable.
        if (kind == QLatin1String("file"))
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));

        ProjectModel project;
        project.setFileName(file);
        project.setProjectName(QStringLiteral("Pumps"));
        TraceCapture trace;
        {
            // The limit ends with this block, so it covers the save alone and not the checks and
            // file accesses after it.
            std::optional<FileSizeLimit> fullDisk;
            if (kind == QLatin1String("full"))
                fullDisk.emplace();
            if (kind == QLatin1String("cut"))
                fullDisk.emplace(40);
            QVERIFY(!project.saveIfModified());
        }
        // The flag stays set after a failure, so the changes still count as unsaved and a later
        // save tries again.
        QVERIFY(ProjectModel::isModified());
        QCOMPARE(trace.lines(0).size(), 1);
        QVERIFY(trace.lines(0).first().contains(file));
        // The system's reason, never "Unknown error".
        QVERIFY2(!trace.lines(0).first().contains(QLatin1String("Unknown error")), qPrintable(trace.lines(0).first()));
        // This is the system's text for a write beyond the file size limit, which stands in for
        // the full disk. It has to close the message, after a colon.
        if (kind == QLatin1String("full") || kind == QLatin1String("cut"))
            QVERIFY2(trace.lines(0).first().endsWith(QLatin1String(": File too large")),
                     qPrintable(trace.lines(0).first()));
        if (kind == QLatin1String("missing"))
            QVERIFY(!QFile::exists(file));
        else
            QCOMPARE(readFile(file), QByteArray("old project\n"));
        // Hidden files are counted too, so a temporary file left by the failed save would make 2.
        // The 1 is the old project itself; a missing folder lists nothing and gives 0.
        QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden).size(),
                 kind == QLatin1String("missing") ? 0 : 1);
        // Write permission is needed again so that QTemporaryDir can delete the folder and its
        // content.
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        // Nothing is written while the flag is clear.
        ProjectModel::setModified(false);
        // The missing folder is still missing in its row, so a result of true with no new message
        // shows that no write was tried.
        QVERIFY(project.saveIfModified());
        QCOMPARE(trace.lines(0).size(), 1);
    }

private:
    // A signed set of the program's templates folder.
    QString signedSet(int templateVersion)
    {
        // The path is the same for each version: a second call overwrites the set and signs it
        // again.
        const QString path = m_program + QStringLiteral("/templates/cpp/cpp.vo2set");
        const QByteArray text = QStringLiteral("NAME = C++ types\n"
                                               "TEMPLATEVERSIONNUMBER = %1\n"
                                               "STANDARDMODELS = ($MODELS)/Opc.Ua.NodeSet2.xml\n"
                                               "($MODELS)/sub/Opc.Ua.Di.NodeSet2.xml [Namespace=DI]\n")
                                    .arg(templateVersion)
                                    .toUtf8();
        // QVERIFY returns without a value and so cannot be used in a function that returns a
        // QString; qFatal ends the run instead.
        if (!writeFile(path, text) || !m_keys.sign(path))
            qFatal("cannot sign the template set");
        return path;
    }

    // Fills in the "everything" case. Model indexes follow the order of adding, base model
    // included: 0 base, 1 DI, 2 Pumps, 3 Valves. A failed check in here leaves only this helper;
    // the caller goes on to save and compare, with the test already marked as failed.
    void fillEverything(ProjectModel& project)
    {
        project.setProjectName(QStringLiteral("Pumps & Valves – Linie 2"));
        project.setTemplateSet(signedSet(2));
        project.setCheckedTemplateSetVersion(3);
        // Set before the models are added: the size check below expects the base entry to hold a
        // pair for both variables without having been given one.
        project.setTemplateVariables({TemplateVariable(QStringLiteral("NamespacePrefix")),
                                      TemplateVariable(QStringLiteral("Namespace"))});
        ProjectModelNodeModel* base = addEntry(project, m_program + QStringLiteral("/models/Opc.Ua.NodeSet2.xml"),
                                               QStringLiteral("http://opcfoundation.org/UA/"), true);
        addEntry(project, m_program + QStringLiteral("/models/sub/Opc.Ua.Di.NodeSet2.xml"),
                 QStringLiteral("http://opcfoundation.org/UA/DI/"));
        ProjectModelNodeModel* pumps =
            addEntry(project, m_projectFolder + QStringLiteral("/Pumps.ua"), QStringLiteral("urn:pumps"));
        // Lies outside the project folder and the placeholder folders, so only a path going up,
        // ../../shared/Valves.xml, can name it.
        ProjectModelNodeModel* valves =
            addEntry(project, m_root.filePath(QStringLiteral("shared/Valves.xml")), QStringLiteral("urn:valves"));
        QCOMPARE(base->modelVariables().size(), 2);
        // An entry without pairs before one with pairs.
        pumps->clearModelVariables();
        valves->setModelVariable(QStringLiteral("NamespacePrefix"), QStringLiteral("Vlv"));
        valves->setModelVariable(QStringLiteral("Namespace"), QStringLiteral("Valves"));
        pumps->setGenerate(true);
        valves->setGenerate(true);
        ProjectModel::setModelColor(0, QColor(Qt::gray));
        ProjectModel::setModelColor(3, QColor(0xff, 0x80, 0x00));
        project.setProjectVariables({{QStringLiteral("Target"), QStringLiteral("x86_64")},
                                     {QStringLiteral("Author"), QStringLiteral("A. Writer")}});
        project.setOutputPath(m_projectFolder + QStringLiteral("/generated"));
        project.addDocumentation(m_root.filePath(QStringLiteral("opc_doc/ns0.txt")), {});
        project.addDocumentation(m_projectFolder + QStringLiteral("/doc/pumps.txt"),
                                 {{QStringLiteral("pmp"), 2}, {QStringLiteral("di"), 1}});
        QVERIFY(ModelLocking::instance()->lock(3));
        // The fixed lock of a base model is no lock of its own.
        QVERIFY(!ModelLocking::instance()->canLock(0));
        UserManagerment::users()->add(QStringLiteral("alice"));
        UserManagerment::users()->add(QStringLiteral("bob"));
        UserManagerment::groups()->add(QStringLiteral("operators"));
        project.setDefaultExtensionNamespace(QStringLiteral("urn:pumps:extensions"));
        ProjectModel::setDefaultNodeId(1, 10000);
    }

    // Deleted with the test object. The two paths below stay empty until initTestCase has run.
    QTemporaryDir m_root;
    QString m_program;
    QString m_projectFolder;
    ThrowawaySigningKeys m_keys;
};

// The class with Q_OBJECT is defined in a source file, so the generated .moc file has to be
// included after it.
QUORVELLE_TEST_MAIN(TestProjectWriter)
#include "tst_projectwriter.moc"
