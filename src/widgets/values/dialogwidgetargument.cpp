/*
 * Edits method arguments in two layouts: a form with one labelled row per property, and a line
 * whose widgets fill one row of a grid it is given. Both show a UaArgument in their fields and
 * read it back, but the form builds a new one on each read while the line updates the one it
 * keeps. A line does not add or remove lines itself; its buttons pass the request to the
 * ArgumentLineOwner that is its parent.
 */
#include "widgets/values/dialogwidgetargument.h"

#include "core/model/noderegistry.h"
#include "core/values/standardnodeids.h"
#include "widgets/fields/dialogwidgettype.h"
#include "widgets/fields/typecompletermodel.h"
#include "widgets/values/argumentlineowner.h"
#include "widgets/values/dialogwidgetarraydimensions.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"
#include "widgets/values/dialogwidgetvaluerank.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

DialogWidgetArgument::DialogWidgetArgument(QWidget* parent)
    : QWidget(parent), m_name(new QLineEdit(this)), m_description(new DialogWidgetLocalizedText(this)),
      m_dataType(new DialogWidgetType(findNode(UaNodeId(StandardNodeIds::BaseDataType, 0)), this)),
      m_valueRank(new DialogWidgetValueRank(this)), m_arrayDimensions(new DialogWidgetArrayDimensions(this))
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    // The place in this list is the grid row, so a label and its field stay side by side when
    // entries are added or moved.
    const QList<QPair<QString, QWidget*>> rows{{tr("Name"), m_name},
                                               {tr("Description"), m_description},
                                               {tr("DataTypeId"), m_dataType},
                                               {tr("ValueRank"), m_valueRank},
                                               {tr("ArrayDimensions"), m_arrayDimensions}};
    for (int row = 0; row < rows.size(); ++row) {
        grid->addWidget(new QLabel(rows.at(row).first, this), row, 0);
        grid->addWidget(rows.at(row).second, row, 1);
    }
    // A new argument has no data type until one is chosen.
    m_dataType->setNodeId(UaNodeId());
}

// The form keeps nothing of the argument but what the fields take, so argument() can give back
// these five values and no more.
void DialogWidgetArgument::setArgument(const UaArgument& argument)
{
    m_name->setText(argument.name());
    m_description->setLocalizedText(argument.description());
    m_dataType->setNodeId(argument.dataTypeId());
    m_valueRank->setValueRank(argument.valueRank());
    m_arrayDimensions->setArrayDimensions(argument.arrayDimensions());
}

UaArgument DialogWidgetArgument::argument() const
{
    return UaArgument(m_name->text(), m_description->localizedText(), m_dataType->nodeId(),
                      m_valueRank->valueRank(), m_arrayDimensions->arrayDimensions());
}

bool DialogWidgetArgument::isValid() const
{
    // Only these two fields decide; description, value rank and array dimensions may stay as they
    // are.
    return !m_name->text().isEmpty() && !m_dataType->nodeId().isNull();
}

// DialogWidgetArgumentLine

DialogWidgetArgumentLine::DialogWidgetArgumentLine(QGridLayout* grid, const UaArgument& argument, QWidget* parent)
    : QWidget(parent), m_argument(argument), m_grid(grid), m_row(grid->rowCount()), m_name(new QLineEdit(this)),
      m_description(new DialogWidgetLocalizedText(this)),
      m_dataType(new DialogWidgetType(findNode(UaNodeId(StandardNodeIds::BaseDataType, 0)), this)),
      m_valueRank(new DialogWidgetValueRank(this)), m_arrayDimensions(new DialogWidgetArrayDimensions(this)),
      m_next(new QPushButton(this)), m_remove(new QPushButton(this))
{
    m_next->setIcon(QIcon(QStringLiteral(":icons/designer-add-resource-entry-button.png")));
    m_next->setToolTip(tr("Next"));
    m_remove->setIcon(QIcon(QStringLiteral(":icons/designer-remove-resource-entry-button.png")));
    m_remove->setToolTip(tr("Remove"));
    // m_row was taken from rowCount() before any widget of this line was added, so the line goes
    // below what the grid already holds.
    const QList<QWidget*> widgets = fields();
    for (int column = 0; column < widgets.size(); ++column)
        grid->addWidget(widgets.at(column), m_row, column);
    // Focus given to the line as a whole goes to its Name field.
    setFocusProxy(m_name);
    connect(m_next, &QPushButton::clicked, this, &DialogWidgetArgumentLine::sltNextButtonClicked);
    connect(m_remove, &QPushButton::clicked, this, &DialogWidgetArgumentLine::sltRemoveButtonClicked);
    showArgument();
}

// Runs once, at the end of the constructor. Later edits and setters change the fields only, and
// m_argument lags behind until argument() is called.
void DialogWidgetArgumentLine::showArgument()
{
    m_name->setText(m_argument.name());
    m_description->setLocalizedText(m_argument.description());
    m_dataType->setNodeId(m_argument.dataTypeId());
    m_valueRank->setValueRank(m_argument.valueRank());
    // The dimensions are shown so that what the user types there is kept.
    m_arrayDimensions->setArrayDimensions(m_argument.arrayDimensions());
}

// Not const, because reading with a Name present stores the fields in m_argument.
UaArgument DialogWidgetArgumentLine::argument()
{
    // The argument is updated, not made anew, so that its documentation stays.
    if (!m_name->text().isEmpty()) {
        m_argument.setName(m_name->text());
        m_argument.setDescription(m_description->localizedText());
        m_argument.setDataTypeId(m_dataType->nodeId());
        m_argument.setValueRank(m_valueRank->valueRank());
        m_argument.setArrayDimensions(m_arrayDimensions->arrayDimensions());
    }
    // With an empty Name this is what the last read with a Name stored, or the given argument if
    // there was none. Given "a", read once as "b" and then cleared, the line still returns "b",
    // and edits to the other fields are left out too.
    return m_argument;
}

// This and the getters below read the fields as they stand, so they may differ from m_argument.
QString DialogWidgetArgumentLine::name() const
{
    return m_name->text();
}

UaNodeId DialogWidgetArgumentLine::dataType() const
{
    return m_dataType->nodeId();
}

int DialogWidgetArgumentLine::valueRank() const
{
    return m_valueRank->valueRank();
}

QString DialogWidgetArgumentLine::arrayDimensions() const
{
    // Takes the raw text of the line edit, so half-typed input comes through as it is, whereas
    // argument() uses the field's own arrayDimensions().
    return m_arrayDimensions->lineEdit()->text();
}

// An empty name also keeps argument() from taking over the other fields until a name is set again.
void DialogWidgetArgumentLine::setName(const QString& name)
{
    m_name->setText(name);
}

void DialogWidgetArgumentLine::setDataType(const UaNodeId& id)
{
    m_dataType->setNodeId(id);
}

void DialogWidgetArgumentLine::setValueRank(int valueRank)
{
    m_valueRank->setValueRank(valueRank);
}

void DialogWidgetArgumentLine::setArrayDimensions(const QString& text)
{
    // Writes the text straight into the line edit, the counterpart of arrayDimensions() above.
    m_arrayDimensions->lineEdit()->setText(text);
}

// The constructor uses the position in this list as the grid column, from 0 for Name to 6 for
// Remove, so a change of order here moves the columns.
QList<QWidget*> DialogWidgetArgumentLine::fields() const
{
    return {m_name, m_description, m_dataType, m_valueRank, m_arrayDimensions, m_next, m_remove};
}

void DialogWidgetArgumentLine::sltNextButtonClicked()
{
    // parent() is a QObject and ArgumentLineOwner is not derived from it, so the cast has to cross
    // to another base of the dialog. Without a parent, or with one that is no owner, the result is
    // null and the click does nothing.
    if (auto* owner = dynamic_cast<ArgumentLineOwner*>(parent()))
        owner->addArgumentLine(this);
}

void DialogWidgetArgumentLine::sltRemoveButtonClicked()
{
    // This call is the last step: no member of the line is used here once the owner has taken the
    // line out.
    if (auto* owner = dynamic_cast<ArgumentLineOwner*>(parent()))
        owner->removeArgumentLine(this);
}
