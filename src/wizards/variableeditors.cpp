/*
 * Maps the type of a template variable to a widget and carries the widget's value in and out as
 * text. The reading and the writing function recognise an editor by its widget class alone, so
 * both must know the same classes and use the same text forms.
 */
#include "wizards/variableeditors.h"

#include "project/templatevariable.h"
#include "widgets/fields/dialogwidgetlineedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>

QValidator* createVariableValidator(QObject* parent)
{
    // The validator matches the pattern against the whole text, so it needs no anchors: "plant_1"
    // is acceptable, "1plant" cannot be typed.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z][A-Za-z0-9_]*")), parent);
}

QWidget* createVariableEditor(const TemplateVariable& variable, QWidget* parent)
{
    // The lines after the switch use the editor without a check, so a new type needs its own case.
    QWidget* editor = nullptr;
    switch (variable.type()) {
    case TemplateVariableType::String: {
        auto* edit = new DialogWidgetLineEdit(parent);
        // The edit is the validator's parent and deletes it.
        edit->setValidator(createVariableValidator(edit));
        editor = edit;
        break;
    }
    case TemplateVariableType::Bool:
        editor = new QCheckBox(parent);
        break;
    case TemplateVariableType::Radio: {
        auto* box = new QComboBox(parent);
        box->addItems(variable.choices());
        editor = box;
        break;
    }
    case TemplateVariableType::UInt8: {
        auto* spin = new QSpinBox(parent);
        spin->setRange(0, 127);
        editor = spin;
        break;
    }
    }
    editor->setWhatsThis(variable.toolTip());
    editor->setAccessibleDescription(variable.toolTip());
    return editor;
}

QString variableEditorValue(const QWidget* editor)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(editor))
        return edit->text();
    if (const auto* check = qobject_cast<const QCheckBox*>(editor))
        return check->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
    if (const auto* box = qobject_cast<const QComboBox*>(editor))
        return box->currentText();
    if (const auto* spin = qobject_cast<const QSpinBox*>(editor))
        return QString::number(spin->value());
    return QString();
}

void setVariableEditorValue(QWidget* editor, const QString& value)
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // setText() bypasses the validator, so an unacceptable text can be placed here.
        edit->setText(value);
    } else if (auto* check = qobject_cast<QCheckBox*>(editor)) {
        check->setChecked(value == QLatin1String("true"));
    } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // findText() answers -1 for an unknown text, which clears the selection; the value then
        // reads back as empty.
        box->setCurrentIndex(box->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive));
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        bool ok = false;
        const int number = value.toInt(&ok);
        // With the range 0 to 127, "200" becomes 127, "-5" becomes 0 and "abc" becomes 0.
        spin->setValue(ok ? number : 0);
    }
}

QLineEdit* stringEditor(QWidget* editor)
{
    return qobject_cast<QLineEdit*>(editor);
}
