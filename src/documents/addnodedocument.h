#pragma once

#include "documents/abstractnodedocument.h"

// The document of a new ObjectType or VariableType below a supertype, with
// its first declarations and additional references. Nothing reaches the
// model before OK; then the type, its children and references are made in
// one pass and the touched namespaces marked.
class AddNodeDocument : public AbstractNodeDocument
{
    Q_OBJECT
public:
    AddNodeDocument(RoDidiNode* supertype, QWidget* parent = nullptr);

    bool validate() override;
    // The type from the form, or null when its NodeId is taken (the warning
    // has been shown).
    RoDidiNode* createNode();

protected slots:
    void accept() override;
    void sltAddSubtype() override;

private:
    void initNodeClass(RoDidiNode::NodeClass nodeClass);
};
