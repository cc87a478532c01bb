#pragma once

#include "documents/abstractnodedocument.h"

// The document of an existing Method: names, NodeId and namespace, parent,
// rule (for a declaration) and additional references. Its arguments are
// edited in its parent's document; they follow the Method only when it moves
// to another namespace.
class ModifyMethodDocument : public AbstractNodeDocument
{
    Q_OBJECT
public:
    explicit ModifyMethodDocument(RoDidiNode* method, QWidget* parent = nullptr);

    bool isModified() const override;
    bool validate() override;

protected slots:
    void accept() override;

protected:
    void loadFromNode() override;

private:
    void setupForm(RoDidiNode* method);
    void loadMethod(RoDidiNode* method);
    void moveArguments(RoDidiNode* method, quint16 namespaceIndex);
    void applyParentChange(RoDidiNode* method);
};
