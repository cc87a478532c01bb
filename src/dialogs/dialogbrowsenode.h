#pragma once

#include "core/model/rodidinode.h"
#include "core/values/uanodeid.h"
#include "dialogs/pickerframe.h"
#include "views/uainformationmodelbrowse.h"
#include "widgets/fields/nodepicker.h"
#include "widgets/fields/treeviewbrowsenode.h"

#include <QModelIndex>
#include <QPointer>
#include <QString>

class QPushButton;

// The modal picker of a node below a root: OK announces the node of the
// current row through signNode() and accepts. The trees of the most used
// roots are kept between pickers in process-wide caches, one per root and
// kind of tree, so that a reopened picker shows the tree as it was left; the
// main window clears, rebuilds and refreshes them.
//
// OK is enabled only while the current row may be chosen: selected, its node
// still there and its flags allowing the choice. A kept tree brings back its
// current row, which may have become a row the tree refuses since.
class DialogBrowseNode : public NodePickerDialog
{
    Q_OBJECT
public:
    DialogBrowseNode(RoDidiNode* root, quint16 maxNamespaceIndex, QWidget* parent = nullptr,
                     Qt::WindowFlags flags = Qt::WindowFlags());
    ~DialogBrowseNode() override;

    // The node of the view's current row; null without one.
    UaNodeId selectedNodeId() const;

    TreeViewBrowseNode* view() const { return m_view.data(); }
    UaInformationModelBrowse* model() const { return m_model.data(); }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    bool isViewCached() const { return m_viewCached; }

    // Whether the current row may be chosen now.
    bool isCurrentChoosable() const;

    // Closes accepted only while the current row may be chosen.
    void accept() override;

    static void clearModelCache();
    static void updateNode(RoDidiNode* node);
    static void rebuildModels();

public slots:
    // OK pressed.
    virtual void sltSetTypeOk();
    void sltCurrentChanged(QModelIndex index);

protected:
    // The tree the picker shows below its root.
    enum class TreeKind {
        // Every node; rows above the namespace limit refused.
        Browse,
        // Types choosable, other rows walked through.
        Types,
        // Types that are not abstract choosable.
        NonAbstract,
        // None yet: the subclass puts its own in place (installView).
        None
    };

    DialogBrowseNode(RoDidiNode* root, quint16 maxNamespaceIndex, TreeKind kind, QWidget* parent,
                     Qt::WindowFlags flags);

    // The settings group of the window geometry: the root's SymbolicName,
    // "NoRoot" without one.
    virtual QString settingsGroup() const;

    // Shows the view with its model; a cached view goes back to its cache
    // when the picker closes, any other belongs to the picker.
    void installView(TreeViewBrowseNode* view, UaInformationModelBrowse* model, bool cached);
    // The delegate of the view becomes one of this class, a child of the
    // view (one made before is reused, another one deleted).
    template <class Delegate>
    void useDelegate();

    // The node of the current row when it may be chosen; null otherwise.
    RoDidiNode* choosableCurrentNode() const;
    RoDidiNode* rootNode() const { return m_root.data(); }
    quint16 maxNamespaceIndex() const { return m_maxNamespaceIndex; }

    // Emits signNode with the current row's node and accepts.
    void chooseCurrent();

    void showEvent(QShowEvent* event) override;

private:
    void build(TreeKind kind);
    void connectView();
    void updateOkButton();
    void releaseView();

    QPointer<RoDidiNode> m_root;
    QPointer<UaInformationModelBrowse> m_model;
    quint16 m_maxNamespaceIndex;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    bool m_viewCached = false;
    bool m_chosen = false;
    QPointer<TreeViewBrowseNode> m_view;
    // The vertical layout and the button row.
    PickerFrame m_frame;
    // Set once the geometry was restored: the group it was read from is
    // the one it is written to.
    QString m_geometryGroup;
};

// A picker over two roots (or one) that are themselves its top rows; any type
// may be chosen. The pairs the type choosers use most are kept in a cache of
// their own.
class DialogBrowseNodeDoubleRoot : public DialogBrowseNode
{
public:
    DialogBrowseNodeDoubleRoot(RoDidiNode* root, RoDidiNode* secondRoot, quint16 maxNamespaceIndex,
                               QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~DialogBrowseNodeDoubleRoot() override;

    // The cache key of a pair: the short texts of the smaller and the larger
    // NodeId, joined by ";"; no second root counts as the NodeId 987789987.
    static QString pairKey(const RoDidiNode* root, const RoDidiNode* secondRoot);
    // The keys of the pairs that are kept.
    static QStringList cachedPairKeys();

protected:
    QString settingsGroup() const override;

private:
    // The node above the roots: in no namespace and not in the registry.
    // It alone holds its references to the roots. Owned by the cache when
    // the view is cached, else by this picker.
    RoDidiNode* m_invisibleRoot = nullptr;
    QPointer<RoDidiNode> m_firstRoot;
    QPointer<RoDidiNode> m_secondRoot;
};

// The two-root picker that draws abstract types and instances in italics and
// asks before an abstract type is taken.
class DialogBrowseNodeDoubleItalic : public DialogBrowseNodeDoubleRoot
{
    Q_OBJECT
public:
    DialogBrowseNodeDoubleItalic(RoDidiNode* root, RoDidiNode* secondRoot, quint16 maxNamespaceIndex,
                                 QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

public slots:
    void sltSetTypeOk() override;
};

// A types picker below one root that draws abstract types and instances in
// italics and asks before an abstract type is taken.
class DialogBrowseNodeItalicAbstract : public DialogBrowseNode
{
    Q_OBJECT
public:
    DialogBrowseNodeItalicAbstract(RoDidiNode* root, quint16 maxNamespaceIndex, QWidget* parent = nullptr,
                                   Qt::WindowFlags flags = Qt::WindowFlags());

    // The question asked before an abstract type is taken; true for OK.
    static bool confirmAbstractType();

public slots:
    void sltSetTypeOk() override;

protected:
    DialogBrowseNodeItalicAbstract(RoDidiNode* root, quint16 maxNamespaceIndex, TreeKind kind, QWidget* parent,
                                   Qt::WindowFlags flags);
};

// The italic picker in whose tree abstract types cannot be selected.
class DialogBrowseNodeNonAbstract : public DialogBrowseNodeItalicAbstract
{
    Q_OBJECT
public:
    DialogBrowseNodeNonAbstract(RoDidiNode* root, quint16 maxNamespaceIndex, QWidget* parent = nullptr,
                                Qt::WindowFlags flags = Qt::WindowFlags());

public slots:
    void sltSetTypeOk() override;
};
