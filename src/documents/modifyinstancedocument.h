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
    // The tables keep the node's own children and references whatever type
    // is chosen; back on the TypeDefinition the node has, an optional choice
    // made for another type is dropped, so that switching away and back
    // changes nothing.
    void sltTypeDefinitionChanged(const UaNodeId& typeDefinition) override;
    // Notes an edit other than the TypeDefinition chooser's.
    void sltModified() override;

protected:
    void loadFromNode() override;
    bool tablesFollowType() const override { return false; }

private:
    void setupForm(RoDidiNode* node);
    void loadInstance(RoDidiNode* node);
    void applyParentLink(RoDidiNode* node);
    // Names the children that the chosen TypeDefinition deletes and asks
    // (Cancel by default); false when the edit stays open. Asked once per
    // TypeDefinition chosen.
    bool confirmRetype();

    bool m_loading = false;
    bool m_otherEdit = false;
    UaNodeId m_loadedTypeDefinition;
    UaNodeId m_confirmedTypeDefinition;
    QMap<QList<UaQualifiedName>, QPointer<RoDidiNode>> m_loadedOptionals;
};
