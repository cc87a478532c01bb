/*
 * Drives node documents as a user would, by filling in their forms and clicking or invoking their
 * slots, and checks what comes out. The helpers that add nodes accept a result when the expected
 * signals arrived, and otherwise return null. The leave functions share one routine that walks a
 * document over many nodes and compares the address space, the exported models and the modified
 * marks before and after. DocumentSignals records the signals of a document in order; it has to be
 * created before the action it is meant to observe.
 */
#include "documentdriver.h"

#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "documents/addhistorydocument.h"
#include "documents/addinstancedocument.h"
#include "documents/modelnode.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"

#include "addressspacecomparison.h"
#include "askrecorder.h"
#include "formats/nodeset/shippedmodels.h"
#include "tracecapture.h"

#include "views/abstractnodedocumentmodel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace DocumentDriver {

int childRow(const AbstractNodeDocument& document, const QString& browseName)
{
    const QList<AbstractModelNode*> rows = document.childModel()->childNodes();
    // Lines of another kind are passed over but still counted, so the result is the row in the
    // model. With equal names the first one wins; -1 means none.
    for (int row = 0; row < rows.size(); ++row) {
        const auto* line = dynamic_cast<const ModelNode*>(rows.at(row));
        if (line && line->browseName().name() == browseName)
            return row;
    }
    return -1;
}

RoDidiNode* addConfiguration(RoDidiNode* variable, const QString& name)
{
    AddHistoryDocument document(variable);
    QTest::keyClicks(document.form().name, name);
    QSignalSpy added(&document, &NodeDocumentPane::nodeAdded);
    QSignalSpy ok(&document, &NodeDocumentPane::ok);
    document.form().ok->click();
    // Exactly one nodeAdded and one ok must have come, and the first argument must be the variable
    // itself. Otherwise the answer is null, which callers have to check.
    if (added.count() != 1 || ok.count() != 1 || added.first().at(0).value<RoDidiNode*>() != variable)
        return nullptr;
    return added.first().at(1).value<RoDidiNode*>();
}

RoDidiNode* addInstance(RoDidiNode* type, const QString& name)
{
    AddInstanceDocument document(findNode(UaNodeId(StandardNodeIds::ObjectsFolder, 0)));
    document.form().typeDefinition->setNodeId(type->nodeId());
    // The slot is invoked by name, which also reaches one that is not public. The compiler does
    // not check the string, so it has to follow a renaming of the slot.
    QMetaObject::invokeMethod(&document, "sltTypeDefinitionChanged", Q_ARG(UaNodeId, type->nodeId()));
    document.form().name->setText(name);
    // Created after the form is filled in, so the list holds what the click on OK causes and
    // nothing from the preparation.
    DocumentSignals log(&document);
    document.form().ok->click();
    if (log.names != QStringList{QStringLiteral("instanceAdded"), QStringLiteral("ok")})
        return nullptr;
    // The lists run in step, so the first entry belongs to instanceAdded and its second node is
    // the new instance.
    return log.seconds.first();
}

void markEverythingEdited(AbstractNodeDocument& document, const QString& description)
{
    document.form().description->setText(description);
    // Emitted by hand after setText, so that whatever listens for typing learns of the edit.
    emit document.form().description->textEdited(description);
    if (document.childModel())
        document.childModel()->setModified(true);
    if (document.referencesModel())
        document.referencesModel()->setModified(true);
}

QByteArray exportedModels()
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return QByteArrayLiteral("<no folder>");
    QByteArray bytes;
    // Starts at 1, so the base namespace is not exported. A namespace that cannot be written
    // leaves a marker in its place: if that happens in one of two exports, the comparison shows
    // it.
    for (int ns = 1; ns < namespaceCount(); ++ns) {
        QStringList files;
        if (writeNodeSets(folder.path(), {namespaceUri(quint16(ns))}, QStringLiteral("ns%1").arg(ns), files)
            && files.size() == 1)
            bytes += fileContents(files.first());
        else
            bytes += QByteArrayLiteral("<namespace ") + QByteArray::number(ns) + QByteArrayLiteral(" not written>\n");
    }
    return bytes;
}

namespace {

// Each node shown and left each way in turn (false: OK unedited, true: a
// Description edit and Cancel).
void leave(AbstractNodeDocument& document, const QList<RoDidiNode*>& nodes, const QList<bool>& ways)
{
    // An empty list would pass without having checked anything.
    QVERIFY(!nodes.isEmpty());
    // Takes away marks left by earlier steps, so that the last check sees those set during this
    // run.
    ModifiedNamespaces::instance()->takeModified();
    const QByteArray exported = exportedModels();
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    AskRecorder recorder;
    TraceCapture trace;
    DocumentSignals log(&document);
    QStringList expected;
    for (RoDidiNode* node : nodes) {
        // The document may already show the first node; setting it again is left out then.
        if (node != document.node())
            document.setNode(node);
        for (const bool editAndCancel : ways) {
            // The same document goes through all nodes and ways, so each round has to start
            // unmodified. This also proves that the previous OK or Cancel left no edit behind.
            QVERIFY2(!document.isModified(), qPrintable(node->nodeId().toString()));
            if (editAndCancel) {
                document.form().description->setText(QStringLiteral("changed"));
                emit document.form().description->textEdited(QStringLiteral("changed"));
                QMetaObject::invokeMethod(&document, "reject");
            } else {
                QMetaObject::invokeMethod(&document, "accept");
            }
            // Grows by one signal per round: two nodes left both ways expect ok, cancel, ok,
            // cancel. An additional signal such as instanceModified makes the comparison below
            // fail.
            expected.append(editAndCancel ? QStringLiteral("cancel") : QStringLiteral("ok"));
        }
    }
    QCOMPARE(log.names, expected);
    QVERIFY2(recorder.asked.isEmpty(), qPrintable(recorder.lines().join(QLatin1Char('\n'))));
    QVERIFY2(trace.lines(1).isEmpty(), qPrintable(trace.lines(1).join(QLatin1Char('\n'))));
    // The snapshots compare the nodes in memory, the exports what would be written from them. The
    // message is cut to the first ten differences.
    const QStringList differences = compareSnapshots(before, snapshotWholeAddressSpace());
    QVERIFY2(differences.isEmpty(), qPrintable(differences.mid(0, 10).join(QLatin1Char('\n'))));
    QVERIFY(exportedModels() == exported);
    QVERIFY(ModifiedNamespaces::instance()->takeModified().isEmpty());
}

} // namespace

void leaveEachUnchanged(AbstractNodeDocument& document, const QList<RoDidiNode*>& nodes, bool editAndCancel)
{
    leave(document, nodes, {editAndCancel});
}

void leaveEachUnchangedBothWays(AbstractNodeDocument& document, const QList<RoDidiNode*>& nodes)
{
    // OK comes before the edit, so each node is first accepted just as the document loaded it.
    leave(document, nodes, {false, true});
}

} // namespace DocumentDriver

// Every handler appends to all three lists, with null where a signal carries no node, so the same
// index describes the same signal in each. The handlers hold the address of this object, so a copy
// would record nothing. They are connected with m_listener as context, which ends the connections
// when it is destroyed, even if the document lives on.
DocumentSignals::DocumentSignals(NodeDocumentPane* document)
{
    const auto two = [this](const char* name) {
        return [this, name](RoDidiNode* first, RoDidiNode* second) {
            names.append(QString::fromLatin1(name));
            firsts.append(first);
            seconds.append(second);
        };
    };
    const auto one = [this](const char* name) {
        return [this, name](RoDidiNode* node) {
            names.append(QString::fromLatin1(name));
            firsts.append(node);
            seconds.append(nullptr);
        };
    };
    QObject::connect(document, &NodeDocumentPane::typeAdded, &m_listener, two("typeAdded"));
    QObject::connect(document, &NodeDocumentPane::referenceTypeAdded, &m_listener, two("referenceTypeAdded"));
    QObject::connect(document, &NodeDocumentPane::instanceAdded, &m_listener, two("instanceAdded"));
    QObject::connect(document, &NodeDocumentPane::nodeAdded, &m_listener, two("nodeAdded"));
    QObject::connect(document, &NodeDocumentPane::typeModified, &m_listener, one("typeModified"));
    QObject::connect(document, &NodeDocumentPane::instanceModified, &m_listener, one("instanceModified"));
    QObject::connect(document, &NodeDocumentPane::sigAddSubtype, &m_listener, one("sigAddSubtype"));
    QObject::connect(document, &NodeDocumentPane::ok, &m_listener, [this] {
        names.append(QStringLiteral("ok"));
        firsts.append(nullptr);
        seconds.append(nullptr);
    });
    QObject::connect(document, &NodeDocumentPane::cancel, &m_listener, [this] {
        names.append(QStringLiteral("cancel"));
        firsts.append(nullptr);
        seconds.append(nullptr);
    });
}
