#pragma once

#include "documents/abstractbitfielddocument.h"

#include <QPointer>

// Changes an option set: attributes, namespace, base type, bits and, for a
// structure option set, its encoding objects.
class ModifyBitfieldDocument : public AbstractBitfieldDocument
{
    Q_OBJECT
public:
    explicit ModifyBitfieldDocument(RoDidiNode* dataType, QWidget* parentWidget = nullptr);

protected slots:
    void accept() override;

protected:
    void loadFromNode() override;
    bool validate() override;

private:
    bool applyChanges();
    // The encoding objects follow the base type (the document's parent node
    // by now) and the namespace.
    void changeEncodings(RoDidiNode* dataType, const UaNodeId& oldId, bool wasStructure, bool moved);
    void writeOptionSetValues(RoDidiNode* dataType, bool moved);

    QPointer<RoDidiNode> m_chosenBase;
};
