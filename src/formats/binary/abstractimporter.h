#pragma once

#include "core/values/uanodeid.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class RoDidiNode;

// The interface of every model-file reader, obtained from createImporter and
// owned (and deleted) by the caller. A reader serves one probe or one import.
// It also carries the repairs that every reader runs after reading, so that
// each file format ends in the same consistent address space.
class AbstractImporter
{
public:
    AbstractImporter();
    virtual ~AbstractImporter();
    AbstractImporter(const AbstractImporter&) = delete;
    AbstractImporter& operator=(const AbstractImporter&) = delete;

    // Reads the whole file into the address space and repairs what it read;
    // true when the file was read without error.
    [[nodiscard]] virtual bool import(const QString& fileName) = 0;
    // The namespaces the file defines as models and the others it names,
    // without creating nodes. By default the single-model form.
    virtual void readNamespaceUris(const QString& fileName, QStringList& modelUris, QStringList& otherUris);
    virtual void readNamespaceUri(const QString& fileName, QString& uri, QStringList& otherUris) = 0;
    // After import: the model namespace read, and all of them.
    virtual QString namespaceUri() = 0;
    virtual QStringList namespaceUris() = 0;

    // The spelling without underscore for the SymbolicName of the standard
    // encoding objects ("Default_Binary" becomes "DefaultBinary", ...).
    static void normalizeEncodingName(RoDidiNode* node);

    // A hierarchical reference from a node to itself (a type named as its
    // own supertype) is not read: every walk down the hierarchy would loop
    // on it. True, after a level-0 line, when the reference of that type is
    // one.
    static bool dropsHierarchicalSelfReference(RoDidiNode* node, const UaNodeId& referenceTypeId);

    // Repairs shared by the readers; each works on the nodes of the namespace
    // read (the index of namespaceUri()) and reports through the trace output.
    void decodeOptionSetValues();
    void repairStructureFieldTypes();
    void repairUnionDefinitions(RoDidiNode* node);
    void repairTypeDefinitions(RoDidiNode* node);
    void linkOverriddenNodes();
    bool hasModelParents();
    void guessModelParents();
    void resolveInstanceDeclarations(RoDidiNode* node);
    // The same for each node of the list, faster for many: the steps along
    // the type hierarchy are looked up once for the whole list.
    void resolveInstanceDeclarations(const QList<QPointer<RoDidiNode>>& nodes);
    void repairInstanceDeclarationReferences();
    void repairDictionaryNodes(quint16 ns);
    void repairDictionarySymbolicNames(RoDidiNode* node);
    void repairEncodingNodes(RoDidiNode* node);
    // Consistency tests 9 to 12 on the namespace, clearing values that do not
    // fit their variables after test 11 (unless Import/DisableClearInvalidValues).
    void runImportConsistencyCheck(quint16 ns);

    // The model dialogs, a layer above, may register fuller consistency tests
    // here; unset (or reset with null), the built-in tests 9 to 12 run.
    using ConsistencyTest = std::function<bool(quint16 ns, int test, QString& report)>;
    using InvalidValueSearch = std::function<QList<UaNodeId>(quint16 ns)>;
    static void setConsistencyTest(ConsistencyTest test);
    static void setInvalidValueSearch(InvalidValueSearch search);

protected:
    // The index of the URI of namespaceUri(); -1 when it is not in the table.
    int modelNamespaceIndex();

    // Position i: the process-wide index of the namespace the file numbers i.
    QList<quint16> namespaceIndexTable;
};
