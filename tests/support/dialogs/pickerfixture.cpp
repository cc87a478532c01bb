/*
 * Builds the address space, the open project and the pickers that dialog tests work on, and reads
 * results back from views, models and the settings file. The standard models have to be loaded
 * first: the user model hangs its nodes below base nodes found through the registry, and the
 * project takes its base namespaces from the loaded models. The address space, the current
 * project, the locks and the modified marks are shared by the whole process, so a test that
 * changes them resets them through these functions. Rebuilding deletes the user nodes, so pointers
 * to them must be looked up again afterwards.
 */
#include "pickerfixture.h"

#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/values/daenumeration.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "treefixture.h"
#include "typemodels.h"
#include "usersettingsfile.h"
#include "views/uainformationmodel.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QFile>
#include <QItemSelectionModel>
#include <QTreeView>

namespace PickerFixture {

namespace {

const char* const UserUri = "urn:test:dialogs";

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

} // namespace

bool loadModels()
{
    // 0 is not tried yet, 1 loaded, 2 failed. A failure is remembered too: later calls answer
    // false at once instead of loading on top of a half-filled address space.
    static int state = 0;
    if (state == 0) {
        state = TypeModels::loadStandardModels() ? 1 : 2;
        if (state == 1)
            rebuildUserModel();
    }
    return state == 1;
}

bool reloadModels()
{
    TreeFixture::reset();
    if (!TypeModels::loadStandardModels())
        return false;
    rebuildUserModel();
    return true;
}

quint16 userNamespace()
{
    // Kept as int until the check is done: a negative answer cast to quint16 would look like a
    // high but valid index. The namespace is added on first use, so calling this, or user(), can
    // lengthen the namespace table.
    int ns = namespaceIndex(QString::fromLatin1(UserUri));
    if (ns < 0)
        ns = addNamespace(QString::fromLatin1(UserUri));
    return quint16(ns);
}

quint16 diNamespace()
{
    return TypeModels::diIndex();
}

UaNodeId user(quint32 id)
{
    return UaNodeId(id, userNamespace());
}

RoDidiNode* userNode(quint32 id)
{
    return findNode(user(id));
}

RoDidiNode* baseNode(quint32 id)
{
    return findNode(ns0(id));
}

void rebuildUserModel()
{
    // The list holds QPointers, so a node that went away with an earlier one reads as null here,
    // and deleting null does nothing. The namespace itself stays in the table, which keeps its
    // index the same over a rebuild.
    const quint16 ns = userNamespace();
    // A node may take others with it (a declaration its instances).
    for (const QPointer<RoDidiNode>& node : namespaceNodes(ns))
        delete node.data();
    using namespace TreeFixture;
    const UaNodeId hasComponent = ns0(StandardNodeIds::HasComponent);
    const UaNodeId organizes = ns0(StandardNodeIds::Organizes);
    // Types are made before the instances further down, because Motor and Speed take their type
    // definitions from motorType and speedType.
    RoDidiNode* motorType = node(RoDidiNode::ObjectType, user(1001), QStringLiteral("MotorType"));
    subtype(ns0(StandardNodeIds::BaseObjectType), motorType);
    const UaNodeId mandatory = ns0(StandardNodeIds::ModellingRule_Mandatory);
    declaration(motorType, RoDidiNode::Object, user(5010), QStringLiteral("Brake"), hasComponent,
                ns0(StandardNodeIds::BaseObjectType), mandatory);
    declaration(motorType, RoDidiNode::Variable, user(6010), QStringLiteral("Torque"), hasComponent,
                ns0(StandardNodeIds::BaseDataVariableType), mandatory);
    // A method has no type definition, hence the empty NodeId in the place where Brake and Torque
    // name their type.
    declaration(motorType, RoDidiNode::Method, user(7010), QStringLiteral("Start"), hasComponent, UaNodeId(),
                mandatory);
    RoDidiNode* driveType = node(RoDidiNode::ObjectType, user(1002), QStringLiteral("DriveType"));
    driveType->setIsAbstract(true);
    subtype(ns0(StandardNodeIds::BaseObjectType), driveType);
    RoDidiNode* speedType = node(RoDidiNode::VariableType, user(2001), QStringLiteral("SpeedType"));
    subtype(ns0(StandardNodeIds::BaseDataVariableType), speedType);
    RoDidiNode* flags = node(RoDidiNode::DataType, user(3001), QStringLiteral("Flags"));
    subtype(ns0(StandardNodeIds::UInt32), flags);
    // An enumeration definition on an unsigned integer makes an option set.
    if (auto* type = asDataType(flags))
        type->setDefinition(new DaEnumeration());
    RoDidiNode* counter = node(RoDidiNode::DataType, user(3002), QStringLiteral("Counter"));
    subtype(ns0(StandardNodeIds::Int32), counter);
    subtype(ns0(StandardNodeIds::Enumeration), node(RoDidiNode::DataType, user(3003), QStringLiteral("Mode")));
    subtype(ns0(StandardNodeIds::Structure), node(RoDidiNode::DataType, user(3004), QStringLiteral("Pose")));

    RoDidiNode* plant = child(baseNode(StandardNodeIds::ObjectsFolder), RoDidiNode::Object, user(5001),
                              QStringLiteral("Plant"), organizes, ns0(StandardNodeIds::FolderType));
    RoDidiNode* motor = child(plant, RoDidiNode::Object, user(5002), QStringLiteral("Motor"), hasComponent,
                              motorType->nodeId());
    child(motor, RoDidiNode::Object, user(5003), QStringLiteral("Sub"), hasComponent,
          ns0(StandardNodeIds::BaseObjectType));
    RoDidiNode* speed = child(motor, RoDidiNode::Variable, user(6001), QStringLiteral("Speed"), hasComponent,
                              speedType->nodeId());
    speed->setDataType(ns0(StandardNodeIds::Double));
    // In OPC UA a ValueRank of -1 means a scalar, so Speed holds a single Double and no array.
    speed->setValueRank(-1);
    child(motor, RoDidiNode::Method, user(7001), QStringLiteral("Stop"), hasComponent);
    child(baseNode(StandardNodeIds::ObjectsFolder), RoDidiNode::View, user(8001), QStringLiteral("Overview"),
          organizes);
}

std::unique_ptr<ProjectModel> openProject()
{
    // What an earlier test left behind goes first: the current project, the static list of base
    // models and the lock instance. The new project becomes current before its base models are
    // added. The caller owns it, while the static pointer merely refers to it, so the result has
    // to be kept for as long as the project is in use.
    ProjectModel::setCurrentProject(nullptr);
    ProjectModel::clearBaseModels();
    ModelLocking::deleteInstance();
    auto project = std::make_unique<ProjectModel>();
    ProjectModel::setCurrentProject(project.get());
    // The user namespace is left out on purpose, as it must stay editable. Names and paths follow
    // the index: namespace 0 becomes "base0" with "models/base0.ua".
    const QList<quint16> bases{0, TypeModels::diIndex(), TypeModels::machineryIndex()};
    for (quint16 ns : bases) {
        project->addBaseModel(ns, new ProjectModelNodeModel(QStringLiteral("base%1").arg(ns),
                                                            QStringLiteral("models/base%1.ua").arg(ns),
                                                            namespaceUri(ns)));
    }
    return project;
}

void resetModifiedNamespaces()
{
    // A fresh instance drops all earlier marks. Entries are then appended until there is one for
    // each namespace: with five in the table and a count of two, three are added. Call it after
    // the namespaces exist, since one added later gets no entry from here.
    ModifiedNamespaces::deleteInstance();
    ModifiedNamespaces* modified = ModifiedNamespaces::instance();
    while (modified->count() < namespaceCount())
        modified->appendNamespace();
}

NodePickerDialog* open(NodePickerKind kind, RoDidiNode* root, RoDidiNode* secondRoot, quint16 maxNamespaceIndex)
{
    NodePickerRequest request;
    request.kind = kind;
    request.root = root;
    request.secondRoot = secondRoot;
    request.maxNamespaceIndex = maxNamespaceIndex;
    return createNodePicker(request);
}

QAbstractItemView* viewOf(const QDialog* dialog)
{
    // The search goes through all descendants; a null dialog, or one without a tree view, gives
    // null.
    return dialog ? dialog->findChild<QTreeView*>() : nullptr;
}

QModelIndex row(QAbstractItemView* view, const QString& path)
{
    return view && view->model() ? TreeFixture::pathRow(*view->model(), path) : QModelIndex();
}

void choose(QAbstractItemView* view, const QModelIndex& index)
{
    // The view needs a model by now, as it has no selection model before. ClearAndSelect drops the
    // earlier selection and, without the Rows flag, selects just the cell of this index.
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

QStringList topRows(const QAbstractItemModel* model)
{
    QStringList rows;
    // A null model gives an empty list. Rows that the model has yet to fetch are not asked for, so
    // they are missing from the result.
    for (int r = 0; model && r < model->rowCount(); ++r)
        rows.append(model->index(r, 0).data().toString());
    return rows;
}

UaInformationModelNode* itemAt(UaInformationModel& model, const QString& path)
{
    return model.itemFromIndex(TreeFixture::pathRow(model, path));
}

QString settingsText()
{
    QFile file(UserSettingsFile::path());
    // A file that cannot be opened and an empty one both give an empty string.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace PickerFixture
