/*
 * Turns a node, a project, a model entry or a template set into a tree of text rows and serves
 * that tree to views in two columns, name and value. Every setter that shows content runs the same
 * path: beginRebuild() empties the tree, helpers append rows below the hidden root, and
 * endRebuild() lets views read again. The helpers send no insert signals, so rows may be added
 * between these two calls only. A model index carries the pointer of its AttributeItem, so indexes
 * from before a rebuild must not be kept.
 */
#include "views/attributesmodel.h"

#include "core/model/attributetexts.h"
#include "core/model/category.h"
#include "core/model/categoryfactory.h"
#include "core/model/modelcontentinformation.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "documentation/attributesprinter.h"
#include "formats/nodeset/nodesettexts.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "project/templatesetinfo.h"
#include "project/templatesetreader.h"
#include "views/attributeitem.h"
#include "views/graphicsnode.h"

#include <QDomDocument>
#include <QMap>
#include <QStringList>

#include <memory>
#include <utility>

namespace {

// The names of the bits set, joined by "; "; "None" when none is.
QString bitNames(quint32 value, std::initializer_list<AttributeBitName> names)
{
    // The event notifier value 0x05, for example, has bits 0x01 and 0x04 set and reads
    // "SubscribeToEvents; HistoryRead".
    const QString set = setBitNames(value, names, QStringLiteral("; "));
    return set.isEmpty() ? QStringLiteral("None") : set;
}

QString booleanText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

void addLocalizedTextRow(AttributeItem* parent, const QString& name, const UaLocalizedText& text, int kind)
{
    // Text "Pump" with locale "en" reads "en; Pump"; without a locale it is plain "Pump", with no
    // separator in front. The two child rows are added in both cases, so an empty locale is still
    // visible as an empty row.
    const QString value =
        text.locale().isEmpty() ? text.text() : text.locale() + QStringLiteral("; ") + text.text();
    AttributeItem* row = parent->addChild(name, value, kind);
    row->addChild(QStringLiteral("Locale"), text.locale(), AttributeItem::LocaleKind);
    row->addChild(QStringLiteral("Text"), text.text(), AttributeItem::TextKind);
}

void addNodeIdRow(AttributeItem* parent, const UaNodeId& id)
{
    // Namespace 2 with the identifier text "1001" reads "2:1001". The index is the one valid at
    // this moment, not the namespace URI.
    AttributeItem* row = parent->addChild(
        QStringLiteral("NodeId"),
        QString::number(id.namespaceIndex()) + QLatin1Char(':') + AttributeItem::identifierText(id),
        AttributeItem::NodeIdKind);
    row->addNodeIdChildren(id);
}

void addBrowseNameRow(AttributeItem* parent, const UaQualifiedName& name)
{
    // Namespace 0 is left out of the short form: "Server" stays "Server", while "Pump" in
    // namespace 2 reads "2:Pump". The NamespaceIndex child row states the index even when it is 0.
    const QString value = name.namespaceIndex() == 0
                              ? name.name()
                              : QString::number(name.namespaceIndex()) + QLatin1Char(':') + name.name();
    AttributeItem* row = parent->addChild(QStringLiteral("BrowseName"), value, AttributeItem::BrowseNameKind);
    row->addChild(QStringLiteral("NamespaceIndex"), QString::number(name.namespaceIndex()),
                  AttributeItem::NamespaceIndexKind);
    row->addChild(QStringLiteral("Name"), name.name(), AttributeItem::TextKind);
}

void addDataTypeRow(AttributeItem* parent, const UaNodeId& dataTypeId)
{
    // The data type may be absent from the registry. The row then says so, and its child rows
    // still show the id that could not be resolved.
    const RoDidiNode* dataType = findNode(dataTypeId);
    AttributeItem* row =
        parent->addChild(QStringLiteral("DataType"),
                         dataType ? dataType->displayName().text() : QStringLiteral("DataType not found"),
                         AttributeItem::DataTypeKind);
    row->addNodeIdChildren(dataTypeId);
}

QString arrayDimensionsText(const QList<quint32>& dimensions)
{
    // Dimensions 3 and 4 read "3;4"; an empty list gives an empty text.
    QStringList parts;
    parts.reserve(dimensions.size());
    for (quint32 dimension : dimensions)
        parts.append(QString::number(dimension));
    return parts.join(QLatin1Char(';'));
}

// The NAME of the template set at the path; empty when it cannot be read.
// The info is handed out for the labels of the project variables.
QString templateSetName(const QString& path, std::unique_ptr<TemplateSetInfo>* info = nullptr)
{
    // With an empty path the function returns before it touches info, so the caller's pointer
    // keeps what it held.
    if (path.isEmpty())
        return QString();
    TemplateSetReader reader;
    std::unique_ptr<TemplateSetInfo> read(reader.read(path));
    // The name has to be taken before the move below, which leaves read empty. A failed read hands
    // out a null info together with an empty name.
    const QString name = read ? read->name() : QString();
    if (info)
        *info = std::move(read);
    return name;
}

void addTemplateSetRow(AttributeItem* parent, const QString& name)
{
    // The row is added even for an empty name; whether it should appear at all is the caller's
    // decision.
    parent->addChild(QStringLiteral("TemplateSet"), name, AttributeItem::TemplateSetKind);
}

} // namespace

// The root exists from construction on, so itemOf() has an item to return for an invalid index
// before any content is set.
AttributesModel::AttributesModel(QObject* parent) : QAbstractItemModel(parent), m_root(new AttributeItem) {}

AttributesModel::~AttributesModel()
{
    delete m_root;
}

void AttributesModel::beginRebuild(int content)
{
    // The reset has to begin before the rows go, because views and persistent indexes still point
    // at the items that clearChildren() drops. Slots on modelAboutToBeReset therefore see the old
    // kind and rows, those on modelReset the new ones.
    beginResetModel();
    m_contentKind = content;
    m_root->clearChildren();
}

void AttributesModel::endRebuild()
{
    // Views read the model again from here. The setters must reach this call on every path, also
    // with a null source, so they wrap their rows in an if instead of returning early.
    endResetModel();
}

void AttributesModel::sltSetNodeData(RoDidiNode* node, bool editable)
{
    Q_UNUSED(editable);
    // The kind becomes NodeContent even when the node is null, so contentKind() does not tell
    // whether there are any rows.
    beginRebuild(NodeContent);
    if (node)
        addNodeRows(node);
    endRebuild();
}

void AttributesModel::sltClear() {}

void AttributesModel::addNodeRows(const RoDidiNode* node)
{
    // The order of the calls is the order of the rows in the panel. Several rows here share a kind
    // such as TextKind, so indexOfKind() identifies a row reliably only for kinds used once at the
    // top level.
    addNodeIdRow(m_root, node->nodeId());
    m_root->addChild(QStringLiteral("NodeClass"), GraphicsNode::nodeClassText(node->nodeClass()),
                     AttributeItem::NodeClassKind);
    addBrowseNameRow(m_root, node->browseName());
    addLocalizedTextRow(m_root, QStringLiteral("DisplayName"), node->displayName(), AttributeItem::DisplayNameKind);
    addLocalizedTextRow(m_root, QStringLiteral("Description"), node->description(), AttributeItem::DescriptionKind);
    m_root->addChild(QStringLiteral("WriteMask"), QString::number(node->writeMask()), AttributeItem::WriteMaskKind);
    addNodeClassRows(node);

    if (const NodeDocumentation* documentation = node->documentation()) {
        NodeDocumentation::AttributesPrinter printer;
        printer.print(documentation);
        m_root->addChild(QStringLiteral("Documentation"), printer.text(), AttributeItem::TextKind);
    }
    const QList<UaQualifiedName> categories = node->categories();
    // The heading row has no value of its own and is left out when it would have no children.
    if (!categories.isEmpty()) {
        AttributeItem* row = m_root->addChild(QStringLiteral("Categories"), QString(), AttributeItem::PlainKind);
        for (const UaQualifiedName& category : categories)
            row->addChild(QStringLiteral("Category"), category.name(), AttributeItem::TextKind);
    }
    addExtensionsRows(node->extensions());
}

void AttributesModel::addNodeClassRows(const RoDidiNode* node)
{
    // The lambdas hold the rows that more than one node class shows. They capture the node pointer
    // and run within this call only, so the pointer cannot outlive its node here.
    const auto eventNotifier = [this, node]() {
        m_root->addChild(QStringLiteral("EventNotifier"),
                         bitNames(node->eventNotifier(),
                                  {{0x01, "SubscribeToEvents"}, {0x04, "HistoryRead"}, {0x08, "HistoryWrite"}}),
                         AttributeItem::EventNotifierKind);
    };
    const auto isAbstract = [this, node]() {
        m_root->addChild(QStringLiteral("isAbstract"), booleanText(node->isAbstract()), AttributeItem::IsAbstractKind);
    };
    // DataType, Value, ValueRank and ArrayDimensions of variables and their types.
    const auto valueRows = [this, node]() {
        addDataTypeRow(m_root, node->dataType());
        // Unlike the other rows, this one gets no name, text or kind here: an empty item is
        // attached first and then filled by its own setValue(), which needs the data type as well
        // as the value.
        auto* value = new AttributeItem;
        m_root->appendChild(value);
        value->setValue(node->value(), node->dataType());
        m_root->addChild(QStringLiteral("ValueRank"), QString::number(node->valueRank()),
                         AttributeItem::ValueRankKind);
        m_root->addChild(QStringLiteral("ArrayDimensions"), arrayDimensionsText(node->arrayDimensions()),
                         AttributeItem::ArrayDimensionsKind);
    };

    // A class that is not listed adds nothing; the node then shows just the rows common to all
    // classes.
    switch (node->nodeClass()) {
    case RoDidiNode::Object:
        eventNotifier();
        break;
    case RoDidiNode::Variable: {
        valueRows();
        m_root->addChild(QStringLiteral("AccessLevel"),
                         bitNames(node->accessLevel(), {{0x01, "CurrentRead"},
                                                        {0x02, "CurrentWrite"},
                                                        {0x04, "HistoryRead"},
                                                        {0x08, "HistoryWrite"},
                                                        {0x10, "SemanticChange"}}),
                         AttributeItem::AccessLevelKind);
        // The bars in the text are replaced so that this row separates its entries in the same way
        // as the AccessLevel row above.
        m_root->addChild(QStringLiteral("AccessLevelEx"),
                         accessLevelExText(node->accessLevelEx()).replace(QLatin1Char('|'), QStringLiteral("; ")),
                         AttributeItem::AccessLevelExKind);
        // Six significant digits are kept: 100 reads "100", while 1234567 reads "1.23457e+06".
        m_root->addChild(QStringLiteral("MinimumSamplingInterval"),
                         QString::number(node->minimumSamplingInterval(), 'g', 6),
                         AttributeItem::MinimumSamplingIntervalKind);
        m_root->addChild(QStringLiteral("IsHistorizing"), booleanText(node->historizing()),
                         AttributeItem::IsHistorizingKind);
        break;
    }
    case RoDidiNode::Method:
        m_root->addChild(QStringLiteral("Executable"), booleanText(node->executable()), AttributeItem::ExecutableKind);
        break;
    case RoDidiNode::ObjectType:
    case RoDidiNode::DataType:
        isAbstract();
        break;
    case RoDidiNode::VariableType:
        isAbstract();
        valueRows();
        break;
    case RoDidiNode::ReferenceType:
        isAbstract();
        m_root->addChild(QStringLiteral("Symmetric"), booleanText(node->symmetric()), AttributeItem::SymmetricKind);
        addLocalizedTextRow(m_root, QStringLiteral("InverseName"), node->inverseName(),
                            AttributeItem::InverseNameKind);
        break;
    case RoDidiNode::View:
        m_root->addChild(QStringLiteral("ContainsNoLoops"), booleanText(node->containsNoLoops()),
                         AttributeItem::ContainsNoLoopsKind);
        eventNotifier();
        break;
    default:
        break;
    }
}

void AttributesModel::addExtensionsRows(const QList<QDomNode>& fragments)
{
    // Without fragments there is no "Extensions" heading either, so callers need no check of their
    // own.
    if (fragments.isEmpty())
        return;
    AttributeItem* row = m_root->addChild(QStringLiteral("Extensions"), QString(), AttributeItem::PlainKind);
    for (const QDomNode& fragment : fragments)
        addExtensionRow(row, fragment);
}

void AttributesModel::addExtensionRow(AttributeItem* parent, const QDomNode& fragment)
{
    // Fragments kept from model files are documents holding the extension's
    // element; those read from NodeSet XML are the element itself.
    const QDomElement element = fragment.isElement() ? fragment.toElement() : fragment.firstChildElement();
    // A document without a root element ends up here and still gets a row, so the number of rows
    // matches the number of fragments.
    if (element.isNull()) {
        parent->addChild(QStringLiteral("Extension"), QStringLiteral("Empty"), AttributeItem::TextKind);
        return;
    }
    // The text is produced from a document local to this call, which holds the converted element
    // as its root.
    QDomDocument document;
    document.appendChild(cloneIntoNodeSetNamespace(document, element));
    // The indented text ends with a line break. It is removed below, since it would otherwise show
    // as an empty last line in a cell that displays several lines.
    QString text = document.toString(2);
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    parent->addChild(element.nodeName(), text, AttributeItem::TextKind);
}

void AttributesModel::setProject(ProjectModel* project)
{
    beginRebuild(ProjectContent);
    if (project) {
        m_root->addChild(QStringLiteral("Name"), project->projectName(), AttributeItem::ProjectNameKind);
        m_root->addChild(QStringLiteral("FileName"), project->fileName(), AttributeItem::ProjectFileNameKind);
        // The row below fills info as a side effect, so the set's name and the variable labels
        // come from one reading of the template set.
        std::unique_ptr<TemplateSetInfo> info;
        addTemplateSetRow(m_root, templateSetName(project->templateSet(), &info));
        m_root->addChild(QStringLiteral("OutputPath"), project->outputPath(), AttributeItem::OutputPathKind);
        // The project keeps its variables by name; their labels are the
        // template set's.
        QMap<QString, QString> labels;
        // Info is null when the project has no template set or the set could not be read; the
        // variables are then listed under their plain names.
        if (info) {
            for (const TemplateVariable& variable : info->projectVariables())
                labels.insert(variable.name(), variable.label());
        }
        // The map is ordered by variable name, and so are the rows, even where the labels shown
        // would sort differently. A variable "author" labelled "Written by" appears as "Written
        // by"; without a label it appears as "author".
        const QMap<QString, QString> variables = project->projectVariables();
        for (auto it = variables.cbegin(); it != variables.cend(); ++it)
            m_root->addChild(labels.value(it.key(), it.key()), it.value(), AttributeItem::ProjectVariableKind);
    }
    endRebuild();
}

void AttributesModel::setModelEntry(ProjectModelNode* item)
{
    beginRebuild(ModelEntryContent);
    // The cast gives null for a null item as well as for an item of another type. An item that is
    // not a model entry still gets a Filename row, with an empty value, and nothing more.
    auto* entry = qobject_cast<ProjectModelNodeModel*>(item);
    if (item) {
        m_root->addChild(QStringLiteral("Filename"), entry ? entry->fileName() : QString(),
                         AttributeItem::ModelFileNameKind);
    }
    if (entry && item->kind() == ProjectModelNode::ModelKind) {
        const int index = namespaceIndex(entry->namespaceUri());
        // A negative index means that the namespace is not in the table. It is displayed as 65535,
        // and the check of index further down keeps that number from being used to look up
        // categories or extensions.
        const quint16 ns = index < 0 ? quint16(0xFFFF) : quint16(index);
        m_root->addChild(QStringLiteral("NamespaceIndex"), QString::number(ns),
                         AttributeItem::ModelNamespaceIndexKind);
        m_root->addChild(QStringLiteral("NamespaceUri"), entry->namespaceUri(), AttributeItem::NamespaceUriKind);
        const QMap<QString, QString> variables = entry->modelVariables();
        for (auto it = variables.cbegin(); it != variables.cend(); ++it)
            m_root->addChild(it.key(), it.value(), AttributeItem::ModelVariableKind);
        if (index >= 0) {
            const QList<Category*> categories = CategoryFactory::instance()->categoriesOfNamespace(ns);
            if (!categories.isEmpty()) {
                AttributeItem* row = m_root->addChild(QStringLiteral("Categories"), QStringLiteral("Categories"),
                                                      AttributeItem::CategoriesKind);
                for (const Category* category : categories) {
                    row->addChild(category->name().name(), category->description(),
                                  AttributeItem::CategoryDescriptionKind);
                }
            }
            addExtensionsRows(modelExtensions(ns));
        }
    }
    endRebuild();
}

void AttributesModel::setTemplates(ProjectModel* project)
{
    beginRebuild(TemplatesContent);
    if (project) {
        // The test is on the path, not on the name: a template set that is configured but
        // unreadable still gets its row, with an empty value.
        if (!project->templateSet().isEmpty())
            addTemplateSetRow(m_root, templateSetName(project->templateSet()));
        if (!project->templateSetDescription().isEmpty()) {
            m_root->addChild(QStringLiteral("Description"), project->templateSetDescription(),
                             AttributeItem::TemplateSetDescriptionKind);
        }
        // The value column holds the explanation of the variable here, not a value set in the
        // project.
        for (const TemplateVariable& variable : project->templateVariables())
            m_root->addChild(variable.label(), variable.toolTip(), AttributeItem::TemplateVariableKind);
    }
    endRebuild();
}

QModelIndex AttributesModel::indexOfKind(int kind) const
{
    // Child rows are not searched: the Locale row below DisplayName, for instance, is not found by
    // its kind.
    for (int row = 0; row < m_root->childCount(); ++row) {
        AttributeItem* item = m_root->child(row);
        if (item->kind() == kind)
            return createIndex(row, 0, item);
    }
    return QModelIndex();
}

AttributeItem* AttributesModel::itemOf(const QModelIndex& index) const
{
    // The cast relies on every createIndex() call in this class storing an AttributeItem. The
    // index must belong to this model; that is not checked here.
    return index.isValid() ? static_cast<AttributeItem*>(index.internalPointer()) : m_root;
}

QModelIndex AttributesModel::index(int row, int column, const QModelIndex& parent) const
{
    // Children hang below the first column only, as views expect.
    if (parent.isValid() && (parent.model() != this || parent.column() != 0))
        return QModelIndex();
    // Both columns of a row carry the same item, and the column alone decides between name and
    // value. A null child means that there is no such row, which gives an invalid index.
    AttributeItem* item = itemOf(parent)->child(row);
    return item && column >= 0 && column < 2 ? createIndex(row, column, item) : QModelIndex();
}

QModelIndex AttributesModel::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return QModelIndex();
    // Top-level rows report an invalid parent, which keeps the root hidden from views. Other
    // parents are returned in column 0, the column that index() accepts for children.
    AttributeItem* parentItem = itemOf(index)->parent();
    if (!parentItem || parentItem == m_root)
        return QModelIndex();
    return createIndex(parentItem->row(), 0, parentItem);
}

int AttributesModel::rowCount(const QModelIndex& parent) const
{
    // An invalid parent has column -1, so it passes this test and yields the number of top-level
    // rows.
    return parent.column() > 0 ? 0 : itemOf(parent)->childCount();
}

bool AttributesModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

int AttributesModel::columnCount(const QModelIndex&) const
{
    return 2;
}

QVariant AttributesModel::data(const QModelIndex& index, int role) const
{
    // Roles other than the display text, such as fonts, colours and tooltips, are left to the
    // defaults of the view and its delegate.
    if (!index.isValid() || role != Qt::DisplayRole)
        return QVariant();
    const AttributeItem* item = itemOf(index);
    return index.column() == 0 ? item->name() : item->value();
}

QVariant AttributesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (section == 0)
        return tr("Attribute");
    if (section == 1)
        return tr("Value");
    return QVariant();
}

Qt::ItemFlags AttributesModel::flags(const QModelIndex& index) const
{
    // Without the editable flag, views do not open an editor on a cell.
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

bool AttributesModel::setData(const QModelIndex&, const QVariant&, int)
{
    return false;
}
