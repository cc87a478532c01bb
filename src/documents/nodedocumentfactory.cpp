/*
 * Turns a document kind and a node into a newly built document pane. Kinds with a case of their
 * own are constructed directly with the node and window as given. Whatever kind is left goes to
 * makeDataTypeDocument, whose result is returned unchanged.
 */
#include "documents/nodedocumentfactory.h"

#include "documents/addhistorydocument.h"
#include "documents/addinstancedocument.h"
#include "documents/addnodedocument.h"
#include "documents/addreferencetypedocument.h"
#include "documents/datatypedocumentfactory.h"
#include "documents/extensionsdocument.h"
#include "documents/modifyhistorydocument.h"
#include "documents/modifyinstancedeclarationdocument.h"
#include "documents/modifyinstancedocument.h"
#include "documents/modifymethoddocument.h"
#include "documents/modifynodedocument.h"
#include "documents/modifyreferencetypedocument.h"

// Nothing is cached or looked up, so two calls with the same listed kind and node give two
// separate documents. The node is passed on without a null check, and a null result can only come
// out of the default branch.
NodeDocumentPane* makeNodeDocument(NodeDocumentKind kind, RoDidiNode* node, QWidget* window)
{
    switch (kind) {
    case NodeDocumentKind::AddNode:
        return new AddNodeDocument(node, window);
    case NodeDocumentKind::AddHistory:
        return new AddHistoryDocument(node, window);
    case NodeDocumentKind::AddInstance:
        return new AddInstanceDocument(node, window);
    case NodeDocumentKind::AddReferenceType:
        return new AddReferenceTypeDocument(node, window);
    case NodeDocumentKind::ModifyHistory:
        return new ModifyHistoryDocument(node, window);
    case NodeDocumentKind::ModifyInstanceDeclaration:
        return new ModifyInstanceDeclarationDocument(node, window);
    case NodeDocumentKind::ModifyInstance:
        return new ModifyInstanceDocument(node, window);
    case NodeDocumentKind::ModifyMethod:
        return new ModifyMethodDocument(node, window);
    case NodeDocumentKind::ModifyNode:
        return new ModifyNodeDocument(node, window);
    case NodeDocumentKind::ModifyReferenceType:
        return new ModifyReferenceTypeDocument(node, window);
    case NodeDocumentKind::Extensions:
        return new ExtensionsDocument(node, window);
    // Because of this branch the compiler does not warn about an enumerator without a case: a new
    // kind ends up here until it gets a case above.
    default:
        return makeDataTypeDocument(kind, node, window);
    }
}
