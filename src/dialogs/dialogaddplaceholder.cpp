#include "dialogs/dialogaddplaceholder.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "dialogs/placeholdermodel.h"
#include "views/abstractmodelnode.h"
#include "views/abstractnodedelegate.h"
#include "views/placeholderrowhooks.h"
#include "widgets/fields/darklabel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

enum Column { AddColumn = 2, DeleteColumn = 3 };

} // namespace

DialogAddPlaceholder::DialogAddPlaceholder(const DeclarationMap& placeholders,
                                           const QMap<UaQualifiedName, QList<AbstractModelNode*>>& existing,
                                           QWidget* parent)
    : QDialog(parent), m_placeholders(placeholders)
{
    auto* inner = new QWidget;
    auto* layout = new QVBoxLayout(inner);
    for (auto it = m_placeholders.cbegin(); it != m_placeholders.cend(); ++it) {
        RoDidiNode* declaration = it.key().declaration.data();
        RoDidiNode* type = it.value().data();
        if (!declaration)
            continue;
        const UaQualifiedName name = declaration->browseName();
        // One table per BrowseName: a second declaration of the same name
        // would hand out the first one's rows again.
        if (m_models.contains(name))
            continue;
        m_sections.append(Section{it.key(), name});

        auto* heading = new DarkLabel("", inner);
        heading->setTextFormat(Qt::PlainText);
        heading->setText(QStringLiteral("%1 - %2").arg(name.name(), type ? type->browseName().name() : QString()));
        layout->addWidget(heading);
        auto* view = new QTreeView(inner);
        layout->addWidget(view);
        m_views.append(view);
        new ChildDelegate(true, view);

        auto* model = new PlaceHolderModel(type, it.key().modellingRule, this);
        m_models.insert(name, model);
        QList<ExistingRow>& rows = m_existing[name];
        for (AbstractModelNode* row : existing.value(name)) {
            const QString rowName = placeholderRowBrowseName(row).name();
            model->addRow(rowName, findNode(placeholderRowTypeDefinition(row)));
            QString shownName;
            RoDidiNode* shownType = nullptr;
            model->rowInfo(model->childCount() - 1, shownName, shownType);
            rows.append(ExistingRow{QPointer<AbstractModelNode>(row), shownName, guardOf(shownType)});
        }
        model->addRow(QString(), type);

        view->setModel(model);
        view->setRootIndex(model->index(0, 0, QModelIndex()));
        view->setColumnWidth(0, 200);
        view->setColumnWidth(1, 200);
        for (int column : model->iconColumns())
            view->setColumnWidth(column, 30);
        connect(view, &QTreeView::clicked, this, &DialogAddPlaceholder::sltClicked);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(tr("OK"), inner);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(tr("Cancel"), inner);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    setWindowTitle(tr("Select Placeholder"));
    resize(800, 500);
    connect(m_ok, &QPushButton::clicked, this, &DialogAddPlaceholder::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* own = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(inner);
    scroll->setWidgetResizable(true);
    scroll->setAutoFillBackground(false);
    scroll->show();
    own->addWidget(scroll);
}

DialogAddPlaceholder::~DialogAddPlaceholder() = default;

void DialogAddPlaceholder::sltClicked(const QModelIndex& index)
{
    auto* model = qobject_cast<PlaceHolderModel*>(const_cast<QAbstractItemModel*>(index.model()));
    if (!model || !(model->flags(index) & Qt::ItemIsEnabled))
        return;
    QTreeView* view = nullptr;
    for (QTreeView* candidate : std::as_const(m_views)) {
        if (candidate->model() == model)
            view = candidate;
    }
    AbstractModelNode* item = model->itemFromIndex(index);
    if (!view || !item)
        return;
    if (index.column() == AddColumn) {
        model->insertRootChild(item->clone(item->uniqueName()), -1);
    } else if (index.column() == DeleteColumn) {
        view->setRowHidden(index.row(), index.parent(), true);
        model->clearName(index.row());
    }
}

void DialogAddPlaceholder::accept()
{
    for (QTreeView* view : std::as_const(m_views))
        view->clearSelection();
    QDialog::accept();
}

void DialogAddPlaceholder::addedNodes(QList<AbstractModelNode*>& rows)
{
    for (const Section& section : std::as_const(m_sections)) {
        RoDidiNode* declaration = section.key.declaration.data();
        PlaceHolderModel* model = m_models.value(section.name);
        if (!declaration || !model)
            continue;
        for (int row = int(m_existing.value(section.name).size()); row < model->childCount(); ++row) {
            QString name;
            RoDidiNode* type = nullptr;
            model->rowInfo(row, name, type);
            if (name.isEmpty() || !type)
                continue;
            if (AbstractModelNode* added =
                    makePlaceholderInstanceRow(declaration, section.key.modellingRule, type, name))
                rows.append(added);
        }
    }
}

void DialogAddPlaceholder::visitExistingRows(
    const std::function<void(const ExistingRow&, AbstractModelNode*, const QString&, RoDidiNode*)>& visit) const
{
    for (const Section& section : std::as_const(m_sections)) {
        PlaceHolderModel* model = m_models.value(section.name);
        const QList<ExistingRow> existing = m_existing.value(section.name);
        for (int row = 0; model && row < existing.size(); ++row) {
            AbstractModelNode* document = existing.at(row).row.data();
            if (!document)
                continue;
            QString name;
            RoDidiNode* type = nullptr;
            model->rowInfo(row, name, type);
            visit(existing.at(row), document, name, type);
        }
    }
}

void DialogAddPlaceholder::modifiedNodes(QList<AbstractModelNode*>& rows)
{
    visitExistingRows([&rows](const ExistingRow& start, AbstractModelNode* document, const QString& name,
                              RoDidiNode* type) {
        if (name.isEmpty())
            return;
        // Against what the table started with, so that a row the user left
        // alone counts as unchanged whatever its Name is.
        const bool renamed = name != start.startName;
        const bool retyped = type != start.startType.data();
        if (!renamed && !retyped)
            return;
        if (renamed)
            renamePlaceholderRow(document, name);
        if (retyped && type)
            retypePlaceholderRow(document, type->nodeId());
        rows.append(document);
    });
}

void DialogAddPlaceholder::removedNodes(QList<AbstractModelNode*>& rows)
{
    visitExistingRows([&rows](const ExistingRow&, AbstractModelNode* document, const QString& name, RoDidiNode*) {
        if (name.isEmpty())
            rows.append(document);
    });
}
