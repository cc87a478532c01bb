#pragma once

#include "documents/abstractnodedocument.h"
#include "views/abstractnodedelegate.h"

#include <QStringList>
#include <QTest>
#include <QTreeView>

// What the tests of the concrete documents do as a user does it: edit a cell
// of the child table through its delegate, and note the document's signals
// in the order they came.
namespace DocumentDriver {

// The editor made, loaded, changed and stored, as the view does it.
template<typename Editor, typename Change>
void editChildCell(AbstractNodeDocument& document, int row, int column, Change change)
{
    QTreeView* view = document.form().childrenView;
    const QModelIndex index = view->model()->index(row, column, view->rootIndex());
    ChildDelegate* delegate = document.form().childrenDelegate;
    QWidget* editor = delegate->createEditor(view->viewport(), QStyleOptionViewItem(), index);
    QVERIFY(editor);
    delegate->setEditorData(editor, index);
    auto* typed = qobject_cast<Editor*>(editor);
    QVERIFY(typed);
    change(typed);
    delegate->setModelData(editor, view->model(), index);
    delete editor;
}

// The row of the child table whose BrowseName has the name; -1 when none.
int childRow(const AbstractNodeDocument& document, const QString& browseName);

// A historical-access configuration added below the Variable as a user adds
// it (the name typed, OK clicked); null unless nodeAdded and ok() came.
RoDidiNode* addConfiguration(RoDidiNode* variable, const QString& name);

// An instance of the ObjectType added to the Objects folder as a user adds
// it (type chosen, name given, OK clicked); null unless instanceAdded and
// ok() came, in that order.
RoDidiNode* addInstance(RoDidiNode* type, const QString& name);

// The Description edited and both tables marked modified, so that OK goes
// through every apply step.
void markEverythingEdited(AbstractNodeDocument& document, const QString& description);

// The NodeSet2 export of every namespace above 0, one after the other (a
// namespace that cannot be written stands as a marker line).
QByteArray exportedModels();

// Shows node after node in the one document (made for the first), as the
// window reuses it, and leaves each: OK unedited, or a Description edit and
// Cancel. Each gives only ok() or cancel(); nothing is asked or traced, the
// address space is as it was, every model's export is byte-identical and no
// namespace is marked.
void leaveEachUnchanged(AbstractNodeDocument& document, const QList<RoDidiNode*>& nodes, bool editAndCancel);
// The same with each node left both ways: OK unedited, then edited and
// cancelled.
void leaveEachUnchangedBothWays(AbstractNodeDocument& document, const QList<RoDidiNode*>& nodes);

} // namespace DocumentDriver

// The signals of a document by name, in order, with the nodes they carried;
// it stops listening when it goes, so one document can be watched by one log
// after another.
class DocumentSignals
{
public:
    explicit DocumentSignals(NodeDocumentPane* document);
    QStringList names;
    QList<RoDidiNode*> firsts;
    QList<RoDidiNode*> seconds;

private:
    QObject m_listener;
};
