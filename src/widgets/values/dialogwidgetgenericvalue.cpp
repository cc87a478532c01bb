/*
 * Shows a structure or union, single or as a list, in a tree view whose model is replaced whenever
 * a type or value is set. The setters settle rank and DataType, build a matching GenericValueModel
 * and hand it to showModel(), which wires it up and deletes its predecessor. The getters keep no
 * copy but ask the current model, and return a default value when there is none. Clicks in column
 * 2 grow or shrink arrays, and clearSelection() finishes an open cell editor.
 */
#include "widgets/values/dialogwidgetgenericvalue.h"

#include "core/model/datatypehelpers.h"
#include "core/values/dastructure.h"
#include "widgets/values/dialogwidgetvalue2.h"
#include "widgets/values/genericvaluemodel.h"
#include "widgets/values/genericvaluenodes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeView>

DialogWidgetGenericValue::DialogWidgetGenericValue(const UaNodeId& dataTypeId, int valueRank,
                                                   int maximumNamespaceIndex, QWidget* parent)
    : QWidget(parent), m_view(new QTreeView(this)), m_delegate(new GenericValueDelegate(this)),
      m_valueRank(valueRank), m_maximumNamespaceIndex(maximumNamespaceIndex)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_view->setAlternatingRowColors(true);
    layout->addWidget(m_view);
    m_delegate->setMaximumNamespaceIndex(quint16(maximumNamespaceIndex));
    m_view->setItemDelegate(m_delegate);
    m_view->setEditTriggers(QAbstractItemView::AllEditTriggers);
    setDataType(dataTypeId);
    connect(m_view, &QTreeView::clicked, this, &DialogWidgetGenericValue::sltModelClicked);
}

GenericValueModel* DialogWidgetGenericValue::model() const
{
    return qobject_cast<GenericValueModel*>(m_view->model());
}

void DialogWidgetGenericValue::setDataType(const UaNodeId& dataTypeId)
{
    m_dataTypeId = dataTypeId;
    const DaStructure* definition = dataTypeStructure(dataTypeId);
    // Without a definition no model is built. After construction the view may therefore have none,
    // which is why the getters and the click slot test model() for null.
    if (!definition)
        return;
    if (definition->definitionType() != DaAbstractEncoding::Structure) {
        // Rank -1 is a single value; every other rank starts as an empty list, which needs the
        // DataType passed along because it has no element to take it from.
        if (m_valueRank == -1)
            showModel(new GenericValueModel(UaUnion(dataTypeId), this));
        else
            showModel(new GenericValueModel(QList<UaUnion>(), dataTypeId, this));
        return;
    }
    if (m_valueRank == -1)
        showModel(new GenericValueModel(UaGenericValue(dataTypeId), this));
    else
        showModel(new GenericValueModel(QList<UaGenericValue>(), dataTypeId, this));
}

void DialogWidgetGenericValue::setGenericValue(const UaGenericValue& value)
{
    m_valueRank = -1;
    m_dataTypeId = value.dataTypeId();
    showModel(new GenericValueModel(value, this));
}

void DialogWidgetGenericValue::setGenericValues(const QList<UaGenericValue>& values)
{
    // The DataType stays the one set before, since an empty list could not supply it.
    m_valueRank = 1;
    showModel(new GenericValueModel(values, m_dataTypeId, this));
}

void DialogWidgetGenericValue::setUnion(const UaUnion& value)
{
    m_valueRank = -1;
    m_dataTypeId = value.dataTypeId();
    showModel(new GenericValueModel(value, this));
}

void DialogWidgetGenericValue::setUnions(const QList<UaUnion>& values)
{
    m_valueRank = 1;
    showModel(new GenericValueModel(values, m_dataTypeId, this));
}

void DialogWidgetGenericValue::showModel(GenericValueModel* model)
{
    // The parameter hides the method of the same name, hence the explicit this. The old model is
    // fetched before setModel() replaces it and deleted last, when the view no longer uses it.
    GenericValueModel* previous = this->model();
    m_view->setModel(model);
    m_view->reset();
    m_view->setColumnWidth(0, 200);
    m_view->setColumnWidth(2, 30);
    connect(model, &GenericValueModel::valueChanged, this, &DialogWidgetGenericValue::valueChanged);
    m_view->expand(model->index(0, 0));
    // Each value shown would otherwise keep its tree until the widget goes.
    delete previous;
}

UaGenericValue DialogWidgetGenericValue::genericValue() const
{
    GenericValueModel* current = model();
    return current ? current->genericValue() : UaGenericValue();
}

QList<UaGenericValue> DialogWidgetGenericValue::genericValues() const
{
    GenericValueModel* current = model();
    return current ? current->genericValues() : QList<UaGenericValue>();
}

UaUnion DialogWidgetGenericValue::unionValue() const
{
    GenericValueModel* current = model();
    return current ? current->unionValue() : UaUnion();
}

QList<UaUnion> DialogWidgetGenericValue::unionValues() const
{
    GenericValueModel* current = model();
    return current ? current->unionValues() : QList<UaUnion>();
}

void DialogWidgetGenericValue::clearSelection()
{
    if (!inputProblem().isEmpty())
        return;
    // Moving the current index away makes the view commit and close the editor of the cell that
    // was current.
    m_view->setCurrentIndex(QModelIndex());
    m_view->clearSelection();
}

QString DialogWidgetGenericValue::inputProblem() const
{
    const QModelIndex current = m_view->currentIndex();
    // A cell without an editor, or with one of another class, gives null here and so counts as
    // having no problem.
    const auto* editor = qobject_cast<const DialogWidgetValue2*>(m_view->indexWidget(current));
    const QString problem = editor ? editor->inputProblem() : QString();
    if (problem.isEmpty())
        return problem;
    // Column 0 of the same row supplies the name, whichever column is being edited.
    return tr("field %1: %2").arg(current.siblingAtColumn(0).data().toString(), problem);
}

void DialogWidgetGenericValue::sltModelClicked(const QModelIndex& index)
{
    GenericValueModel* current = model();
    if (!current || index.column() != 2)
        return;
    AbstractGenericValueNode* node = current->nodeOf(index);
    if (!node)
        return;
    // On an element the click removes that element, on the array itself it appends one, and on
    // other kinds of node it does nothing. The index and node are not used again after the change,
    // as the rows may have moved.
    if (node->kind() == AbstractGenericValueNode::ArrayElementKind) {
        current->removeElement(index);
        emit valueChanged();
    } else if (node->kind() == AbstractGenericValueNode::ArrayKind) {
        // A disabled array cell still reports its node, so its flags are checked before the array
        // grows.
        if (!(current->flags(index) & Qt::ItemIsEnabled))
            return;
        current->addElement(index);
        emit valueChanged();
    }
}
