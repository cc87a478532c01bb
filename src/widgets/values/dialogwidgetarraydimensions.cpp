/*
 * Edits a list of dimensions as text and judges it at each change. Both typing and
 * setArrayDimensions() reach sltTextChanged() through the line edit's signal; the verdict it
 * leaves in m_valid decides whether arrayDimensions() reads the text or falls back to the stored
 * list.
 */
#include "widgets/values/dialogwidgetarraydimensions.h"

#include "widgets/fields/fieldpalette.h"

#include <QHBoxLayout>
#include <QLineEdit>

DialogWidgetArrayDimensions::DialogWidgetArrayDimensions(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit);
    setFocusProxy(m_edit);
    connect(m_edit, &QLineEdit::textChanged, this, &DialogWidgetArrayDimensions::sltTextChanged);
}

DialogWidgetArrayDimensions::DialogWidgetArrayDimensions(const QList<quint32>& dimensions, QWidget* parent)
    : DialogWidgetArrayDimensions(parent)
{
    setArrayDimensions(dimensions);
}

QString DialogWidgetArrayDimensions::textOf(const QList<quint32>& dimensions)
{
    QStringList parts;
    for (quint32 dimension : dimensions)
        parts.append(QString::number(dimension));
    return parts.join(QLatin1Char(';'));
}

// Drops what it cannot use instead of failing: "3;;x;4" gives 3 and 4. Whether the text is
// acceptable is decided in sltTextChanged().
QList<quint32> DialogWidgetArrayDimensions::numbersOf(const QString& text)
{
    QList<quint32> numbers;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const quint32 number = part.toUInt(&ok, 10);
        if (ok)
            numbers.append(number);
    }
    return numbers;
}

void DialogWidgetArrayDimensions::setArrayDimensions(const QList<quint32>& dimensions)
{
    m_dimensions = dimensions;
    m_edit->setText(textOf(dimensions));
    // Has to come after setText(), which runs sltTextChanged() at once when the text differs and
    // may clear the flag.
    m_valid = true;
}

// Only stored, like the two counts below: the text is checked against it at its next change. A
// count of 0 means no limit.
void DialogWidgetArrayDimensions::setValueDimensions(const QList<quint32>& lengths)
{
    m_valueDimensions = lengths;
}

void DialogWidgetArrayDimensions::setMinimumDimensionCount(int count)
{
    m_minimumCount = count;
}

void DialogWidgetArrayDimensions::setMaximumDimensionCount(int count)
{
    m_maximumCount = count;
}

QList<quint32> DialogWidgetArrayDimensions::arrayDimensions() const
{
    // The fallback is the list last passed to setArrayDimensions(), not the last good text: after
    // setting 3 and typing "4" and then "4x", the answer is 3 again.
    return m_valid ? numbersOf(m_edit->text()) : m_dimensions;
}

void DialogWidgetArrayDimensions::sltTextChanged(const QString& text)
{
    QString message;
    bool result = true;
    // Empty parts are kept so that i stays the position of the dimension: in ";4" the 4 is
    // compared with length 1, not length 0.
    const QStringList parts = text.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        if (part.isEmpty())
            continue;
        bool ok = false;
        const quint32 number = part.toUInt(&ok, 10);
        if (!ok) {
            result = false;
            message = tr("ArrayDimensions invalid. Input cannot be parsed to array of UInt32.");
            break;
        }
        // A 0 passes for any length. With a value of length 3, "2" is refused while "3" and "0"
        // pass.
        if (i < m_valueDimensions.size() && number != 0 && number < m_valueDimensions.at(i)) {
            result = false;
            message = tr("ArrayDimensions invalid. Dimension %0 smaller than the length of dimension %0 of the value.")
                          .replace(QLatin1String("%0"), QString::number(i));
        }
    }
    // The count checks come last and overwrite the message, so a wrong count is reported before a
    // wrong number.
    if (m_maximumCount != 0 && parts.size() > m_maximumCount) {
        result = false;
        message = tr("ArrayDimensions invalid. Too many dimensions specified.");
    }
    // Splitting an empty text still gives one empty part, so a minimum of 1 needs the extra test;
    // it also means first() always has an element.
    if (m_minimumCount != 0
        && (parts.size() < m_minimumCount || (m_minimumCount == 1 && parts.first().isEmpty()))) {
        result = false;
        message = tr("ArrayDimensions invalid. Too few dimensions specified.");
    }
    setToolTip(message);
    m_valid = result;
    markValid(m_edit, result);
    if (result)
        emit sigArrayDimensionsChanged(numbersOf(text));
}
