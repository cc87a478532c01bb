#pragma once

#include "core/values/uanodeid.h"
#include "widgets/fields/nodepicker.h"

#include <QModelIndex>
#include <memory>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QAbstractItemModel;
class ProjectModel;
class QDialog;
class RoDidiNode;
class UaInformationModel;
class UaInformationModelNode;

// The address space of the dialogs' tests: the shipped base model with DI
// and Machinery, and a small user model on top (namespace userNamespace()):
//   MotorType (1001) below BaseObjectType with the Mandatory declarations
//   Brake (5010, Object), Torque (6010, Variable) and Start (7010, Method);
//   the abstract DriveType (1002) below BaseObjectType;
//   SpeedType (2001) below BaseDataVariableType;
//   Flags (3001) an option set on UInt32, Counter (3002) below Int32, Mode
//   (3003) below Enumeration, Pose (3004) below Structure;
//   Objects/Plant (5001, a folder) with Motor (5002, a MotorType),
//   Motor/Sub (5003), Motor/Speed (6001, a SpeedType variable) and
//   Motor/Stop (7001, Method); Objects/Overview (8001, a View).
namespace PickerFixture {

// Loads the models once per process; false when one fails.
[[nodiscard]] bool loadModels();
// Empties the address space and loads everything again.
[[nodiscard]] bool reloadModels();
// Deletes the user model and builds it again, as above.
void rebuildUserModel();
quint16 userNamespace();
quint16 diNamespace();
UaNodeId user(quint32 id);
RoDidiNode* userNode(quint32 id);
RoDidiNode* baseNode(quint32 id);

// The open project of the tests: the base model, DI and Machinery are its
// base models (fixed locks), the user model an editable one; every other
// lock is gone.
std::unique_ptr<ProjectModel> openProject();

// No namespace marked modified, one entry per namespace of the table.
void resetModifiedNamespaces();

// A picker made as the fields make it.
NodePickerDialog* open(NodePickerKind kind, RoDidiNode* root, RoDidiNode* secondRoot = nullptr,
                       quint16 maxNamespaceIndex = 0xffff);

// The tree a dialog shows.
QAbstractItemView* viewOf(const QDialog* dialog);
// The row at the path of display names below the top, fetching on the way.
QModelIndex row(QAbstractItemView* view, const QString& path);
// Makes the row current and selected, as a click on a choosable row does.
void choose(QAbstractItemView* view, const QModelIndex& index);
QStringList topRows(const QAbstractItemModel* model);

// The item of the row at the path of a tree model (as the window's tree hands
// it to the dialogs).
UaInformationModelNode* itemAt(UaInformationModel& model, const QString& path);

// The settings file's text.
QString settingsText();

} // namespace PickerFixture
