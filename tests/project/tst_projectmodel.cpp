/*
 * Drives a ProjectModel through its item model interface and its static functions and compares the
 * answers with fixed expectations. Most tests fill the project with ProjectFixture::addModels(),
 * where the position of a URI in the list is the namespace index used in the checks. Colours,
 * model variables, base models, the current namespace and the modified flag are reached through
 * static functions, so they do not belong to one object and must be reset between tests. Several
 * tests clear the modified flag after their setup, so that the check sees only the step under
 * test. Insertions, removals and locks go through ProjectUpdate and ModelLocking, and the project
 * has to follow them.
 */
#include "core/model/modelcontentinformation.h"
#include "core/values/namespacetable.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "project/projectupdate.h"
#include "projectfixture.h"
#include "testmain.h"
#include "tracecapture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QString baseUri = QStringLiteral("http://opcfoundation.org/UA/");

// The number in a URI is its own index: uris(3) gives the base URI, M1 and M2 for namespaces 0, 1
// and 2. After an insertion or removal the name thus still tells where a model started. The base
// URI is there even for a count of 0.
QStringList uris(int count)
{
    QStringList result{baseUri};
    for (int i = 1; i < count; ++i)
        result.append(QStringLiteral("http://quorvelle.test/M%1/").arg(i));
    return result;
}

// Keeps the order of project.models(), so a comparison checks the positions of the entries as well
// as their presence.
QStringList entryFiles(const ProjectModel& project)
{
    QStringList files;
    for (const ProjectModelNodeModel* entry : project.models())
        files.append(entry->fileName());
    return files;
}

} // namespace

class TestProjectModel : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs both functions around every data row too, so no row sees the static state left
    // by the one before.
    void init() { ProjectFixture::reset(); }
    void cleanup() { ProjectFixture::reset(); }

    void newProjectTree()
    {
        ProjectModel project;
        // The tester stays attached during the whole test and checks the model's structure and
        // signals as rows are added, reporting any inconsistency as a test failure.
        QAbstractItemModelTester tester(&project, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(project.rowCount(), 1);
        const QModelIndex root = project.index(0, 0);
        QCOMPARE(root.data().toString(), QStringLiteral("Root"));
        // A new project already has its two fixed branches, with models at row 0 and templates at
        // row 1. The model entries added later go below row 0.
        QCOMPARE(project.rowCount(root), 2);
        QCOMPARE(project.index(0, 0, root).data().toString(), QStringLiteral("Models"));
        QCOMPARE(project.index(1, 0, root).data().toString(), QStringLiteral("Templates"));
        QCOMPARE(project.rowCount(project.index(0, 0, root)), 0);
        QCOMPARE(project.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Item"));
        QVERIFY(!project.headerData(0, Qt::Vertical).isValid());
        // The root answers whatever row is asked for at the top.
        QCOMPARE(project.index(5, 0).internalPointer(), static_cast<void*>(project.rootNode()));
        // Only the top level is lenient about rows. Below the root, row 2 is past the two branches
        // and gives an invalid index.
        QVERIFY(!project.index(2, 0, root).isValid());
        QCOMPARE(project.flags(root), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        QCOMPARE(project.flags(QModelIndex()), Qt::NoItemFlags);

        ProjectFixture::addModels(project, QStringLiteral("/p"), uris(3));
        project.setProjectName(QStringLiteral("Pumps"));
        // The root shows "Root" only as long as the project has no name.
        QCOMPARE(root.data().toString(), QStringLiteral("Pumps"));
        const QModelIndex models = project.index(0, 0, root);
        QCOMPARE(project.rowCount(models), 3);
        QCOMPARE(project.parent(project.index(2, 0, models)), models);
        QCOMPARE(project.index(1, 0, models).data().toString(), QStringLiteral("M1"));
    }

    // setData() returns false in both calls, yet the two differ: an invalid index leaves the
    // modified flag alone, while a valid one sets it. The displayed text stays "Root", so the
    // value itself is not taken.
    void setDataIsRefusedYetModifies()
    {
        ProjectModel project;
        QVERIFY(!ProjectModel::isModified());
        QVERIFY(!project.setData(QModelIndex(), QStringLiteral("x")));
        QVERIFY(!ProjectModel::isModified());
        QVERIFY(!project.setData(project.index(0, 0), QStringLiteral("x")));
        QVERIFY(ProjectModel::isModified());
        QCOMPARE(project.index(0, 0).data().toString(), QStringLiteral("Root"));
    }

    // The same path is refused for a .ua model but accepted twice for .csv and .bsd files.
    void addModelTwice_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("refused");
        QTest::newRow("csv") << QStringLiteral("/p/ids.csv") << QStringLiteral("/p/ids.csv") << false;
        QTest::newRow("bsd") << QStringLiteral("/p/types.bsd") << QStringLiteral("/p/types.bsd") << false;
        QTest::newRow("model") << QStringLiteral("/p/model.ua") << QStringLiteral("/p/model.ua") << true;
        // Only the exact spelling counts as the same file.
        QTest::newRow("case differs") << QStringLiteral("/p/model.ua") << QStringLiteral("/p/Model.ua") << false;
    }

    void addModelTwice()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, refused);
        addNamespace(baseUri);
        ProjectModel project;
        project.appendModel(new ProjectModelNodeModel(QStringLiteral("a"), first, baseUri));
        // Both the count and the modified flag are taken as a baseline after the first entry, so
        // the checks below measure only the second one.
        const int contentEntries = ModelContentInformation::instance()->count();
        ProjectModel::setModified(false);

        TraceCapture trace;
        // Ownership depends on the outcome. The project takes an entry it accepts, so the pointer
        // is released; a refused entry stays with the caller, and the unique_ptr deletes it.
        auto entry = std::make_unique<ProjectModelNodeModel>(QStringLiteral("b"), second, baseUri);
        project.appendModel(entry.get());
        if (!refused)
            entry.release();

        // Colours and variable maps run parallel to the entries, so a refused entry must not leave
        // an extra element in either list.
        const int entries = refused ? 1 : 2;
        QCOMPARE(project.models().size(), entries);
        QCOMPARE(ProjectModel::modelColors().size(), entries);
        QCOMPARE(ProjectModel::modelVariableMaps().size(), entries);
        QCOMPARE(ProjectModel::isModified(), !refused);
        QCOMPARE(trace.lines(), refused ? QStringList{QStringLiteral("Model %1 already existing").arg(second)}
                                        : QStringList());
        // Accepted .csv and .bsd files become entries of the project but not of
        // ModelContentInformation. The second "/p/ids.csv" makes two entries and leaves the
        // content count as it was, while "/p/Model.ua" raises both.
        const bool counted =
            !refused && !second.endsWith(QLatin1String(".csv")) && !second.endsWith(QLatin1String(".bsd"));
        QCOMPARE(ModelContentInformation::instance()->count(), counted ? contentEntries + 1 : contentEntries);
    }

    // Appending an entry completes its variables from the template: "NamespacePrefix" is added
    // with an empty value, and "Namespace", which was set before, keeps "Pumps". The entry and the
    // static map at index 1 must agree afterwards.
    void addedEntryGetsEveryTemplateVariable()
    {
        addNamespace(baseUri);
        addNamespace(QStringLiteral("http://quorvelle.test/A/"));
        ProjectModel project;
        project.setTemplateVariables({TemplateVariable(QStringLiteral("NamespacePrefix")),
                                      TemplateVariable(QStringLiteral("Namespace"))});
        project.appendModel(new ProjectModelNodeModel(QStringLiteral("base"), QStringLiteral("/p/base.ua"), baseUri));
        auto* entry = new ProjectModelNodeModel(QStringLiteral("a"), QStringLiteral("/p/a.ua"),
                                                QStringLiteral("http://quorvelle.test/A/"));
        entry->setModelVariable(QStringLiteral("Namespace"), QStringLiteral("Pumps"));
        project.appendModel(entry);

        const QMap<QString, QString> expected{{QStringLiteral("Namespace"), QStringLiteral("Pumps")},
                                              {QStringLiteral("NamespacePrefix"), QString()}};
        QCOMPARE(entry->modelVariables(), expected);
        QCOMPARE(ProjectModel::modelVariableMaps().value(1), expected);
        QCOMPARE(ProjectModel::modelVariable(QStringLiteral("Namespace"), 1), QStringLiteral("Pumps"));
        // modelVariable() gives an empty string both for an empty value and for a missing one, so
        // the key itself has to be looked for in the map. Index 7 below has no model at all and
        // also gives an empty string.
        QVERIFY(ProjectModel::modelVariableMaps().value(1).contains(QStringLiteral("NamespacePrefix")));
        QCOMPARE(ProjectModel::modelVariable(QStringLiteral("Namespace"), 7), QString());
        QCOMPARE(ProjectModel::currentNamespaceIndex(), quint16(1));
    }

    void markAsBaseModelMovesCurrentNamespace_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("expected");
        QTest::newRow("current 2 marked") << 2 << 3;
        QTest::newRow("current 3 marked") << 3 << 2;
    }

    // Namespaces 0 and 1 are marked first, so that exactly one model is left once the current one
    // is marked too. With 2 current the target moves to 3; with 3 current no later model is left
    // and it moves back to 2.
    void markAsBaseModelMovesCurrentNamespace()
    {
        QFETCH(int, current);
        QFETCH(int, expected);
        ProjectModel project;
        const QList<ProjectModelNodeModel*> entries = ProjectFixture::addModels(project, QStringLiteral("/p"), uris(4));
        project.markAsBaseModel(entries.at(0));
        project.markAsBaseModel(entries.at(1));
        ProjectModel::selectModel(entries.at(current));
        QCOMPARE(ProjectModel::currentNamespaceIndex(), quint16(current));
        // Cleared here because the check below expects that marking a base model does not count as
        // a change to the project.
        ProjectModel::setModified(false);

        project.markAsBaseModel(entries.at(current));
        QCOMPARE(ProjectModel::currentNamespaceIndex(), quint16(expected));
        QVERIFY(!ProjectModel::isModified());
        QCOMPARE(ProjectModel::baseModelNamespaces(), (QList<quint16>{0, 1, quint16(current)}));
        // A base model is already closed to editing, so it cannot be locked in addition.
        QVERIFY(!ModelLocking::instance()->canLock(quint16(current)));
        // A base model is never selected as the target of new nodes.
        ProjectModel::selectModel(entries.at(0));
        QCOMPARE(ProjectModel::currentNamespaceIndex(), quint16(expected));
        // Marking twice changes nothing.
        project.markAsBaseModel(entries.at(current));
        // Three files are 0, 1 and the current one; a second entry for the same model would make
        // it four.
        QCOMPARE(ProjectModel::baseModelFiles().size(), 3);
    }

    // Marking 0 leaves 1 as the target. Marking 1 as well leaves no model to move to, so the index
    // stays at 1 even though that is now a base model. Callers cannot take the current namespace
    // as proof that it may be edited.
    void markAsBaseModelWhenAllAreBase()
    {
        ProjectModel project;
        const QList<ProjectModelNodeModel*> entries = ProjectFixture::addModels(project, QStringLiteral("/p"), uris(2));
        project.markAsBaseModel(entries.at(0));
        QCOMPARE(ProjectModel::currentNamespaceIndex(), quint16(1));
        project.markAsBaseModel(entries.at(1));
        QCOMPARE(ProjectModel::currentNamespaceIndex(), quint16(1));
    }

    void additionalModelFileName_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("expected");
        QTest::newRow("last part") << QStringLiteral("http://quorvelle.test/Foo/") << QString()
                                   << QStringLiteral("/p/foo.ua");
        QTest::newRow("only separators") << QStringLiteral("///") << QString()
                                         << QStringLiteral("/p/additionalmodel1.ua");
        QTest::newRow("taken") << QStringLiteral("urn:x/Foo") << QStringLiteral("/p/foo.ua")
                               << QStringLiteral("/p/foo.uaex");
        QTest::newRow("taken twice") << QStringLiteral("urn:x/Foo") << QStringLiteral("/p/foo.ua|/p/foo.uaex")
                                     << QStringLiteral("/p/foo.uaexex");
    }

    void additionalModelFileName()
    {
        QFETCH(QString, uri);
        QFETCH(QString, existing);
        QFETCH(QString, expected);
        addNamespace(baseUri);
        ProjectModel project;
        // Several taken files share one column, separated by '|'. Empty parts are skipped, so a
        // row without taken files adds no entry.
        for (const QString& file : existing.split(QLatin1Char('|'), Qt::SkipEmptyParts))
            project.appendModel(new ProjectModelNodeModel(QStringLiteral("x"), file, baseUri));
        QCOMPARE(project.additionalModelFileName(QStringLiteral("/p/sub/../a.xml"), uri), expected);
    }

    // The node classes are single bits from 1 to 128. A value outside them, such as 0 or 256,
    // starts at 1.
    void defaultNodeIdStart_data()
    {
        QTest::addColumn<int>("nodeClass");
        QTest::addColumn<int>("start");
        QTest::newRow("Object") << 1 << 5001;
        QTest::newRow("Variable") << 2 << 6001;
        QTest::newRow("Method") << 4 << 7001;
        QTest::newRow("ObjectType") << 8 << 1001;
        QTest::newRow("VariableType") << 16 << 2001;
        QTest::newRow("ReferenceType") << 32 << 4001;
        QTest::newRow("DataType") << 64 << 3001;
        QTest::newRow("View") << 128 << 8001;
        QTest::newRow("no class") << 256 << 1;
        QTest::newRow("unspecified") << 0 << 1;
    }

    void defaultNodeIdStart()
    {
        QFETCH(int, nodeClass);
        QFETCH(int, start);
        QCOMPARE(ProjectModel::defaultNodeIdStart(nodeClass), start);
        {
            // The inner scope destroys the project before the last check. The starts are static,
            // so without that clean-up the 10000 would also apply to whatever project comes next.
            // An own start is accepted even for 0 and 256.
            ProjectModel project;
            ProjectModel::setDefaultNodeId(nodeClass, 10000);
            QCOMPARE(ProjectModel::defaultNodeIdStart(nodeClass), 10000);
        }
        // The project's own starts go with it.
        QCOMPARE(ProjectModel::defaultNodeIdStart(nodeClass), start);
    }

    void modelColors()
    {
        ProjectModel project;
        ProjectFixture::addModels(project, QStringLiteral("/p"), uris(2));
        ProjectModel::setModified(false);
        QCOMPARE(ProjectModel::modelColor(1), QColor(Qt::blue));
        // Two models use indexes 0 and 1, so 2 is out of range. Reading it gives the default blue,
        // and setting it is ignored: the list does not grow and the project is not marked as
        // modified.
        QCOMPARE(ProjectModel::modelColor(2), QColor(Qt::blue));
        ProjectModel::setModelColor(2, Qt::red);
        QVERIFY(!ProjectModel::isModified());
        QCOMPARE(ProjectModel::modelColors().size(), 2);
        ProjectModel::setModelColor(1, Qt::red);
        QVERIFY(ProjectModel::isModified());
        QCOMPARE(ProjectModel::modelColor(1), QColor(Qt::red));
        // A new project starts with no colours.
        ProjectModel next;
        QVERIFY(ProjectModel::modelColors().isEmpty());
    }

    // Only a real change counts. The empty value of a new project and the repeated "urn:ext"
    // neither emit the signal nor set the modified flag, so the signal count stays at 1 after the
    // third call.
    void defaultExtensionNamespace()
    {
        ProjectModel project;
        QSignalSpy changed(&project, &ProjectModel::defaultNamespaceChanged);
        project.setDefaultExtensionNamespace(QString());
        QCOMPARE(changed.count(), 0);
        QVERIFY(!ProjectModel::isModified());
        project.setDefaultExtensionNamespace(QStringLiteral("urn:ext"));
        QCOMPARE(changed.count(), 1);
        QVERIFY(ProjectModel::isModified());
        ProjectModel::setModified(false);
        project.setDefaultExtensionNamespace(QStringLiteral("urn:ext"));
        QCOMPARE(changed.count(), 1);
        QVERIFY(!ProjectModel::isModified());
    }

    // Path and mappings together make a documentation the same. The repeated pair is dropped
    // without marking the project as modified, but the same path with empty mappings is a second
    // documentation.
    void documentationsAreKeptOnce()
    {
        ProjectModel project;
        const QMap<QString, quint16> mappings{{QStringLiteral("di"), 1}};
        project.addDocumentation(QStringLiteral("/d/a.txt"), mappings);
        ProjectModel::setModified(false);
        project.addDocumentation(QStringLiteral("/d/a.txt"), mappings);
        QVERIFY(!ProjectModel::isModified());
        project.addDocumentation(QStringLiteral("/d/a.txt"), {});
        QVERIFY(ProjectModel::isModified());
        QCOMPARE(project.documentations().size(), 2);
    }

    // The lock is set on ModelLocking and not on the project, which has to hear of it by itself.
    // One dataChanged for row 2 means that only the entry concerned is repainted, and a lock
    // counts as a change to the project.
    void lockingChangesRepaintTheEntry()
    {
        ProjectModel project;
        ProjectFixture::addModels(project, QStringLiteral("/p"), uris(3));
        ProjectModel::setModified(false);
        QSignalSpy changed(&project, &QAbstractItemModel::dataChanged);
        QVERIFY(ModelLocking::instance()->lock(2));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toModelIndex().row(), 2);
        QVERIFY(ProjectModel::isModified());
    }

    // The colours, model variables and base models of the models above an
    // inserted or removed namespace stay with their models.
    void perNamespaceListsFollowTheModels()
    {
        ProjectModel project;
        ProjectModel::setCurrentProject(&project);
        QAbstractItemModelTester tester(&project, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QList<ProjectModelNodeModel*> entries = ProjectFixture::addModels(project, QStringLiteral("/p"), uris(4));
        project.markAsBaseModel(entries.at(0));
        project.markAsBaseModel(entries.at(2));
        // Every model gets values that name its original index: red 20 and "P2" belong to M2
        // wherever it moves. A list that did not shift with the others shows up as a wrong number.
        for (int i = 0; i < 4; ++i) {
            ProjectModel::setModelColor(i, QColor(i * 10, 0, 0));
            entries.at(i)->setModelVariable(QStringLiteral("NamespacePrefix"), QStringLiteral("P%1").arg(i));
        }

        const QString inserted = QStringLiteral("http://quorvelle.test/New/");
        QVERIFY(ProjectUpdate::instance()->insertModel(2, inserted));
        auto* entry = new ProjectModelNodeModel(QStringLiteral("New"), QStringLiteral("/p/new.ua"), inserted);
        // The namespace is inserted first and its entry added afterwards at the same index. M2 and
        // M3 move to 3 and 4, and the new entry at 2 starts with the default blue instead of
        // taking over the colour of M2.
        project.addModel(2, entry);
        entry->setModelVariable(QStringLiteral("NamespacePrefix"), QStringLiteral("N"));

        QCOMPARE(entryFiles(project), (QStringList{QStringLiteral("/p/UA.ua"), QStringLiteral("/p/M1.ua"),
                                                   QStringLiteral("/p/new.ua"), QStringLiteral("/p/M2.ua"),
                                                   QStringLiteral("/p/M3.ua")}));
        QCOMPARE(ProjectModel::modelColors(), (QList<QColor>{QColor(0, 0, 0), QColor(10, 0, 0), QColor(Qt::blue),
                                                             QColor(20, 0, 0), QColor(30, 0, 0)}));
        QStringList prefixes;
        for (int i = 0; i < 5; ++i)
            prefixes.append(ProjectModel::modelVariable(QStringLiteral("NamespacePrefix"), i));
        QCOMPARE(prefixes, (QStringList{"P0", "P1", "N", "P2", "P3"}));
        QCOMPARE(ProjectModel::baseModelNamespaces(), (QList<quint16>{0, 3}));
        // The lock of a base model has to move with it from 2 to 3; left behind, it would close
        // the new model and open M2.
        QVERIFY(ModelLocking::instance()->isLocked(3));
        QVERIFY(!ModelLocking::instance()->isLocked(2));

        QCOMPARE(ProjectModel::currentNamespaceIndex(), quint16(2));

        // M1 goes, so the indexes above it drop by one: the new model moves from 2 to 1 and the
        // base model M2 from 3 to 2. The current namespace has to follow the same step.
        ProjectUpdate::instance()->removeModel(1);
        // New nodes still go to the model that was current.
        QCOMPARE(ProjectModel::currentNamespaceIndex(), quint16(1));
        QCOMPARE(entryFiles(project), (QStringList{QStringLiteral("/p/UA.ua"), QStringLiteral("/p/new.ua"),
                                                   QStringLiteral("/p/M2.ua"), QStringLiteral("/p/M3.ua")}));
        QCOMPARE(ProjectModel::modelColors(),
                 (QList<QColor>{QColor(0, 0, 0), QColor(Qt::blue), QColor(20, 0, 0), QColor(30, 0, 0)}));
        prefixes.clear();
        for (int i = 0; i < 4; ++i)
            prefixes.append(ProjectModel::modelVariable(QStringLiteral("NamespacePrefix"), i));
        QCOMPARE(prefixes, (QStringList{"P0", "N", "P2", "P3"}));
        QCOMPARE(ProjectModel::baseModelNamespaces(), (QList<quint16>{0, 2}));
        // Asks by URI instead of index, which must give the same answer after the shifts.
        QVERIFY(project.isBaseModelNamespace(QStringLiteral("http://quorvelle.test/M2/")));

        // A removed base model leaves the base-model lists.
        ProjectUpdate::instance()->removeModel(2);
        QCOMPARE(ProjectModel::baseModelNamespaces(), (QList<quint16>{0}));
        QCOMPARE(ProjectModel::baseModelFiles(), QStringList{QStringLiteral("/p/UA.ua")});
        QCOMPARE(ProjectModel::modelColors().size(), 3);
        QCOMPARE(ProjectModel::modelVariableMaps().size(), 3);
    }

    // A namespace taken back before it got an entry (a failed import) leaves
    // the entries of the models above it, and their colours.
    void removedNamespaceWithoutEntry()
    {
        ProjectModel project;
        ProjectModel::setCurrentProject(&project);
        ProjectFixture::addModels(project, QStringLiteral("/p"), uris(3));
        ProjectModel::setModelColor(2, QColor(20, 0, 0));
        // Only the namespace is inserted, with no addModel() after it, so namespaces and entries
        // are out of step for a moment. Taking away the entry at position 1 on removal would
        // delete M1, which has to stay.
        QVERIFY(ProjectUpdate::instance()->insertModel(1, QStringLiteral("http://quorvelle.test/Failed/")));
        ProjectUpdate::instance()->removeModel(1);
        QCOMPARE(entryFiles(project), (QStringList{QStringLiteral("/p/UA.ua"), QStringLiteral("/p/M1.ua"),
                                                   QStringLiteral("/p/M2.ua")}));
        QCOMPARE(ProjectModel::modelColor(2), QColor(20, 0, 0));
    }
};

QUORVELLE_TEST_MAIN(TestProjectModel)
#include "tst_projectmodel.moc"
