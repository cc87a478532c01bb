#include "core/model/consistencytests.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "shippedmodels.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

const QString Goldens = QStringLiteral(QUORVELLE_TEST_DATA "/consistency");

struct Model
{
    const char* name;
    const char* file;
    const char* uri;
};

const Model models[] = {
    {"Base", "models/Opc.Ua.NodeSet2.xml", "http://opcfoundation.org/UA/"},
    {"DI", "DI/Opc.Ua.Di.NodeSet2.xml", "http://opcfoundation.org/UA/DI/"},
    {"Machinery", "Machinery/Opc.Ua.Machinery.NodeSet2.xml", "http://opcfoundation.org/UA/Machinery/"},
};

} // namespace

// The reports of the model tests on the published models, against reports
// kept in tests/data/consistency (QUORVELLE_UPDATE_GOLDENS=1 writes them).
class TestConsistencyGoldens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (const Model& model : models)
            QVERIFY2(importModelFile(shippedModelFile(QString::fromLatin1(model.file))), model.file);
    }

    void reports_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("uri");
        QTest::addColumn<int>("test");
        for (const Model& model : models) {
            for (int test : {0, 1, 2, 3, 6, 7, 8})
                QTest::addRow("%s %d", model.name, test) << model.name << model.uri << test;
        }
    }

    void reports()
    {
        QFETCH(QString, model);
        QFETCH(QString, uri);
        QFETCH(int, test);
        const int ns = namespaceIndex(uri);
        QVERIFY(ns >= 0);
        TraceCapture trace;
        QString report;
        const bool passed = runConsistencyTest(quint16(ns), test, report);
        QCOMPARE(passed, report.isEmpty());
        // No loop in these models: no walk has reason to complain.
        QCOMPARE(trace.lines(0), QStringList());

        const QString golden = Goldens + QStringLiteral("/%1-test%2.txt").arg(model).arg(test);
        if (qEnvironmentVariableIsSet("QUORVELLE_UPDATE_GOLDENS")) {
            QDir().mkpath(Goldens);
            QFile file(golden);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(report.toUtf8());
            return;
        }
        const QString expected = QString::fromUtf8(fileContents(golden));
        QVERIFY2(QFile::exists(golden), qPrintable(golden));
        if (report != expected) {
            // The first differing line says more than two long texts.
            const QStringList found = report.split(QLatin1Char('\n'));
            const QStringList kept = expected.split(QLatin1Char('\n'));
            for (qsizetype i = 0; i < qMax(found.size(), kept.size()); ++i)
                QCOMPARE(found.value(i), kept.value(i));
        }
    }

    // Declared last, so it runs last: it changes the base model. The Server object loses its
    // Mandatory ServerArray, which test 0 must find among the real nodes.
    void missingMandatoryChildOfServer()
    {
        RoDidiNode* serverArray = findNode(UaNodeId(2254u, 0));
        QVERIFY(serverArray);
        delete serverArray;
        QString report;
        QVERIFY(!runConsistencyTest(0, 0, report));
        QCOMPARE(report, QStringLiteral("Child ServerArray (2005) is missing at Server (2253)\n"));
    }
};

QUORVELLE_TEST_MAIN(TestConsistencyGoldens)
#include "tst_consistencygoldens.moc"
