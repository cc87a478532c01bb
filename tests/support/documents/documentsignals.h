/*
 * Records one document's signals as lines of text, so a test can compare the whole sequence at
 * once. The constructor makes the connections with this object as their context, so they end when
 * either the document or the recorder goes. Signals that carry nodes pass through note(), which
 * writes the line and updates the last node; ok and cancel write a bare name and leave that node
 * as it was.
 */
#pragma once

#include "core/model/rodidinode.h"
#include "documents/abstractdatatypedocument.h"
#include "documents/nodedocumentpane.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

// The signals a document emitted, in order, as "name" or "name:BrowseName"
// ("typeMoved:<old index>:BrowseName"), with the last node each carried.
class DocumentSignals : public QObject
{
public:
    explicit DocumentSignals(NodeDocumentPane* document)
    {
        connect(document, &NodeDocumentPane::ok, this, [this] { log.append(QStringLiteral("ok")); });
        connect(document, &NodeDocumentPane::cancel, this, [this] { log.append(QStringLiteral("cancel")); });
        const auto one = [this](const char* name) {
            return [this, name](RoDidiNode* node) { note(QLatin1String(name), node); };
        };
        // Of the two nodes such a signal carries, only the second reaches the log; the first is
        // dropped.
        const auto two = [this](const char* name) {
            return [this, name](RoDidiNode*, RoDidiNode* node) { note(QLatin1String(name), node); };
        };
        connect(document, &NodeDocumentPane::sigAddSubtype, this, one("sigAddSubtype"));
        connect(document, &NodeDocumentPane::typeModified, this, one("typeModified"));
        connect(document, &NodeDocumentPane::nodeToBeDeleted, this, one("nodeToBeDeleted"));
        connect(document, &NodeDocumentPane::addOptionSet, this, one("addOptionSet"));
        connect(document, &NodeDocumentPane::dataTypeAdded, this, two("dataTypeAdded"));
        connect(document, &NodeDocumentPane::typeAdded, this, two("typeAdded"));
        // Other documents have no typeMoved signal; for them the cast gives null and nothing more
        // is connected.
        if (auto* dataTypeDocument = qobject_cast<AbstractDataTypeDocument*>(document)) {
            connect(dataTypeDocument, &AbstractDataTypeDocument::typeMoved, this,
                    [this](quint16 oldNamespace, RoDidiNode* node) {
                        note(QStringLiteral("typeMoved:%1").arg(oldNamespace), node);
                    });
        }
    }

    QStringList log;
    // Guarded, so it turns null when the node is destroyed instead of dangling.
    QPointer<RoDidiNode> last;

private:
    void note(const QString& name, RoDidiNode* node)
    {
        // A null node is logged as the bare signal name, without a colon.
        log.append(node ? name + QLatin1Char(':') + node->browseName().name() : name);
        last = guardOf(node);
    }
};
