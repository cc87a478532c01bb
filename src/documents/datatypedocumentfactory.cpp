#include "documents/datatypedocumentfactory.h"

#include "documents/addsimpledatatypedocument.h"
#include "documents/modifysimpledatatypedocument.h"

NodeDocumentPane* makeDataTypeDocument(NodeDocumentKind kind, RoDidiNode* node, QWidget* window)
{
    switch (kind) {
    case NodeDocumentKind::AddSimpleDataType:
        return new AddSimpleDataTypeDocument(node, window);
    case NodeDocumentKind::ModifySimpleDataType:
        return new ModifySimpleDataTypeDocument(node, window);
    default:
        return nullptr;
    }
}
