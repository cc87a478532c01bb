#pragma once

#include "core/model/rodidinode.h"
#include "core/values/uanodeid.h"
#include "widgets/fields/nodepicker.h"
#include "widgets/fields/typecompletermodel.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QWidget>

class QComboBox;
class QCompleter;

// The field in which a type below a root is chosen: an editable combo of the
// types chosen recently below that root (kept per root in the user's
// settings), an Add entry that opens a picker over the root's tree, and
// completion of typed browse names. What it was given with setNodeId() it
// answers from nodeId() until the user chooses another type, also a type it
// cannot list.
class DialogWidgetType : public QWidget
{
    Q_OBJECT
public:
    explicit DialogWidgetType(RoDidiNode* root, QWidget* parent = nullptr);
    // Without root and fill, for the kinds that fill themselves.
    explicit DialogWidgetType(QWidget* parent = nullptr);
    ~DialogWidgetType() override;

    // The type of the current entry; the null NodeId for the Add entry.
    UaNodeId nodeId();
    // Resolves a name typed into the line that leaving the line has not
    // resolved yet, as leaving it does; false while the line holds typed
    // text that names no type the chooser offers (typedName() is that text).
    bool resolveTypedName();
    const QString& typedName() const { return m_typedText; }

    RoDidiNode* rootNode() const { return m_root.data(); }
    quint16 maximumNamespaceIndex() const { return m_maximumNamespaceIndex; }
    // Most recent first, also the entries the combo does not show.
    QList<UaNodeId> recentTypes() const { return m_recentTypes; }
    TypeCompleterModel* completerModel() const { return m_completerModel.data(); }

    // Item data of the Add entry.
    static const QString browseNodeEntry;

public slots:
    virtual void setRootNode(RoDidiNode* root);
    virtual void setNodeId(const UaNodeId& id);
    virtual void setMaximumNamespaceIndex(quint16 limit);
    virtual void sltOpenBrowseWindow();
    virtual void sltEditTextChanged(const QString& text);
    virtual void sltEditingFinished();
    void sltReceivedId(UaNodeId id);
    void sltComboIndexChanges(int index);

signals:
    void sigNodeIdChanged(UaNodeId id);
    // The user typed into the line a text that is not the current entry's.
    void sigTextTyped(const QString& text);

protected:
    virtual void fillTypes();
    virtual void restoreRecentTypes(const QVariant& stored);
    virtual void saveRecentTypes();
    virtual void insertRecentType(const UaNodeId& id);

    // The picker the Add entry opens.
    virtual NodePickerRequest pickerRequest();
    // Whether the type may stand in the recent list: the root or below it.
    virtual bool isInTypeTree(const UaNodeId& id) const;
    // The text of a recent entry: the DisplayName, empty for a missing node.
    virtual QString entryText(const UaNodeId& id) const;
    // Whether a stored NodeId comes back into the recent list: a loaded
    // type of the tree.
    virtual bool canRestore(const UaNodeId& id) const;

    // The settings of a root of the single-root table; false for other roots.
    struct RootKeys
    {
        QString group;
        QString listKey;
        QString indexKey; // empty: no index key
        QList<UaNodeId> defaults;
        bool hasDefaults = true; // false: nothing stored shows nothing
        QString addText;
    };
    static bool rootKeys(quint32 rootIdentifier, RootKeys& keys);
    static QString addTextForOtherRoots();
    // A string list, a list of strings, or one NodeId text (the form in
    // which a list of one entry comes back from the settings file).
    static bool isStoredTypeList(const QVariant& value);
    static QStringList storedTexts(const QVariant& value);
    // Whether the node lies in the root's tree along HasSubtype, walked
    // upwards with a visited set so that neither a loop nor a large tree
    // costs much.
    static bool inTypeTreeOf(const RoDidiNode* root, const RoDidiNode* node);

    // Fill steps shared by the kinds.
    void resetForFill();
    void readStoredTypes(const RootKeys& keys);
    void storeRecentTypes(const RootKeys& keys);
    void setDefaultRecentTypes(const QList<UaNodeId>& defaults);
    void showRecentTypes();
    void selectStoredType(const QVariant& value);
    void createCompleter(RoDidiNode* root, RoDidiNode* secondRoot);
    // The fill of a root outside the table: the root itself, nothing stored.
    void fillForOtherRoot(RoDidiNode* root);
    // insertRecentType without its checks.
    void placeRecentType(const UaNodeId& id);
    // Puts the type on top of the recent list; a type that was not in it
    // pushes out the seventh.
    void putOnTop(const UaNodeId& id);
    // Builds the combo again from the recent list and selects the entry with
    // this NodeId (entry 0 when there is none).
    void rebuildCombo(const UaNodeId* current);

    // The recent-type row of the id (not the given entry), -1 when none.
    int rowOf(const UaNodeId& id) const;
    int addEntryRow() const;
    // The NodeId of a row; null for the Add entry.
    UaNodeId rowNodeId(int row) const;
    // Makes the row current without passing through sltComboIndexChanges.
    void selectRow(int row);
    void setRoot(RoDidiNode* root);
    void setStoredNodeId(const UaNodeId& id) { m_nodeId = id; }
    const UaNodeId& storedNodeId() const { return m_nodeId; }
    void setAddText(const QString& text) { m_addText = text; }
    bool isBrowseWindowOpen() const { return m_browseWindowOpen; }
    void clearTypedText() { m_typedText.clear(); }
    QComboBox* comboBox() const { return m_combo; }

    // Set while the chooser changes the combo itself.
    bool m_filling = false;
    QList<UaNodeId> m_recentTypes;
    // Recent types kept out of the combo until they are chosen again: those
    // a lowered namespace limit removed, and abstract ones a kind restores.
    QSet<UaNodeId> m_hiddenTypes;
    const int m_maximumRecentCount = 6;

private:
    void buildCombo();
    // A type the chooser was given but cannot list (not loaded, outside the
    // tree, above the namespace limit): it stands as the first entry until
    // the next setNodeId or fill and never enters the recent list.
    void showGivenEntry(const UaNodeId& id);
    void restoreLastEntry();
    void sltCompleterActivated(const QString& text);
    void sltComboActivated(int index);
    void resolveTypedText(const QString& text);

    QPointer<RoDidiNode> m_root;
    UaNodeId m_nodeId;
    QComboBox* m_combo = nullptr;
    QPointer<TypeCompleterModel> m_completerModel;
    QPointer<QCompleter> m_completer;
    // The NodeId of each combo row, so that no text form is parsed back.
    QList<UaNodeId> m_rowIds;
    int m_lastIndex = 0;
    bool m_browseWindowOpen = false;
    QString m_typedText;
    quint16 m_maximumNamespaceIndex;
    QString m_addText;
    bool m_hasGivenEntry = false;
    UaNodeId m_givenEntry;
};
