#pragma once

#include "documents/abstractnodedocument.h"

// The base of the documents that add and change Objects and Variables: the
// child table holds instance rows and, where the document follows its type,
// is made anew for every TypeDefinition chosen, the optional and placeholder
// buttons show only where the type (or the node's declaration) has such
// declarations, a Name is proposed from the type, and abstract DataTypes and
// TypeDefinitions are reported before the edit is applied.
class AbstractInstanceDocument : public AbstractNodeDocument
{
    Q_OBJECT
public:
    explicit AbstractInstanceDocument(QWidget* parent = nullptr);

    // One warning per finding, each with Ignore and Cancel (the default);
    // false on Cancel, with the focus on the field or table concerned.
    bool checkAbstractTypes();

protected slots:
    void sltNamespaceChanged(quint16 namespaceIndex) override;
    void sltTypeDefinitionChanged(const UaNodeId& typeDefinition) override;
    void sltAddOptionalChanged() override;
    void sltAddPlaceholder() override;

protected:
    void removeChildRow(const QModelIndex& index) override;
    // Whether a TypeDefinition chosen replaces the child and references
    // tables by the type's; a document of an existing node keeps the node's
    // rows, which OK brings in line with the type.
    virtual bool tablesFollowType() const { return true; }
};
