#pragma once

#include "core/model/placeholderqueries.h"
#include "core/values/uaqualifiedname.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QPointer>

#include <functional>

class AbstractModelNode;
class PlaceHolderModel;
class QPushButton;
class QTreeView;

// "Select Placeholder": for each placeholder declaration of a document's
// type a table of the children that instantiate it, which the user renames,
// retypes, duplicates, deletes and adds to. It never touches the address
// space: after an accepted run the document asks for the rows to add, the
// rows it changed (updated in place by the call) and the rows to remove.
class DialogAddPlaceholder : public QDialog
{
    Q_OBJECT
public:
    // placeholders: each declaration with its TypeDefinition node; existing:
    // by a declaration's BrowseName the document's child rows made from it,
    // in document order.
    DialogAddPlaceholder(const DeclarationMap& placeholders,
                         const QMap<UaQualifiedName, QList<AbstractModelNode*>>& existing,
                         QWidget* parent = nullptr);
    ~DialogAddPlaceholder() override;

    // New child rows for the names entered; the caller owns them.
    void addedNodes(QList<AbstractModelNode*>& rows);
    // The existing rows the user renamed or retyped, renamed and retyped now.
    void modifiedNodes(QList<AbstractModelNode*>& rows);
    // The existing rows the user deleted or emptied.
    void removedNodes(QList<AbstractModelNode*>& rows);

    QList<QTreeView*> views() const { return m_views; }
    // The table of the declaration with that BrowseName; null when none.
    PlaceHolderModel* model(const UaQualifiedName& declaration) const { return m_models.value(declaration); }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

public slots:
    void accept() override;
    virtual void sltClicked(const QModelIndex& index);

private:
    // A section's existing rows with the name and type its table started
    // with.
    struct ExistingRow
    {
        QPointer<AbstractModelNode> row;
        QString startName;
        QPointer<RoDidiNode> startType;
    };
    // The sections in map order: declarations whose table is shown.
    struct Section
    {
        PlaceholderDeclaration key;
        UaQualifiedName name;
    };

    // Each existing row that is still there, with what its table line holds
    // now.
    void visitExistingRows(
        const std::function<void(const ExistingRow&, AbstractModelNode*, const QString&, RoDidiNode*)>& visit) const;

    QList<QTreeView*> m_views;
    DeclarationMap m_placeholders;
    QMap<UaQualifiedName, QList<ExistingRow>> m_existing;
    QMap<UaQualifiedName, PlaceHolderModel*> m_models;
    QList<Section> m_sections;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
