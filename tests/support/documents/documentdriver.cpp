#include "documentdriver.h"

#include "documents/modelnode.h"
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
