// The published models converted to binary model files and back: import the
// NodeSet2 files, save every namespace as *.ua, load the saved files into an
// empty address space and compare with the NodeSet import; then export the
// loaded models as NodeSet2 again and compare with the first export.

#include "addressspacecomparison.h"
#include "core/values/namespacetable.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/binaryexporter.h"
#include "formats/binary/binaryimporter.h"
#include "formats/binary/importentry.h"
#include "formats/binary/referencecompleteness.h"
#include "formats/nodeset/xmlmodelinput.h"
#include "formats/nodeset/xmlwriternewschema.h"
#include "namespacefixture.h"
#include "tracecapture.h"
#include "shippedmodels.h"

#include "testmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The first line in which two texts differ, for a readable failure.
QString firstDifference(const QByteArray& first, const QByteArray& second)
{
    // value() yields an empty line beyond the end, so texts of different length can be compared
    // without a range check. Lines are compared untrimmed and numbered from 1.
    const QList<QByteArray> left = first.split('\n');
    const QList<QByteArray> right = second.split('\n');
    for (qsizetype i = 0; i < qMax(left.size(), right.size()); ++i) {
        if (left.value(i) != right.value(i))
            return QStringLiteral("line %1: %2 | %3")
                .arg(i + 1)
                .arg(QString::fromUtf8(left.value(i).trimmed()), QString::fromUtf8(right.value(i).trimmed()));
    }
    return QString();
}

} // namespace

// The conversion runs once in initTestCase(); the test functions only examine the results stored
// in the members.
class TestNodeSetConversion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void modelsConvert_data();
    void modelsConvert();
    void addressSpacesAreEqual();
    void nodeSetExportIsIdentical_data();
    void nodeSetExportIsIdentical();

private:
    QTemporaryDir m_dir;
    // The position of a model in this list is also its index in the lists of saved, loaded and
    // exported files, and the row index of the data-driven tests.
    QStringList m_uris;
    QList<bool> m_saved;
    QList<bool> m_loaded;
    QStringList m_firstXml;
    QStringList m_secondXml;
    AddressSpaceSnapshot m_imported;
    AddressSpaceSnapshot m_converted;
    QStringList m_importErrors;
    QStringList m_conversionErrors;
    QStringList m_incomplete;
};

void TestNodeSetConversion::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Any non-empty value of the variable keeps the directory after the run, and its path is then
    // printed.
    m_dir.setAutoRemove(qEnvironmentVariableIsEmpty("QUORVELLE_KEEP_EXPORTS"));
    if (!m_dir.autoRemove())
        qInfo().noquote() << "files in" << m_dir.path();
    NamespaceFixture::reset();
    {
        // A capture of its own keeps errors of the NodeSet import apart from those of the
        // conversion.
        TraceCapture capture;
        for (const QString& file : shippedModelFiles()) {
            QString uri;
            QVERIFY2(importModelFile(file, &uri), qPrintable(file));
            m_uris.append(uri);
        }
        m_importErrors = capture.lines(0);
    }
    // Has to happen before the reset below empties the address space. Both snapshots get the same
    // losses, so what a binary file cannot hold does not count as a difference.
    m_imported = snapshotNamespaces(m_uris, binaryModelFileLosses());

    TraceCapture capture;
    QVERIFY(writeNodeSets(m_dir.path(), m_uris, QStringLiteral("first"), m_firstXml));
    for (int i = 0; i < m_uris.size(); ++i) {
        BinaryExporter exporter;
        // The result is stored, not checked here: a failed check would end the set-up, whereas
        // modelsConvert() can report each model in its own row.
        m_saved.append(exporter.exportModel(m_dir.filePath(QStringLiteral("model-%1.ua").arg(i)), m_uris.at(i)));
    }

    // The saved files into an empty address space, in the same order; the
    // loader's clean-up once all of them are in.
    NamespaceFixture::reset();
    QList<quint16> namespaces;
    for (int i = 0; i < m_uris.size(); ++i) {
        const QString file = m_dir.filePath(QStringLiteral("model-%1.ua").arg(i));
        m_loaded.append(importModelFile(file));
        // A URI that is not registered, for example after a failed load, becomes 0. A negative
        // index cast directly would wrap around: -1 gives 65535.
        namespaces.append(quint16(qMax(0, namespaceIndex(m_uris.at(i)))));
    }
    {
        TraceCapture cleanUp;
        removeIncompleteReferences(namespaces);
        // Messages of the clean-up are kept because each one points to a reference that did not
        // find its other end.
        m_incomplete = cleanUp.lines(1);
    }
    m_converted = snapshotNamespaces(m_uris, binaryModelFileLosses());

    QVERIFY(writeNodeSets(m_dir.path(), m_uris, QStringLiteral("second"), m_secondXml));
    m_conversionErrors = capture.lines(0);
}

void TestNodeSetConversion::cleanupTestCase()
{
    NamespaceFixture::reset();
}

void TestNodeSetConversion::modelsConvert_data()
{
    addShippedModelRows();
}

void TestNodeSetConversion::modelsConvert()
{
    QFETCH(int, index);
    // These lists cover all models together, so one error fails every row; only the saved and
    // loaded flags belong to a single model.
    QVERIFY2(m_importErrors.isEmpty(), qPrintable(m_importErrors.join(QLatin1Char('\n'))));
    QVERIFY2(m_conversionErrors.isEmpty(), qPrintable(m_conversionErrors.join(QLatin1Char('\n'))));
    // Every reference of a saved model finds its other end again.
    QVERIFY2(m_incomplete.isEmpty(), qPrintable(m_incomplete.join(QLatin1Char('\n'))));
    QVERIFY(m_saved.at(index));
    QVERIFY(m_loaded.at(index));
}

void TestNodeSetConversion::addressSpacesAreEqual()
{
    const QStringList differences = compareSnapshots(m_imported, m_converted);
    for (const QString& line : differences.mid(0, 50))
        qInfo().noquote() << line;
    // At most 50 differences are printed above, but the full number is checked.
    QCOMPARE(differences.size(), 0);
}

void TestNodeSetConversion::nodeSetExportIsIdentical_data()
{
    modelsConvert_data();
}

void TestNodeSetConversion::nodeSetExportIsIdentical()
{
    QFETCH(int, index);
    const QByteArray first = comparableNodeSet(fileContents(m_firstXml.at(index)), binaryModelFileLosses());
    const QByteArray second = comparableNodeSet(fileContents(m_secondXml.at(index)), binaryModelFileLosses());
    // Two files that are missing or empty would compare as equal, so the first one must have
    // content.
    QVERIFY(!first.isEmpty());
    QVERIFY2(first == second, qPrintable(firstDifference(first, second)));
}

QUORVELLE_TEST_MAIN(TestNodeSetConversion)
#include "tst_nodesetconversion.moc"
