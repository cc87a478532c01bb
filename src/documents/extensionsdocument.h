#pragma once

#include "core/model/rodidinode.h"
#include "documents/nodedocumentpane.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>

class DialogWidgetDocumentationEdit;
class DialogWidgetNodeAccessInfo;
class DialogWidgetSimpleExtensions;
class LumoToolBox;
class NodeAccessInfo;
class QComboBox;
class QPushButton;

// The pane that edits the extension data of the node selected in the tree
// in place: its access information (for the node alone, its model children
// or everything below it), its custom XML extensions and its documentation,
// each on a page of its own that exists only with its feature switch. OK
// writes the edit to the node, Cancel reloads the node.
class ExtensionsDocument : public NodeDocumentPane
{
    Q_OBJECT
public:
    enum Scope { ThisNode = 0, AllChildren = 1, AllHierarchically = 2 };

    explicit ExtensionsDocument(RoDidiNode* node, QWidget* parent = nullptr);
    // Remembers the open pages.
    ~ExtensionsDocument() override;

    // Null once the node is gone.
    RoDidiNode* node() const override { return m_node.data(); }
    bool isModified() const override { return m_modified; }
    void discard() override { cancel(); }

    // Gives the node the information, marks its namespace modified, and with
    // a scope the same for its model descendants or its hierarchical ones
    // that lie in unlocked models.
    static void applyNodeAccessInfo(RoDidiNode* node, const NodeAccessInfo& info, int scope);

    DialogWidgetNodeAccessInfo* accessInfoEditor() const { return m_accessInfo; }
    QComboBox* scopeChooser() const { return m_scope; }
    DialogWidgetSimpleExtensions* extensionsEditor() const { return m_extensions; }
    DialogWidgetDocumentationEdit* documentationEditor() const { return m_documentation; }
    LumoToolBox* toolBox() const { return m_toolBox; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    const QList<QWidget*>& lockableWidgets() const { return m_lockable; }

public slots:
    // Writes the edit to the node; false, with nothing changed and the edit
    // kept, while a custom extension is not well-formed XML.
    bool save() override;
    void cancel();
    void setNode(RoDidiNode* node) override;
    // Disables every lockable widget.
    void disableAll() override;

private slots:
    void sltModified();
    void sltModelLocked(quint16 ns);
    void sltModelUnlocked(quint16 ns);
    void sltNodeDestroyed();

private:
    void buildPane();
    void setLockablesEnabled(bool enabled);
    bool extensionsInvalid() const;

    QPointer<RoDidiNode> m_node;
    bool m_modified = false;
    DialogWidgetNodeAccessInfo* m_accessInfo = nullptr;
    QComboBox* m_scope = nullptr;
    DialogWidgetSimpleExtensions* m_extensions = nullptr;
    DialogWidgetDocumentationEdit* m_documentation = nullptr;
    QList<QWidget*> m_lockable;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    LumoToolBox* m_toolBox = nullptr;
    QMetaObject::Connection m_nodeDestroyed;
};
