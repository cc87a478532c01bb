#pragma once

#include <QTreeView>

class MainWindow;
class QMenu;
class RoDidiNode;

// The information-model tree of the main window. It keeps its column as wide
// as its contents, reports the current index, and shows the entries of the
// window's tree menu that fit the node under the pointer.
class TreeView : public QTreeView
{
    Q_OBJECT
public:
    // The commands of the tree menu. The window tags each entry with its id
    // (MenuEntryId) and the tree finds the entries by these, wherever they
    // stand in the menu.
    enum class MenuEntry {
        AddNewType,
        ModifyType,
        ModifyInstanceDeclaration,
        AddInstance,
        ModifyInstance,
        AddRemoveChildren,
        AddNewReferenceType,
        ModifyReferenceType,
        AddNewEnumeratedDataType,
        ModifyEnumeratedDataType,
        AddNewStructuredDataType,
        ModifyStructuredDataType,
        AddNewUnionDataType,
        ModifyUnionDataType,
        AddNewOptionSetDataType,
        ModifyOptionSetDataType,
        AddHistoricalConfiguration,
        ModifyHistoricalConfiguration,
        SelectAggregates,
        DeleteNode,
        RecalculateNodeIds,
        AdditionalReferences,
        AddNode,
        AddReference,
        ModifyNode,
        AddArguments
    };
    Q_ENUM(MenuEntry)

    explicit TreeView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    // Set by the window once; the tree neither fills nor owns the menu.
    QMenu* contextMenu = nullptr;
    void setMainWindow(MainWindow* window) { m_mainWindow = window; }
    MainWindow* mainWindow() const { return m_mainWindow; }

    // Sets the visibility of the menu's entries for the item at the position
    // (viewport coordinates) and answers whether the menu opens there. Every
    // entry is hidden first, those of no command of the tree included.
    bool prepareContextMenu(const QPoint& position);

    // Whether the node lies inside a type: it is one, or it is reached by a
    // child or Organizes reference from a node that is. A loop of such
    // references answers false.
    static bool isWithinType(RoDidiNode* node);

signals:
    void sigCurrentChanged(const QModelIndex& index);

public slots:
    virtual void sltResizeColumnToContents();

protected slots:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    MainWindow* m_mainWindow = nullptr;
};
