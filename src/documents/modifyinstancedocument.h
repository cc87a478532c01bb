#pragma once

#include "documents/abstractinstancedocument.h"

#include <QMap>

// The document of an existing Object or Variable that no type owns: its
// parent link, attributes, TypeDefinition, children and additional
// references, written back on OK in one pass.
class ModifyInstanceDocument : public AbstractInstanceDocument
{
    Q_OBJECT
public:
    explicit ModifyInstanceDocument(RoDidiNode* node, QWidget* parentWidget = nullptr);

    bool validate() override;

protected slots:
    void accept() override;
    // Back on the TypeDefinition the node has, the table shows the node's
    // own children again, so that switching away and back changes nothing.
    void sltTypeDefinitionChanged(const UaNodeId& typeDefinition) override;
    // Notes an edit other than the TypeDefinition chooser's.
    void sltModified() override;

protected:
    void loadFromNode() override;

private:
    void setupForm(RoDidiNode* node);
    void loadInstance(RoDidiNode* node);
    void applyParentLink(RoDidiNode* node);

    bool m_loading = false;
    bool m_otherEdit = false;
    UaNodeId m_loadedTypeDefinition;
    QMap<QList<UaQualifiedName>, QPointer<RoDidiNode>> m_loadedOptionals;
};
