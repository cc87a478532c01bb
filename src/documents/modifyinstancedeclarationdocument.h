#pragma once

#include "documents/modifynodedocument.h"

// The document of an Object or Variable that belongs to a type: the type
// document with a head that changes the declaration's TypeDefinition,
// ModellingRule and parent first, and refuses a Mandatory declaration typed
// with its own declaring type.
class ModifyInstanceDeclarationDocument : public ModifyNodeDocument
{
    Q_OBJECT
public:
    explicit ModifyInstanceDeclarationDocument(RoDidiNode* node, QWidget* parent = nullptr);

    bool validate() override;

protected slots:
    void accept() override;
    void sltTypeDefinitionChanged(const UaNodeId& typeDefinition) override;

protected:
    void loadFromNode() override;

private:
    void loadDeclarationState();
    void updateDeclarationButtons(const UaNodeId& typeDefinition);

    bool m_constructed = false;
};
