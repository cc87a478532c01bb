/*
 * Pages through a private copy of a list of extension objects and shows each in the editor of its
 * kind. m_position is the index of the shown element; when it equals the size of the list, the
 * editor holds a new element that is not in the list yet. Previous, Next and OK first pass the
 * editor's content through storeElement(), and only then move or close. Since paging already
 * writes into m_values, a caller must go by the result of exec() before using values().
 */
#include "dialogs/dialogextensionobject.h"

#include "core/values/uaargument.h"
#include "core/values/uaeuinformation.h"
#include "core/values/uarange.h"
#include "widgets/values/dialogwidgetargument.h"
#include "widgets/values/dialogwidgeteuinformation.h"
#include "widgets/values/dialogwidgetrange.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// These values are the row numbers of the kind box and also the indexes in m_editors.
// storeElement() chooses by them, so a new kind has to take the same place in all three.
enum EditorIndex { ArgumentEditor = 0, RangeEditor = 1, EUInformationEditor = 2 };

} // namespace

DialogExtensionObject::DialogExtensionObject(const QList<UaExtensionObject>& values, QWidget* parent,
                                             Qt::WindowFlags flags)
    : QDialog(parent, flags), m_values(values)
{
    setWindowTitle(tr("ExtensionObjects"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    m_previous = new QPushButton(tr("Previous"), this);
    m_previous->setMaximumWidth(60);
    row->addWidget(m_previous);
    auto* column = new QVBoxLayout;
    row->addLayout(column);
    m_next = new QPushButton(tr("Next"), this);
    m_next->setMaximumWidth(60);
    row->addWidget(m_next);

    m_kind = new QComboBox(this);
    m_kind->addItem(tr("Argument"), int(UaExtensionObject::ArgumentBody));
    m_kind->addItem(tr("Range"), int(UaExtensionObject::RangeBody));
    m_kind->addItem(tr("EUInformation"), int(UaExtensionObject::EUInformationBody));
    // The program sets the kind; the user cannot change an element's.
    m_kind->setEnabled(false);
    column->addWidget(m_kind);
    m_argument = new DialogWidgetArgument(this);
    m_range = new DialogWidgetRange(this);
    m_euInformation = new DialogWidgetEUInformation(this);
    m_editors = {m_argument, m_range, m_euInformation};
    for (QWidget* editor : std::as_const(m_editors))
        column->addWidget(editor);
    // The kind box starts on its first row, Argument, and its signal is not connected yet, so the
    // other two editors are hidden by hand.
    m_range->hide();
    m_euInformation->hide();
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);
    m_label = new QLabel(this);
    column->addWidget(m_label);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_ok = new QPushButton(tr("OK"), this);
    m_cancel->setMaximumWidth(100);
    m_ok->setMaximumWidth(100);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);

    m_previous->setEnabled(false);
    connect(m_kind, &QComboBox::currentIndexChanged, this, &DialogExtensionObject::sltIndexChanged);
    connect(m_previous, &QPushButton::clicked, this, &DialogExtensionObject::sltLast);
    connect(m_next, &QPushButton::clicked, this, &DialogExtensionObject::sltNext);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ok, &QPushButton::clicked, this, &DialogExtensionObject::sltOk);

    // A filled list opens at its last element. An empty one leaves the position at 0, which equals
    // the size: the Argument editor then holds a new element, and the label reads 1/1.
    if (!m_values.isEmpty()) {
        m_position = int(m_values.size()) - 1;
        showElement();
        m_previous->setEnabled(true);
    }
    updateLabel();
}

DialogExtensionObject::~DialogExtensionObject() = default;

// The qualified call runs QDialog's own loop; an unqualified one would call this override again.
int DialogExtensionObject::exec()
{
    return QDialog::exec();
}

void DialogExtensionObject::sltIndexChanged(int index)
{
    for (QWidget* editor : std::as_const(m_editors))
        editor->hide();
    // Index -1, a box without a current row, leaves all editors hidden.
    if (index >= 0 && index < m_editors.size())
        m_editors.at(index)->show();
}

void DialogExtensionObject::showElement()
{
    if (m_position < 0 || m_position >= m_values.size())
        return;
    const UaExtensionObject& element = m_values.at(m_position);
    const int kind = element.bodyType();
    m_kind->setCurrentIndex(m_kind->findData(kind));
    // The box signals only when its row changes. Between two elements of the same kind it stays
    // silent, so the editor is chosen here directly.
    sltIndexChanged(m_kind->currentIndex());
    if (kind == UaExtensionObject::ArgumentBody)
        m_argument->setArgument(element.toArgument());
    else if (kind == UaExtensionObject::RangeBody)
        m_range->setRange(element.toRange());
    else if (kind == UaExtensionObject::EUInformationBody)
        m_euInformation->setEUInformation(element.toEUInformation());
}

bool DialogExtensionObject::storeElement()
{
    // Must be read before anything is stored, because appending makes the list longer.
    const bool appending = m_position >= m_values.size();
    // Inside the list the kind box shows the element's own kind. A body the
    // editor gives back unchanged stays as it is, with what the editor does
    // not show (an argument's documentation).
    auto store = [this, appending](const auto& body, auto read, auto write) {
        if (appending)
            m_values.append(UaExtensionObject(body));
        else if ((m_values.at(m_position).*read)() != body)
            (m_values[m_position].*write)(body);
    };
    // A kind the box does not list leaves it without a current row; the default branch then keeps
    // such an element as it is.
    switch (m_kind->currentIndex()) {
    case ArgumentEditor:
        if (!m_argument->isValid())
            return false;
        store(m_argument->argument(), &UaExtensionObject::toArgument, &UaExtensionObject::setArgument);
        return true;
    case RangeEditor:
        if (m_range->isValid())
            store(m_range->range(), &UaExtensionObject::toRange, &UaExtensionObject::setRange);
        return true;
    case EUInformationEditor:
        if (m_euInformation->isValid())
            store(m_euInformation->euInformation(), &UaExtensionObject::toEUInformation,
                  &UaExtensionObject::setEUInformation);
        return true;
    default:
        return true;
    }
}

// The label counts from 1 and includes a new element: with three elements, position 2 shows 3/3
// and position 3 shows 4/4.
void DialogExtensionObject::updateLabel()
{
    const int count = int(m_values.size());
    const int shownCount = m_position >= count ? count + 1 : count;
    m_label->setText(tr("Number %1/%2").arg(m_position + 1).arg(shownCount));
}

void DialogExtensionObject::sltLast()
{
    if (m_position <= 0)
        return;
    // The result is not used: an invalid argument is not stored, but it does not stop the user
    // from going back. From the new element a valid body is appended first, so with two elements
    // the move from position 2 leads to 2/3.
    storeElement();
    --m_position;
    if (m_position == 0)
        m_previous->setEnabled(false);
    showElement();
    updateLabel();
}

void DialogExtensionObject::sltNext()
{
    if (!storeElement())
        return;
    ++m_position;
    // Past the end nothing is loaded, so the new element starts with the kind and content of the
    // one just left.
    if (m_position < m_values.size())
        showElement();
    m_previous->setEnabled(true);
    updateLabel();
}

void DialogExtensionObject::sltOk()
{
    // Also appends a valid new element that is still being shown.
    storeElement();
    accept();
}
