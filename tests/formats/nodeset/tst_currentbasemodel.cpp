// Current editions of the base model mark instances DesignToolOnly. Such a
// file is accepted, imported and exported as the same model without the mark:
// the program has no place for the attribute and drops it on import.

#include "core/model/noderegistry.h"
#include "core/values/namespacetable.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/importentry.h"
#include "formats/nodeset/xmlreadernewschema.h"
#include "formats/nodeset/xmlschemas.h"
#include "formats/nodeset/xmlvalidation.h"
#include "namespacefixture.h"
#include "shippedmodels.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestCurrentBaseModel : public QObject
{
    Q_OBJECT

private slots:
    void markedModelImportsAndExports();
};

void TestCurrentBaseModel::markedModelImportsAndExports()
{
    QTemporaryDir dir;
    const QString marked = writeDesignToolOnlyBaseModel(dir.path());
    QVERIFY(!marked.isEmpty());
    const QString baseUri = QStringLiteral("http://opcfoundation.org/UA/");

    // The plain model's export, for comparison.
    NamespaceFixture::reset();
    TraceCapture quiet;
    QVERIFY(importModelFile(shippedModelFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml"))));
    QStringList plain;
    QVERIFY(writeNodeSets(dir.path(), {baseUri}, QStringLiteral("plain"), plain));

    NamespaceFixture::reset();
    TraceCapture capture;
    std::unique_ptr<AbstractImporter> importer(createImporter(marked));
    QVERIFY(importer);
    QVERIFY2(importer->import(marked), qPrintable(capture.lines().join(QLatin1Char('\n'))));
    QCOMPARE(capture.lines(0), QStringList());
    auto* reader = dynamic_cast<XmlReaderNewSchema*>(importer.get());
    QVERIFY(reader);
    QCOMPARE(reader->unheldContent().value(QStringLiteral("DesignToolOnly")), 3);
    for (const QString& id : designToolOnlyNodeIds())
        QVERIFY2(findNode(UaNodeId::fromString(id)), qPrintable(id));

    QStringList exported;
    QVERIFY(writeNodeSets(dir.path(), {baseUri}, QStringLiteral("marked"), exported));
    QVERIFY(validateXmlData(nodeSetEntrySchema(), fileContents(exported.first()), exported.first()));
    QVERIFY(fileContents(exported.first()) == fileContents(plain.first()));
    NamespaceFixture::reset();
}

QUORVELLE_TEST_MAIN(TestCurrentBaseModel)
#include "tst_currentbasemodel.moc"
