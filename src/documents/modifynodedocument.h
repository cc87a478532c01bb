#pragma once

#include "documents/abstractnodedocument.h"

// The document of an existing ObjectType or VariableType (and, disabled, of
// a node of a class without a document of its own): it loads the type, its
// declarations and additional references, and writes every difference back
// on OK in one pass. The BrowseNames of the declarations it deleted go to
// the window, which removes them from the type's instances.
class ModifyNodeDocument : public AbstractNodeDocument
{
    Q_OBJECT
public:
    explicit ModifyNodeDocument(RoDidiNode* node, QWidget* parent = nullptr);

    bool validate() override;

    // A supertype's declaration of the child's BrowseName, nearest first.
    bool hasInheritedChild(RoDidiNode* type, RoDidiNode* child) const;
    RoDidiNode* inheritedChild(RoDidiNode* type, RoDidiNode* child) const;

signals:
    void typeMoved(quint16 oldNamespaceIndex, RoDidiNode* node);

protected slots:
    void accept() override;
    void sltAddSubtype() override;
    // OK without the checks of a type: the declaration document runs its
    // own first.
    void acceptChecked();

protected:
    void loadFromNode() override;
    void applyChanges();
    // The parent reference and the parent, as the Parent and Reference
    // fields say.
    void applyParentChange(RoDidiNode* node);
    void applyChildRows(RoDidiNode* node, QList<quint16>& touched, QList<QPointer<RoDidiNode>>& types);

private:
    void loadChildRows(RoDidiNode* node);
};
