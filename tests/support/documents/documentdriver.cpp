#include "documentdriver.h"

#include "core/model/modifiednamespaces.h"
#include "core/model/rodidinode.h"
#include "documents/modelnode.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"

#include "addressspacecomparison.h"
#include "askrecorder.h"
#include "tracecapture.h"

#include <QPushButton>
#include "views/abstractnodedocumentmodel.h"

namespace DocumentDriver {

int childRow(const AbstractNodeDocument& document, const QString& browseName)
{
    const QList<AbstractModelNode*> rows = document.childModel()->childNodes();
    for (int row = 0; row < rows.size(); ++row) {
        const auto* line = dynamic_cast<const ModelNode*>(rows.at(row));
        if (line && line->browseName().name() == browseName)
            return row;
    }
    return -1;
}

void leaveEachUnchanged(AbstractNodeDocument& document, const QList<RoDidiNode*>& nodes, bool editAndCancel)
{
    QVERIFY(!nodes.isEmpty());
    ModifiedNamespaces::instance()->takeModified();
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    AskRecorder recorder;
    TraceCapture trace;
    DocumentSignals log(&document);
    for (RoDidiNode* node : nodes) {
        if (node != document.node())
            document.setNode(node);
        QVERIFY2(!document.isModified(), qPrintable(node->nodeId().toString()));
        if (editAndCancel) {
            document.form().description->setText(QStringLiteral("changed"));
            emit document.form().description->textEdited(QStringLiteral("changed"));
            QMetaObject::invokeMethod(&document, "reject");
        } else {
            QMetaObject::invokeMethod(&document, "accept");
        }
    }
    QCOMPARE(log.names, QStringList(nodes.size(), editAndCancel ? QStringLiteral("cancel") : QStringLiteral("ok")));
    QVERIFY2(recorder.asked.isEmpty(), qPrintable(recorder.lines().join(QLatin1Char('\n'))));
    QVERIFY2(trace.lines(1).isEmpty(), qPrintable(trace.lines(1).join(QLatin1Char('\n'))));
    const QStringList differences = compareSnapshots(before, snapshotWholeAddressSpace());
    QVERIFY2(differences.isEmpty(), qPrintable(differences.mid(0, 10).join(QLatin1Char('\n'))));
    QVERIFY(ModifiedNamespaces::instance()->takeModified().isEmpty());
}

} // namespace DocumentDriver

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
    QObject::connect(document, &NodeDocumentPane::typeAdded, two("typeAdded"));
    QObject::connect(document, &NodeDocumentPane::referenceTypeAdded, two("referenceTypeAdded"));
    QObject::connect(document, &NodeDocumentPane::instanceAdded, two("instanceAdded"));
    QObject::connect(document, &NodeDocumentPane::nodeAdded, two("nodeAdded"));
    QObject::connect(document, &NodeDocumentPane::typeModified, one("typeModified"));
    QObject::connect(document, &NodeDocumentPane::instanceModified, one("instanceModified"));
    QObject::connect(document, &NodeDocumentPane::sigAddSubtype, one("sigAddSubtype"));
    QObject::connect(document, &NodeDocumentPane::ok, [this] {
        names.append(QStringLiteral("ok"));
        firsts.append(nullptr);
        seconds.append(nullptr);
    });
    QObject::connect(document, &NodeDocumentPane::cancel, [this] {
        names.append(QStringLiteral("cancel"));
        firsts.append(nullptr);
        seconds.append(nullptr);
    });
}
