/*
 * Checks how the dialog takes a model file into the project: choosing or typing the name,
 * converting XML to the binary format, importing the nodes, adding the project entry and locking
 * the model, and that a refusal leaves all of this as it was. The namespace table, the nodes, the
 * locks and the current project are global, so each test starts from a reset and a fresh work
 * folder filled with copies of the model files. Tests first load the models they need with
 * loadBase() or loadBaseDiAndPlant(), except where the dialog itself brings in the base model. A
 * Probe then gives access to the form while an AskRecorder collects the messages that would
 * otherwise be shown to the user.
 */
#include "dialogs/dialogaddexistingmodel.h"

#include "addressspacecomparison.h"
#include "askrecorder.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/standardnodeids.h"
#include "formats/binary/binaryexporter.h"
#include "formats/nodeset/xmlwriternewschema.h"
#include "hierarchyfixture.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "project/projectupdate.h"
#include "project/projectwriter.h"
#include "project/templatevariable.h"
#include "modeldialogprobe.h"
#include "projectfixture.h"
#include "shippedmodels.h"
#include "testmain.h"
#include "throwawaysigningkeys.h"
#include "tracecapture.h"
#include "usersettingsfile.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "widgets/fields/dialogwidgeturl.h"
#include "widgets/fields/filedialogs.h"
#include "writeobstacles.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

using Probe = ModelDialogProbe<DialogAddExistingModel>;

const QString BaseUri = QStringLiteral("http://opcfoundation.org/UA/");
const QString DiUri = QStringLiteral("http://opcfoundation.org/UA/DI/");
const QString MachineryUri = QStringLiteral("http://opcfoundation.org/UA/Machinery/");
const QString PlantUri = QStringLiteral("http://test.org/plant/");
const QString ValvesUri = QStringLiteral("http://test.org/valves/");
// The order counts: it is the order expected in the namespace table after the import. The last
// path segment of each URI gives the name of its converted file: line.ua, cell.ua and robot.ua.
const QStringList LineUris{QStringLiteral("http://test.org/line/"), QStringLiteral("http://test.org/line/cell/"),
                           QStringLiteral("http://test.org/line/robot/")};

// A few objects below the Objects folder in a namespace of their own.
quint16 buildObjects(const QString& uri, int count)
{
    // The base model must be loaded before this, since the new nodes hang below its Objects folder
    // and use its BaseObjectType. A count of 3 gives the identifiers 5001 to 5003 with the names
    // Object0 to Object2, in the index returned here.
    const quint16 ns = quint16(addNamespace(uri));
    RoDidiNode* objects = findNode(UaNodeId(StandardNodeIds::ObjectsFolder, 0));
    for (int i = 0; i < count; ++i) {
        RoDidiNode* node = createNode(RoDidiNode::Object, UaNodeId(quint32(5001 + i), ns));
        const QString name = QStringLiteral("Object%1").arg(i);
        node->setBrowseName(UaQualifiedName(name, ns));
        node->setDisplayName(UaLocalizedText(name, QString()));
        HierarchyFixture::link(objects, node, StandardIds::organizes());
        HierarchyFixture::link(node, findNode(UaNodeId(StandardNodeIds::BaseObjectType, 0)),
                               StandardIds::hasTypeDefinition());
    }
    return ns;
}

// Every file below the folder with the hash of its bytes.
QStringList folderPicture(const QString& folder)
{
    QStringList lines;
    // Folders are listed too, without a hash, and hidden entries are included, so a temporary file
    // or an empty folder left behind also changes the picture.
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QString line = QDir(folder).relativeFilePath(path);
        if (info.isFile())
            line += QLatin1Char(' ')
                    + QString::fromLatin1(
                        QCryptographicHash::hash(ProjectFixture::fileContents(path), QCryptographicHash::Sha1).toHex());
        lines.append(line);
    }
    // QDirIterator promises no order, so the lines are sorted to make two pictures comparable.
    lines.sort();
    return lines;
}

// Compares projects by the text the writer makes of them. The file stays on disk, so a caller that
// also takes a folder picture must write it before the first picture and use the same path again
// later.
QString projectText(const ProjectModel& project, const QString& path)
{
    ProjectWriter writer;
    if (!writer.write(&project, path))
        return QStringLiteral("<not written>");
    return QString::fromUtf8(ProjectFixture::fileContents(path));
}

// The position in the list is the namespace index, so comparing it checks the order of the
// namespaces as well as their presence.
QStringList tableUris()
{
    QStringList uris;
    for (int ns = 0; ns < namespaceCount(); ++ns)
        uris.append(namespaceUri(quint16(ns)));
    return uris;
}

QStringList entryLines(const ProjectModel& project)
{
    QStringList lines;
    for (const ProjectModelNodeModel* entry : project.models())
        lines.append(QStringLiteral("%1 %2 %3 %4")
                         .arg(entry->ProjectModelNode::text(), QFileInfo(entry->fileName()).fileName(),
                              entry->namespaceUri())
                         .arg(entry->generate()));
    return lines;
}

// Answers every file dialog with the path and remembers the requests.
struct FileChoice
{
    // The installed function is global and holds this object's address, so the destructor has to
    // take it out again. Two choices alive at once would disturb each other: the end of the inner
    // one also removes the function for the outer.
    explicit FileChoice(const QString& path)
    {
        setFileDialogFunction([this, path](const FileDialogRequest& request) {
            requests.append(request);
            return path;
        });
    }
    ~FileChoice() { setFileDialogFunction(FileDialogFunction()); }
    QList<FileDialogRequest> requests;
};

} // namespace

class TestDialogAddExistingModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void standardModelMode();
    void standardModelModeWithoutTheFile();
    void convertsXmlBesideIt();
    void missingRequiredNamespace();
    void alreadyImported_data();
    void alreadyImported();
    void minimumNamespaceIndex_data();
    void minimumNamespaceIndex();
    void templateSetStandardModel();
    void severalNamespaces_data();
    void severalNamespaces();
    void typedFileName_data();
    void typedFileName();
    void failedAcceptanceChangesNothing_data();
    void failedAcceptanceChangesNothing();
    void returnWithoutFile();

private:
    // Base model (a base model of the project), DI (1) and a small model of
    // the user (2) with its file beside the project.
    void loadBaseDiAndPlant();
    void loadBase();
    ProjectModelNodeModel* addEntry(const QString& file, const QString& uri, bool base = false);
    QString work(const QString& name) const { return m_work->filePath(name); }

    // Plays the program folder for the whole run and holds the converted base model below models/.
    QTemporaryDir m_program;
    // Model files generated once in initTestCase(). Tests work on copies and leave these
    // unchanged.
    QTemporaryDir m_fixtures;
    // Replaced before every test, so converted or damaged files of one test are not there for the
    // next.
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<ProjectModel> m_project;
};

// The order of the steps matters. The base model is imported first because the generated objects
// refer to its nodes, and the program folder is set last, when the file that standardModelMode()
// expects there has been written.
void TestDialogAddExistingModel::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    ProjectFixture::reset();
    // The program's models folder holds the converted base model.
    QVERIFY(importModelFile(shippedModelFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml"))));
    QVERIFY(QDir().mkpath(m_program.filePath(QStringLiteral("models"))));
    {
        BinaryExporter exporter;
        QVERIFY(exporter.exportModel(m_program.filePath(QStringLiteral("models/Opc.Ua.NodeSet2.ua")), BaseUri));
        // The argument is evaluated before the call, so the 20 objects exist by the time the
        // exporter starts, and namespaceUri() turns the returned index back into ValvesUri.
        QVERIFY(exporter.exportModel(m_fixtures.filePath(QStringLiteral("valves.ua")),
                                     namespaceUri(buildObjects(ValvesUri, 20))));
    }
    // All three namespaces are built before the export, because they go into one file together.
    for (const QString& uri : LineUris)
        buildObjects(uri, 2);
    {
        const QString line = m_fixtures.filePath(QStringLiteral("line.xml"));
        XmlWriterNewSchema writer;
        QVERIFY(writer.exportModels(line, LineUris));
        // The file says which namespaces it defines.
        QByteArray models("</NamespaceUris>\n    <Models>\n");
        for (const QString& uri : LineUris)
            models += "        <Model ModelUri=\"" + uri.toUtf8() + "\"/>\n";
        models += "    </Models>";
        QByteArray text = ProjectFixture::fileContents(line);
        // replace() does nothing when the text is not found, so this check keeps a file without
        // the Models element from passing unnoticed.
        QVERIFY(text.contains("</NamespaceUris>"));
        QVERIFY(ProjectFixture::writeFile(line, text.replace("</NamespaceUris>", models)));
    }
    setProgramFolder(m_program.path());
}

void TestDialogAddExistingModel::init()
{
    ProjectFixture::reset();
    m_work = std::make_unique<QTemporaryDir>();
    m_project = std::make_unique<ProjectModel>();
    m_project->setFileName(work(QStringLiteral("plant.vo2pro")));
    ProjectModel::setCurrentProject(m_project.get());
    // Copies keep the conversions and the deliberate damage away from the shipped files.
    // QFile::copy does not overwrite, which the fresh folder makes unnecessary.
    for (const QString& relative : {QStringLiteral("DI/Opc.Ua.Di.NodeSet2.xml"),
                                    QStringLiteral("Machinery/Opc.Ua.Machinery.NodeSet2.xml")})
        QVERIFY(QFile::copy(shippedModelFile(relative), work(QFileInfo(relative).fileName())));
    for (const QString& name : {QStringLiteral("valves.ua"), QStringLiteral("line.xml")})
        QVERIFY(QFile::copy(m_fixtures.filePath(name), work(name)));
}

// Runs after a failed test too, so a file dialog function or the setting written by
// severalNamespaces() does not reach the next one. The project is destroyed only after the global
// state has been reset.
void TestDialogAddExistingModel::cleanup()
{
    setFileDialogFunction(FileDialogFunction());
    ProjectFixture::reset();
    m_project.reset();
    UserSettingsFile::write("");
}

// The index is looked up from the URI, so the namespace has to be in the table before the entry is
// added. The entry is named after the file without its last suffix: "Opc.Ua.Di.NodeSet2.ua" gives
// "Opc.Ua.Di.NodeSet2".
ProjectModelNodeModel* TestDialogAddExistingModel::addEntry(const QString& file, const QString& uri, bool base)
{
    auto* entry = new ProjectModelNodeModel(QFileInfo(file).completeBaseName(), file, uri);
    if (base)
        m_project->addBaseModel(namespaceIndex(uri), entry);
    else
        m_project->addModel(namespaceIndex(uri), entry);
    return entry;
}

void TestDialogAddExistingModel::loadBase()
{
    const QString base = m_program.filePath(QStringLiteral("models/Opc.Ua.NodeSet2.ua"));
    QVERIFY(importModelFile(base));
    addEntry(base, BaseUri, true);
}

void TestDialogAddExistingModel::loadBaseDiAndPlant()
{
    loadBase();
    QVERIFY(importModelFile(work(QStringLiteral("Opc.Ua.Di.NodeSet2.xml"))));
    // The nodes come from the XML file, but the entry names the .ua file, as it would after a
    // conversion. No such file is written here.
    addEntry(work(QStringLiteral("Opc.Ua.Di.NodeSet2.ua")), DiUri);
    buildObjects(PlantUri, 3);
    addEntry(work(QStringLiteral("plant.ua")), PlantUri);
    // Loading and building can leave marks of change behind. They are cleared so that a test
    // starts from an unmodified project and can set just the marks it needs.
    ModifiedNamespaces::instance()->takeModified();
    ProjectModel::setModified(false);
}

void TestDialogAddExistingModel::standardModelMode()
{
    AskRecorder recorder;
    // The second argument switches to the mode for the standard model: the form is filled in from
    // the program folder, the URI is fixed, the name is hidden and Ok is available at once.
    Probe dialog(m_project.get(), true, m_work->path());
    // Prefilled from the program's models folder.
    const QString models = QDir::cleanPath(m_program.filePath(QStringLiteral("models")));
    QCOMPARE(dialog.file()->text(), QStringLiteral("Opc.Ua.NodeSet2.ua"));
    QCOMPARE(dialog.location()->text(), models + QLatin1Char('/'));
    QCOMPARE(dialog.uri()->text(), BaseUri);
    QVERIFY(!dialog.uri()->isEnabled());
    QVERIFY(dialog.name()->isHidden());
    QVERIFY(dialog.ok()->isEnabled());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add Existing Model"));
    QVERIFY(recorder.asked.isEmpty());

    dialog.sltOkButtonClicked();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(tableUris(), QStringList{BaseUri});
    QCOMPARE(entryLines(*m_project), QStringList{"Opc.Ua.NodeSet2 Opc.Ua.NodeSet2.ua " + BaseUri + " 1"});
    QVERIFY(findNode(UaNodeId(StandardNodeIds::ObjectsFolder, 0)));
    // A model of the program's own folder is locked for good.
    QVERIFY(ModelLocking::instance()->lockedModels().contains(0));
    QVERIFY(ModelLocking::instance()->fixedModels().contains(0));
    QVERIFY(!ModelLocking::instance()->canUnlock(0));
    // The file is already in the binary format, so there is no conversion to ask about.
    QVERIFY(recorder.asked.isEmpty());
}

void TestDialogAddExistingModel::standardModelModeWithoutTheFile()
{
    setProgramFolder(m_work->path());
    Probe dialog(m_project.get(), true, m_work->path());
    // The constructor does the prefilling, so the other program folder is needed only while it
    // runs. It is put back before the checks, because a failed check leaves the function and later
    // tests would find no base model.
    setProgramFolder(m_program.path());
    QCOMPARE(dialog.file()->text(), QString());
    QCOMPARE(dialog.location()->text(), m_work->path() + QLatin1Char('/'));
    QVERIFY(!dialog.ok()->isEnabled());
}

void TestDialogAddExistingModel::convertsXmlBesideIt()
{
    loadBase();
    const QString xml = work(QStringLiteral("Opc.Ua.Di.NodeSet2.xml"));
    // Kept to show that the conversion writes a new file and does not touch the XML.
    const QByteArray before = ProjectFixture::fileContents(xml);
    AskRecorder recorder;
    Probe dialog(m_project.get(), false, m_work->path());
    {
        FileChoice choice(xml);
        dialog.sltDialogButtonClicked();
        QCOMPARE(choice.requests.size(), 1);
        QCOMPARE(choice.requests.first().caption, QStringLiteral("Model File Name"));
        QCOMPARE(choice.requests.first().filter, QStringLiteral("Information Model (*.ua);;Information Model (*.xml)"));
        QCOMPARE(choice.requests.first().startPath, m_work->path());
    }
    QCOMPARE(dialog.file()->text(), QStringLiteral("Opc.Ua.Di.NodeSet2.xml"));
    QCOMPARE(dialog.name()->text(), QStringLiteral("Opc.Ua.Di.NodeSet2"));
    QCOMPARE(dialog.uri()->text(), DiUri);
    // DI requires only the base namespace at index 0, so 1 is the lowest index it can take.
    QCOMPARE(dialog.index()->minimum(), 1);
    dialog.sltOkButtonClicked();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    QCOMPARE(recorder.asked.size(), 1);
    QCOMPARE(recorder.asked.first().title, QStringLiteral("Format conversion"));
    QVERIFY(recorder.asked.first().text.startsWith(QStringLiteral("The file %1 is saved in xml format.\n").arg(xml)));
    QCOMPARE(ProjectFixture::fileContents(xml), before);
    const QString converted = work(QStringLiteral("Opc.Ua.Di.NodeSet2.ua"));
    QVERIFY(QFileInfo(converted).isFile());
    QCOMPARE(tableUris(), (QStringList{BaseUri, DiUri}));
    QCOMPARE(entryLines(*m_project).last(), "Opc.Ua.Di.NodeSet2 Opc.Ua.Di.NodeSet2.ua " + DiUri + " 1");
    QCOMPARE(m_project->models().last()->fileName(), converted);
    // A user's model stays open for editing.
    QVERIFY(ModelLocking::instance()->canLock(1));

    // The converted file holds the model: it reads back into the same nodes.
    const AddressSpaceSnapshot imported = snapshotNamespaces({DiUri}, binaryModelFileLosses());
    // The imported nodes are removed before the converted file is read, so the second snapshot
    // shows only what that file holds. Both snapshots are taken with the same list of losses and
    // can be compared directly.
    ProjectUpdate::instance()->removeModel(1);
    QVERIFY(importModelFile(converted));
    QCOMPARE(compareSnapshots(imported, snapshotNamespaces({DiUri}, binaryModelFileLosses())), QStringList());
}

void TestDialogAddExistingModel::missingRequiredNamespace()
{
    loadBase();
    AskRecorder recorder;
    Probe dialog(m_project.get(), false, m_work->path());
    // Choosing the file succeeds although DI, which it requires, is not loaded. The refusal comes
    // at Ok.
    QVERIFY(dialog.chooseFile(work(QStringLiteral("Opc.Ua.Machinery.NodeSet2.xml"))));
    TraceCapture trace;
    dialog.sltOkButtonClicked();
    const QString first = QStringLiteral(
        "Cannot import file. Either namespace is missing or file is defining more than one namespace.");
    const QString second =
        QStringLiteral("Please check if namespace %1 can be imported before importing this file.").arg(DiUri);
    QCOMPARE(trace.lines(1), (QStringList{first, second}));
    // The two trace lines appear again as one message, joined by a line break.
    QCOMPARE(recorder.lines(), QStringList{"Cannot import file|" + first + "\n" + second + "||400"});
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(tableUris(), QStringList{BaseUri});
    QCOMPARE(m_project->models().size(), 1);
    // The import is refused before anything is converted, so no .ua file appears beside the XML.
    QVERIFY(!QFileInfo::exists(work(QStringLiteral("Opc.Ua.Machinery.NodeSet2.ua"))));
}

// A model counts as imported in two ways: its file already belongs to an entry of the project, or
// its namespace is already loaded from some other file.
void TestDialogAddExistingModel::alreadyImported_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("the file of a model") << "plant.ua";
    QTest::newRow("another file of a loaded namespace") << "copy-of-di.xml";
}

void TestDialogAddExistingModel::alreadyImported()
{
    QFETCH(QString, file);
    loadBaseDiAndPlant();
    BinaryExporter exporter;
    // The entry for plant.ua exists already, but its file does not, so it is written here for the
    // dialog to read.
    QVERIFY(exporter.exportModel(work(QStringLiteral("plant.ua")), PlantUri));
    QVERIFY(QFile::copy(work(QStringLiteral("Opc.Ua.Di.NodeSet2.xml")), work(QStringLiteral("copy-of-di.xml"))));
    AskRecorder recorder;
    Probe dialog(m_project.get(), false, m_work->path());
    // A valid choice comes first, so that there is something in the form for the refused one to
    // leave untouched.
    QVERIFY(dialog.chooseFile(work(QStringLiteral("valves.ua"))));
    QVERIFY(!dialog.chooseFile(work(file)));
    QCOMPARE(recorder.lines(), QStringList{"Model already imported|Cannot add already imported model||400"});
    // The form keeps the last file that was taken.
    QCOMPARE(dialog.file()->text(), QStringLiteral("valves.ua"));
    QCOMPARE(dialog.uri()->text(), ValvesUri);

    // Typed by hand instead of chosen, Ok refuses it as well.
    dialog.file()->setText(file);
    // Emptied so that the next comparison sees the message from Ok alone and not the earlier one
    // as well.
    recorder.asked.clear();
    dialog.sltOkButtonClicked();
    QCOMPARE(recorder.lines(), QStringList{"Model already imported|Cannot add already imported model||400"});
    QCOMPARE(tableUris(), (QStringList{BaseUri, DiUri, PlantUri}));
}

// A model must come after the namespaces it requires. valves.ua needs only index 0, which gives a
// minimum of 1; Machinery needs DI, which sits at 3 here, which gives 4.
void TestDialogAddExistingModel::minimumNamespaceIndex_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("value");
    QTest::newRow("only the base namespace") << "valves.ua" << 1 << 4;
    QTest::newRow("DI at index 3") << "Opc.Ua.Machinery.NodeSet2.xml" << 4 << 4;
}

void TestDialogAddExistingModel::minimumNamespaceIndex()
{
    QFETCH(QString, file);
    loadBase();
    // Two filler namespaces take the indices 1 and 2 and so push DI to 3.
    addNamespace(QStringLiteral("urn:test:one"));
    addNamespace(QStringLiteral("urn:test:two"));
    QVERIFY(importModelFile(work(QStringLiteral("Opc.Ua.Di.NodeSet2.xml"))));
    QCOMPARE(namespaceIndex(DiUri), 3);
    Probe dialog(m_project.get(), false, m_work->path());
    // Set before the file is chosen to see what the new minimum does to it: 2 stays for valves.ua,
    // where the minimum is 1, and is raised to 4 for Machinery.
    dialog.index()->setValue(2);
    QVERIFY(dialog.chooseFile(work(file)));
    QTEST(dialog.index()->minimum(), "minimum");
    // A value at or above the minimum stays.
    QCOMPARE(dialog.index()->value(), qMax(2, dialog.index()->minimum()));
    // The indices 0 to 3 are taken, so 4 is the next free one. Both rows must accept it.
    dialog.index()->setValue(4);
    QTEST(dialog.index()->value(), "value");
}

void TestDialogAddExistingModel::templateSetStandardModel()
{
    ThrowawaySigningKeys keys;
    QVERIFY(keys.isValid());
    // The public key goes into the program folder, and the template set is signed only after it
    // has been written, since a signature covers the bytes of the file as they are at that moment.
    QVERIFY(keys.installPublicKey(m_program.path()));
    const QString set = work(QStringLiteral("own.vo2set"));
    // The brackets give the variable values for this one model. They show up below as "Di" in the
    // line edit and a ticked check box, both disabled because the set decides them.
    QVERIFY(ProjectFixture::writeFile(set, "NAME = Own\nSTANDARDMODELS = Opc.Ua.Di.NodeSet2.xml [Prefix=Di|Flag=true]\n"));
    QVERIFY(keys.sign(set));
    loadBase();
    m_project->setTemplateSet(set);
    m_project->setTemplateVariables({TemplateVariable(QStringLiteral("Prefix"), TemplateVariableType::String),
                                     TemplateVariable(QStringLiteral("Flag"), TemplateVariableType::Bool)});

    Probe dialog(m_project.get(), false, m_work->path());
    QVERIFY(dialog.chooseFile(work(QStringLiteral("Opc.Ua.Di.NodeSet2.xml"))));
    const QList<QWidget*> editors = dialog.variables();
    QCOMPARE(editors.size(), 2);
    QCOMPARE(qobject_cast<QLineEdit*>(editors.at(0))->text(), QStringLiteral("Di"));
    QVERIFY(qobject_cast<QCheckBox*>(editors.at(1))->isChecked());
    QVERIFY(!editors.at(0)->isEnabled() && !editors.at(1)->isEnabled());

    // Another file gives the editors back.
    {
        FileChoice choice(work(QStringLiteral("valves.ua")));
        dialog.sltDialogButtonClicked();
    }
    QVERIFY(editors.at(0)->isEnabled() && editors.at(1)->isEnabled());
    // Chosen again so that the model accepted below is the one from the template set.
    QVERIFY(dialog.chooseFile(work(QStringLiteral("Opc.Ua.Di.NodeSet2.xml"))));

    AskRecorder recorder;
    dialog.sltOkButtonClicked();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QString converted = work(QStringLiteral("Opc.Ua.Di.NodeSet2.ua"));
    // The generate flag is 0 here, while the same file gets 1 in convertsXmlBesideIt(), where no
    // template set lists it.
    QCOMPARE(entryLines(*m_project).last(), "Opc.Ua.Di.NodeSet2 Opc.Ua.Di.NodeSet2.ua " + DiUri + " 0");
    // The set lists the XML file, yet the converted .ua file is what has to be recognised as a
    // base model.
    QVERIFY(ProjectModel::isBaseModelFile(converted));
    QVERIFY(ProjectModel::baseModelNamespaces().contains(1));
    QVERIFY(ModelLocking::instance()->fixedModels().contains(1));
    // Values are stored as text whatever the type of the variable, so the ticked box becomes
    // "true".
    QCOMPARE(m_project->models().last()->modelVariables(),
             (QMap<QString, QString>{{"Flag", "true"}, {"Prefix", "Di"}}));
}

void TestDialogAddExistingModel::severalNamespaces_data()
{
    QTest::addColumn<bool>("allowed");
    QTest::newRow("switched on") << true;
    QTest::newRow("switched off") << false;
}

void TestDialogAddExistingModel::severalNamespaces()
{
    QFETCH(bool, allowed);
    // Written before the dialog is created and the file chosen, so the setting is in place when
    // the dialog needs it. With an empty file the feature is off.
    UserSettingsFile::write(allowed ? "[MultipleNamespaces]\nImportEnabled=true\n" : "");
    loadBase();
    AskRecorder recorder;
    Probe dialog(m_project.get(), false, m_work->path());
    const QString xml = work(QStringLiteral("line.xml"));
    if (!allowed) {
        QVERIFY(!dialog.chooseFile(xml));
        QCOMPARE(recorder.lines(),
                 QStringList{"Invalid Input|Selected file contains nodes for multiple namespaces. Cannot import file. "
                             "You can enable this experimental feature in the settings dialog.||400"});
        // Typed by hand it is refused at Ok.
        dialog.file()->setText(QStringLiteral("line.xml"));
        recorder.asked.clear();
        dialog.sltOkButtonClicked();
        QCOMPARE(recorder.lines(), QStringList{"Invalid Input|Selected file contains nodes for multiple namespaces. "
                                               "Cannot import file.||400"});
        QCOMPARE(tableUris(), QStringList{BaseUri});
        return;
    }
    QVERIFY(dialog.chooseFile(xml));
    QCOMPARE(dialog.uri()->text(), LineUris.first());
    dialog.sltOkButtonClicked();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(tableUris(), QStringList{BaseUri} + LineUris);
    // One file becomes three entries. Their texts are the file's base name, numbered from the
    // second on, while the file names come from the namespaces: "line1" belongs to cell.ua and
    // "line2" to robot.ua.
    QCOMPARE(entryLines(*m_project),
             (QStringList{"Opc.Ua.NodeSet2 Opc.Ua.NodeSet2.ua " + BaseUri + " 0", "line line.ua " + LineUris.at(0) + " 1",
                          "line1 cell.ua " + LineUris.at(1) + " 1", "line2 robot.ua " + LineUris.at(2) + " 1"}));
    for (const QString& file : {"line.ua", "cell.ua", "robot.ua"})
        QVERIFY2(QFileInfo(work(file)).isFile(), qPrintable(file));
    QCOMPARE(recorder.asked.size(), 2);
    QCOMPARE(recorder.asked.last().title, QStringLiteral("Defining multiple namespaces."));
    // The notice names the converted line.ua and not the XML file that was chosen.
    QCOMPARE(recorder.asked.last().text, QStringLiteral("File %1 is defining more than one namespace.").arg(work("line.ua")));
}

void TestDialogAddExistingModel::typedFileName_data()
{
    // The file chosen before the name was typed; empty for none.
    QTest::addColumn<QString>("chosen");
    QTest::newRow("nothing chosen") << "";
    QTest::newRow("another file chosen before") << "valves.ua";
}

// A file name typed by hand is read, converted and entered as a chosen one.
void TestDialogAddExistingModel::typedFileName()
{
    QFETCH(QString, chosen);
    loadBase();
    AskRecorder recorder;
    Probe dialog(m_project.get(), false, m_work->path());
    // In the second row a valid file has been taken before. The typed name must win over it, so
    // valves must not turn up in the namespace table at the end.
    if (!chosen.isEmpty())
        QVERIFY(dialog.chooseFile(work(chosen)));
    dialog.file()->setText(QStringLiteral("Opc.Ua.Di.NodeSet2.xml"));
    // setText() does not emit textEdited as typing would. If Ok is still disabled, the comma
    // expression calls sltModified() by hand and then looks again.
    QVERIFY(dialog.ok()->isEnabled() || (dialog.sltModified(), dialog.ok()->isEnabled()));
    dialog.sltOkButtonClicked();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(recorder.lines().size(), 1);
    QVERIFY(recorder.lines().first().startsWith(QStringLiteral("Format conversion|")));
    QCOMPARE(tableUris(), (QStringList{BaseUri, DiUri}));
    QCOMPARE(entryLines(*m_project).last(), "Opc.Ua.Di.NodeSet2 Opc.Ua.Di.NodeSet2.ua " + DiUri + " 1");
    QVERIFY(QFileInfo(work(QStringLiteral("Opc.Ua.Di.NodeSet2.ua"))).isFile());
}

// The titles are the messages expected, in order, and so tell how far the dialog gets. Damaged
// files stop at "Invalid File"; write failures appear only after the conversion has been
// announced.
void TestDialogAddExistingModel::failedAcceptanceChangesNothing_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("truncated XML") << "truncate" << "Opc.Ua.Machinery.NodeSet2.xml" << QStringList{"Invalid File"};
    QTest::newRow("schema-invalid XML") << "schema" << "Opc.Ua.Machinery.NodeSet2.xml" << QStringList{"Invalid File"};
    QTest::newRow("model file with flipped bytes") << "flip" << "valves.ua" << QStringList{"Invalid File"};
    QTest::newRow("a folder where the converted file goes")
        << "folder" << "Opc.Ua.Machinery.NodeSet2.xml" << QStringList{"File exists", "Format conversion", "Write Error"};
    QTest::newRow("a full disk while converting")
        << "full" << "Opc.Ua.Machinery.NodeSet2.xml" << QStringList{"Format conversion", "Write Error"};
    // The row makes sense only where permission bits are enforced. A superuser, for example, can
    // write into a read-only folder.
    if (permissionBitsHold()) {
        QTest::newRow("read-only conversion folder")
            << "read-only" << "Opc.Ua.Machinery.NodeSet2.xml" << QStringList{"Format conversion", "Write Error"};
    }
    QTest::newRow("existing converted file answered No")
        << "existing" << "Opc.Ua.Machinery.NodeSet2.xml" << QStringList{"File exists"};
}

void TestDialogAddExistingModel::failedAcceptanceChangesNothing()
{
    QFETCH(QString, damage);
    QFETCH(QString, file);
    QFETCH(QStringList, titles);
    loadBaseDiAndPlant();
    // A lock on the plant model and a mark of change on DI give the failed attempt some state that
    // it could lose.
    ModelLocking::instance()->lock(2);
    ModifiedNamespaces::instance()->setModified(1);
    // A model at index 2 that moves up while the new one is tried there.
    QString folder = m_work->path();
    const QString path = work(file);
    QByteArray bytes = ProjectFixture::fileContents(path);
    AskRecorder recorder;
    if (damage == QLatin1String("truncate")) {
        // Half the file is enough for a readable beginning, but the closing tags are missing.
        bytes.truncate(bytes.size() / 2);
    } else if (damage == QLatin1String("schema")) {
        bytes.replace("<UAObjectType ", "<UAObjektType ");
    } else if (damage == QLatin1String("flip")) {
        // Inverts every seventh byte of the second half. The first half stays intact, so the file
        // still begins like a proper model file.
        for (qsizetype i = bytes.size() / 2; i < bytes.size(); i += 7)
            bytes[i] = char(~bytes.at(i));
    } else if (damage == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(work(QStringLiteral("Opc.Ua.Machinery.NodeSet2.ua"))));
        // The answer Yes to "File exists" lets the dialog go on until writing fails, because a
        // folder stands where the file should go.
        recorder.answers = {AskButton::Yes};
    } else if (damage == QLatin1String("read-only")) {
        folder = work(QStringLiteral("locked"));
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(QFile::copy(path, folder + QLatin1Char('/') + file));
        // The folder can still be entered and the model in it read, but no new file can be
        // created, so the failure comes from the conversion and not from the import.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    } else if (damage == QLatin1String("existing")) {
        // If this file were overwritten, its hash in the folder picture would change.
        QVERIFY(ProjectFixture::writeFile(work(QStringLiteral("Opc.Ua.Machinery.NodeSet2.ua")), "kept"));
    }
    // Only these three cases changed the bytes in memory; the others leave the model file itself
    // intact.
    if (damage == QLatin1String("truncate") || damage == QLatin1String("schema") || damage == QLatin1String("flip"))
        QVERIFY(ProjectFixture::writeFile(path, bytes));

    const AddressSpaceSnapshot space = snapshotWholeAddressSpace();
    // Written before the folder picture is taken, so that before.vo2pro is part of it. The later
    // call writes the same path again, and with an unchanged project the hash stays equal.
    const QString projectBefore = projectText(*m_project, work(QStringLiteral("before.vo2pro")));
    const QStringList files = folderPicture(m_work->path());
    const QList<quint16> locked = ModelLocking::instance()->lockedModels();
    const QList<quint16> fixed = ModelLocking::instance()->fixedModels();
    const bool projectModified = ProjectModel::isModified();

    Probe dialog(m_project.get(), false, m_work->path());
    dialog.location()->setText(folder);
    dialog.file()->setText(file);
    // Index 2 belongs to the plant model. Trying the new model there means moving plant from 2 to
    // 3, and the failure has to bring it back.
    dialog.index()->setValue(2);
    QVERIFY(dialog.ok()->isEnabled() || (dialog.sltModified(), dialog.ok()->isEnabled()));
    {
        // The limit holds only inside this block. Created earlier or kept longer, it would also
        // hit the files that the test itself writes for its comparisons.
        std::optional<FileSizeLimit> fullDisk;
        if (damage == QLatin1String("full"))
            fullDisk.emplace();
        dialog.sltOkButtonClicked();
    }
    // Restored before the checks, because a failed one returns at once and the temporary folder
    // could then not be removed. In the other rows this is the work folder, whose owner has these
    // rights already.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QStringList asked;
    for (const UserQuestion& question : std::as_const(recorder.asked))
        asked.append(question.title);
    QCOMPARE(asked, titles);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(compareSnapshots(space, snapshotWholeAddressSpace()), QStringList());
    QCOMPARE(tableUris(), (QStringList{BaseUri, DiUri, PlantUri}));
    // This must come before the folder picture: it rewrites before.vo2pro, which the picture
    // includes.
    QCOMPARE(projectText(*m_project, work(QStringLiteral("before.vo2pro"))), projectBefore);
    QCOMPARE(folderPicture(m_work->path()), files);
    QCOMPARE(ModelLocking::instance()->lockedModels(), locked);
    QCOMPARE(ModelLocking::instance()->fixedModels(), fixed);
    QCOMPARE(ProjectModel::isModified(), projectModified);
    // 5001 is the identifier of plant's first object. Finding it at index 2 shows that the model
    // is back in its old place.
    QVERIFY(findNode(UaNodeId(5001u, 2)));
}

void TestDialogAddExistingModel::returnWithoutFile()
{
    loadBase();
    AskRecorder recorder;
    Probe dialog(m_project.get(), false, m_work->path());
    // Return normally presses the default button of a dialog. With no file given it must neither
    // ask anything nor import anything.
    QTest::keyClick(&dialog, Qt::Key_Return);
    QVERIFY(recorder.asked.isEmpty());
    // Rejected is also the result a dialog has before it is closed, so this says only that it was
    // not accepted.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(namespaceCount(), 1);
}

QUORVELLE_TEST_MAIN(TestDialogAddExistingModel)
#include "tst_dialogaddexistingmodel.moc"
