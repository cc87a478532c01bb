#include "documents/datatypedocumentfactory.h"

#include "documents/addbitfielddocument.h"
#include "documents/addenumerateddatatypedocument.h"
#include "documents/modifybitfielddocument.h"
#include "documents/addsimpledatatypedocument.h"
#include "documents/addstructuredocument.h"
#include "documents/modifyenumerateddatatypedocument.h"
#include "documents/modifysimpledatatypedocument.h"
#include "documents/modifystructuredocument.h"

NodeDocumentPane* makeDataTypeDocument(NodeDocumentKind kind, RoDidiNode* node, QWidget* window)
{
    switch (kind) {
    case NodeDocumentKind::AddSimpleDataType:
        return new AddSimpleDataTypeDocument(node, window);
    case NodeDocumentKind::ModifySimpleDataType:
        return new ModifySimpleDataTypeDocument(node, window);
    case NodeDocumentKind::AddEnumeratedDataType:
        return new AddEnumeratedDataTypeDocument(node, window);
    case NodeDocumentKind::ModifyEnumeratedDataType:
        return new ModifyEnumeratedDataTypeDocument(node, window);
    case NodeDocumentKind::AddBitfield:
        return new AddBitfieldDocument(node, window);
    case NodeDocumentKind::ModifyBitfield:
        return new ModifyBitfieldDocument(node, window);
    case NodeDocumentKind::AddStructure:
        return new AddStructureDocument(node, window);
    case NodeDocumentKind::ModifyStructure:
        return new ModifyStructureDocument(node, window);
    default:
        return nullptr;
    }
}
