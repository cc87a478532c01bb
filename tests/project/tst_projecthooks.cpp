/*
 * Calls free functions and singletons of the core, documentation and binary format layers, and
 * checks that their answers follow the state of a ProjectModel. The tests set up a project, change
 * it by marking, locking, setting variables or removing a namespace, and then ask the lower layer
 * instead of the project. Some answers depend on which project is current, so the tests that cover
 * this call setCurrentProject() only for the rows that need it. Project state is reset before and
 * after every test function, and the encoding tests also reset and rebuild their own base model.
 */
#include "core/model/encodingnodes.h"
#include "core/model/modelcontentinformation.h"
#include "core/model/namespaceediting.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/typedictionary.h"
#include "core/values/namespacetable.h"
#include "documentation/argumentdocumentationprinter.h"
#include "encodingfixture.h"
#include "formats/binary/binaryexporter.h"
#include "formats/binary/dictionarynoderemoval.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "project/projectupdate.h"
#include "projectfixture.h"
#include "testmain.h"
#include "usersettingsfile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QStringList uris{QStringLiteral("http://opcfoundation.org/UA/"), QStringLiteral("http://quorvelle.test/DI/"),
                       QStringLiteral("http://quorvelle.test/Pumps/"), QStringLiteral("http://quorvelle.test/Valves/")};

} // namespace

// What the lower layers ask of the project through the hooks this layer
// registers.
class TestProjectHooks : public QObject
{
    Q_OBJECT

private slots:
    // One test writes user settings, so isolation has to come first: a failure here makes QtTest
    // skip all the test functions.
    void initTestCase() { QVERIFY(UserSettingsFile::isolate()); }
    void init() { ProjectFixture::reset(); }
    void cleanup() { ProjectFixture::reset(); }

    // The first free identifier depends on the node class. Object starts at 5001 until the project
    // sets 10000, and from then on both uniqueNodeId() and defaultNodeIdStart() answer 10000.
    // Variable is not in the map that was set and keeps its 6001.
    void newNodesStartAtTheProjectsIdentifiers()
    {
        ProjectModel project;
        ProjectFixture::addModels(project, QStringLiteral("/p"), uris);
        QCOMPARE(uniqueNodeId(RoDidiNode::Object, 2), UaNodeId(5001, 2));
        ProjectModel::setDefaultNodeIds({{RoDidiNode::Object, 10000}});
        QCOMPARE(uniqueNodeId(RoDidiNode::Object, 2), UaNodeId(10000, 2));
        QCOMPARE(uniqueNodeId(RoDidiNode::Variable, 2), UaNodeId(6001, 2));
        QCOMPARE(defaultNodeIdStart(RoDidiNode::Object), 10000);
    }

    // Two separate reasons refuse an edit here: namespace 1 is a base model and namespace 3 is
    // locked. Namespaces 0 and 2 stay editable, which shows that neither state spills over to its
    // neighbours, and unlocking 3 makes it editable again.
    void lockedAndFixedModelsCannotBeEdited()
    {
        ProjectModel project;
        const QList<ProjectModelNodeModel*> entries = ProjectFixture::addModels(project, QStringLiteral("/p"), uris);
        project.markAsBaseModel(entries.at(1));
        QVERIFY(ModelLocking::instance()->lock(3));
        QCOMPARE(canEditNamespace(0), true);
        QCOMPARE(canEditNamespace(1), false);
        QCOMPARE(canEditNamespace(2), true);
        QCOMPARE(canEditNamespace(3), false);
        QVERIFY(ModelLocking::instance()->unlock(3));
        QCOMPARE(canEditNamespace(3), true);
    }

    // The name is looked up in order: "NamespaceName" wins over "Namespace", and "TypeDictionary"
    // is used when neither is set. Both variables remain set on the entry at the end, so the last
    // name for model 2 can only come from that precedence.
    void modelVariablesReachTheTypeDictionary()
    {
        ProjectModel project;
        const QList<ProjectModelNodeModel*> entries = ProjectFixture::addModels(project, QStringLiteral("/p"), uris);
        QCOMPARE(typeDictionaryName(2), QStringLiteral("TypeDictionary"));
        entries.at(2)->setModelVariable(QStringLiteral("Namespace"), QStringLiteral("Pumps"));
        QCOMPARE(typeDictionaryName(2), QStringLiteral("Pumps"));
        entries.at(2)->setModelVariable(QStringLiteral("NamespaceName"), QStringLiteral("PumpTypes"));
        QCOMPARE(typeDictionaryName(2), QStringLiteral("PumpTypes"));
        QCOMPARE(modelVariable(3, QStringLiteral("NamespaceName")), QString());
        // The variable follows its model when a model below it goes.
        ProjectUpdate::instance()->removeModel(1);
        // Removing namespace 1 moves 2 down to 1 and 3 down to 2. "PumpTypes" must therefore be
        // found at 1, and index 2 now belongs to the model without variables, which falls back to
        // the default name.
        QCOMPARE(typeDictionaryName(1), QStringLiteral("PumpTypes"));
        QCOMPARE(typeDictionaryName(2), QStringLiteral("TypeDictionary"));
    }

    void argumentPrinterFollowsTheTemplateSet_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("set");
        QTest::addColumn<bool>("dotNet");
        QTest::newRow("no project") << false << QString() << false;
        QTest::newRow("no template set") << true << QString() << false;
        QTest::newRow(".NET set") << true << QStringLiteral("/sets/ua-net/ua-net.vo2set") << true;
        // A folder named "dotnet" in the path must not be enough to choose the .NET printer.
        QTest::newRow("C++ set") << true << QStringLiteral("/sets/dotnet/cpp.vo2set") << false;
    }

    void argumentPrinterFollowsTheTemplateSet()
    {
        QFETCH(bool, open);
        QFETCH(QString, set);
        QFETCH(bool, dotNet);
        ProjectModel project;
        // In the first row the project exists but is not made current, so the lower layer has to
        // cope without an open project and report an empty template set path.
        if (open)
            ProjectModel::setCurrentProject(&project);
        if (!set.isEmpty())
            project.setTemplateSet(set);
        QCOMPARE(templateSetPath(), set);
        // The caller owns the printer that is returned, so it is held in a unique_ptr. The cast
        // below gives null for any other kind of printer, which is what the rows with dotNet false
        // expect.
        const std::unique_ptr<ArgumentDocumentationPrinter> printer(createArgumentDocumentationPrinter());
        QCOMPARE(dynamic_cast<DotNetArgumentPrinter*>(printer.get()) != nullptr, dotNet);
    }

    // The flag cleared at namespace 3 has to be read at 2 once namespace 1 is gone, and the count
    // drops from 4 to 3. Checking the count alone would miss an entry removed at the wrong
    // position.
    void contentInformationFollowsRemovedModels()
    {
        ProjectModel project;
        ProjectFixture::addModels(project, QStringLiteral("/p"), uris);
        ModelContentInformation::instance()->setHasDictionary(3, false);
        QCOMPARE(ModelContentInformation::instance()->count(), 4);
        ProjectUpdate::instance()->removeModel(1);
        QCOMPARE(ModelContentInformation::instance()->count(), 3);
        QVERIFY(!ModelContentInformation::instance()->hasDictionary(2));
        // A new registry is connected as the first was.
        ModelContentInformation::deleteInstance();
        // The new instance is told of two models by hand. The removal must then bring its count
        // from 2 to 1; an instance that was not connected to ProjectUpdate would stay at 2.
        ModelContentInformation::instance()->existingModelAdded(0);
        ModelContentInformation::instance()->existingModelAdded(1);
        ProjectUpdate::instance()->removeModel(1);
        QCOMPARE(ModelContentInformation::instance()->count(), 1);
    }

    // Imported models lose their dictionary nodes when the settings ask for
    // it, but never a model that may not be changed.
    void dictionaryNodesOfLockedModelsStay_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("kept");
        QTest::newRow("open model") << QStringLiteral("open") << false;
        QTest::newRow("locked model") << QStringLiteral("locked") << true;
        QTest::newRow("base model") << QStringLiteral("base") << true;
    }

    // The dictionary nodes are built before the project exists, so that neither a lock nor a base
    // model mark can interfere with making them. Only afterwards is namespace 1 opened to removal,
    // locked or marked as base, according to the row.
    void dictionaryNodesOfLockedModelsStay()
    {
        QFETCH(QString, state);
        QFETCH(bool, kept);
        EncodingFixture::reset();
        EncodingFixture::buildBaseModel();
        ModelContentInformation::instance()->newModelAdded(1);
        ModelContentInformation::instance()->setHasDictionary(1, true);
        EncodingFixture::structure(3001, QStringLiteral("Pump"), {EncodingFixture::ns0(6)});
        updateEncodingNodes(1, EncodingNodeOptions(EncodingNodeOptions::WithDictionaries, EncodingNodeOptions::KeepJson));
        // The dictionaries are below the two type systems.
        auto dictionaries = []() {
            return EncodingFixture::targetNames(findNode(EncodingFixture::ns0(93)), EncodingFixture::ns0(47))
                   + EncodingFixture::targetNames(findNode(EncodingFixture::ns0(92)), EncodingFixture::ns0(47));
        };
        const QStringList built = dictionaries();
        // Without any dictionary to begin with, the rows that keep them and the row that removes
        // them would expect the same empty list, and the test would prove nothing.
        QVERIFY(!built.isEmpty());
        ProjectModel project;
        const QList<ProjectModelNodeModel*> entries = ProjectFixture::addModels(
            project, QStringLiteral("/p"), {namespaceUri(0), QString::fromLatin1(EncodingFixture::ModelUri)});
        if (state == QLatin1String("locked"))
            QVERIFY(ModelLocking::instance()->lock(1));
        else if (state == QLatin1String("base"))
            project.markAsBaseModel(entries.at(1));
        UserSettingsFile::write("[DataTypes]\nDictionaryImport=1\n");
        removeDataTypeDictionaryNodes(1);
        // The settings go before the comparison, because a failed QCOMPARE returns from the
        // function at once and would leave them to later tests.
        UserSettingsFile::remove();
        QCOMPARE(dictionaries(), kept ? built : QStringList());
    }

    void baseModelsAreNeverWritten_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("base");
        QTest::addColumn<bool>("written");
        QTest::newRow("base model of the open project") << true << true << false;
        QTest::newRow("own model of the open project") << true << false << true;
        QTest::newRow("base model of a project that is not open") << false << true << true;
    }

    // The base mark counts only through the current project. In the third row namespace 0 is
    // marked in a project that was not made current, and the export still goes ahead.
    void baseModelsAreNeverWritten()
    {
        QFETCH(bool, open);
        QFETCH(bool, base);
        QFETCH(bool, written);
        EncodingFixture::reset();
        EncodingFixture::buildBaseModel();
        ProjectModel project;
        const QList<ProjectModelNodeModel*> entries = ProjectFixture::addModels(
            project, QStringLiteral("/p"), {namespaceUri(0), QString::fromLatin1(EncodingFixture::ModelUri)});
        if (open)
            ProjectModel::setCurrentProject(&project);
        if (base)
            project.markAsBaseModel(entries.at(0));
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("base.ua"));
        BinaryExporter exporter;
        QCOMPARE(exporter.exportModel(file, namespaceUri(0)), written);
        // The folder is new, so a file found here comes from this export. A refused export must
        // not leave even a partial file behind.
        QCOMPARE(QFileInfo::exists(file), written);
    }
};

QUORVELLE_TEST_MAIN(TestProjectHooks)
#include "tst_projecthooks.moc"
