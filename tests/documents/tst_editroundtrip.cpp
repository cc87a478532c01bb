/*
 * Edits an object type through a probe document, writes its namespace to a binary model file,
 * loads that file into a reset address space and compares what a newly opened document shows.
 * rowTexts() turns each table row into one line of text, so the states before saving and after
 * loading are compared as plain string lists. The edited texts must be taken before
 * ProjectFixture::reset(), and the base model is imported ahead of the saved file, whose nodes
 * refer to it.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/uaargument.h"
#include "documents/argumentnode.h"
#include "documents/modelnode.h"
#include "documents/nodedocumentmodel.h"
#include "formats/binary/binaryexporter.h"

#include "documentfixture.h"
#include "formats/nodeset/shippedmodels.h"
#include "probedocument.h"
#include "project/projectfixture.h"
#include "testmain.h"
#include "usersettingsfile.h"

#include <QTemporaryDir>
#include <QTest>

using DocumentFixture::ns0;

namespace {

// What the child table of a Modify document shows of each row.
QStringList rowTexts(ProbeDocument& document)
{
    QStringList texts;
    for (AbstractModelNode* child : document.children()->childNodes()) {
        const auto* row = dynamic_cast<const ModelNode*>(child);
        // Rows whose node class is still 0 are left out, so the result counts only rows with a
        // class: here Speed and Stir.
        if (!row || row->nodeClass() == 0)
            continue;
        QList<UaArgument> input;
        QList<UaArgument> output;
        row->arguments(input, output);
        QStringList arguments;
        for (const UaArgument& argument : input)
            arguments.append(argument.name() + ':' + argument.dataTypeId().toString());
        // The line for Stir ends in Seconds:i=7, because UInt32 has the identifier 7 in namespace
        // 0.
        texts.append(QStringList{row->browseName().name(), row->nodeClassText(), row->typeDefinition().toString(),
                                 row->modellingRule().toString(), row->referenceType().toString(),
                                 row->displayName().text(), arguments.join(',')}
                         .join('|'));
    }
    return texts;
}

} // namespace

// An edit accepted in a document, saved as a binary model file and loaded
// again shows the same rows when the node is opened anew.
class TestEditRoundTrip : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void savedEditShowsTheSameRows();
};

void TestEditRoundTrip::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load());
}

void TestEditRoundTrip::cleanupTestCase()
{
    DocumentFixture::unload();
}

void TestEditRoundTrip::savedEditShowsTheSameRows()
{
    const UaNodeId mandatory = ns0(StandardNodeIds::ModellingRule_Mandatory);
    RoDidiNode* type = DocumentFixture::type(RoDidiNode::ObjectType, 100, "MixerType",
                                             ns0(StandardNodeIds::BaseObjectType));
    DocumentFixture::declaration(type, RoDidiNode::Variable, 101, "Speed", ns0(StandardNodeIds::HasComponent),
                                 ns0(StandardNodeIds::BaseDataVariableType), mandatory);
    // Kept as a value, so the lookup after the reset needs no pointer into the earlier address
    // space.
    const UaNodeId typeId = type->nodeId();
    QStringList edited;
    {
        // The inner scope ends this document before the address space is reset.
        ProbeDocument document(ProbeDocument::Modify, RoDidiNode::ObjectType, type);
        NodeDocumentModel* table = document.children();
        for (AbstractModelNode* child : table->childNodes()) {
            auto* row = dynamic_cast<ModelNode*>(child);
            if (row && row->browseName().name() == "Speed")
                row->setDisplayName(UaLocalizedText("Rotation speed", "en"));
        }
        auto* row = dynamic_cast<ModelNode*>(table->childNodes().last());
        row->changeNodeClass(table, table->indexOfItem(row), RoDidiNode::Method);
        row->setName("Stir");
        row->setModellingRule(mandatory);
        row->addArgumentRow(UaArgument("Seconds", UaLocalizedText(), ns0(StandardNodeIds::UInt32), -1, {}),
                            row->argumentGroup(false));
        table->rowActivated(table->indexOfItem(row));
        // The rows were changed through their own setters, so the test sets the modified mark
        // itself before accepting.
        table->setModified(true);
        document.accept();
        QCOMPARE(document.accepts(), 1);
        // Setting the node again fills the table from the stored type, so the texts show what was
        // accepted and not the rows just edited.
        document.setNode(type);
        edited = rowTexts(document);
    }
    QCOMPARE(edited.size(), 2);
    QVERIFY(edited.join('\n').contains("Rotation speed"));
    QVERIFY(edited.join('\n').contains("Seconds:i=7"));

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString uri = namespaceUri(DocumentFixture::userNamespace());
    const QString file = folder.filePath("user.ua");
    BinaryExporter exporter;
    QVERIFY(exporter.exportModel(file, uri));
    // A fresh address space: the base model and the saved file.
    ProjectFixture::reset();
    QVERIFY(importModelFile(shippedModelFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml"))));
    QVERIFY(importModelFile(file));
    const int ns = namespaceIndex(uri);
    QVERIFY(ns > 0);
    // The namespace may get another index on import, so only the numeric identifier is reused and
    // the index is looked up by URI.
    RoDidiNode* reloaded = findNode(UaNodeId(typeId.numericIdentifier(), quint16(ns)));
    QVERIFY(reloaded);
    ProbeDocument document(ProbeDocument::Modify, RoDidiNode::ObjectType, reloaded);
    // The ids given to the rows lie in namespace 0, so a changed user index cannot make the texts
    // differ.
    QCOMPARE(rowTexts(document), edited);
}

QUORVELLE_TEST_MAIN(TestEditRoundTrip)
#include "tst_editroundtrip.moc"
