/*
 * Keeps a list of XML editors and a layout that shows them in the same order, one for each
 * extension. Loading replaces all editors and resets the modified flag; later edits set the flag
 * and are announced. Reading back skips empty editors and reports those that do not parse, while
 * the Validate button runs the editors' stricter check and shows the failures in a single message.
 */
#include "widgets/fields/dialogwidgetsimpleextensions.h"

#include "core/values/askuser.h"
#include "widgets/fields/dialogwidgetxmleditor.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

DialogWidgetSimpleExtensions::DialogWidgetSimpleExtensions(const QString& defaultNamespace, QWidget* parent)
    : QWidget(parent), m_defaultNamespace(defaultNamespace), m_editorLayout(new QVBoxLayout)
{
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Add Extension"), this);
    auto* validate = new QPushButton(QStringLiteral("Validate Extensions"), this);
    buttons->addWidget(add);
    buttons->addWidget(validate);
    buttons->addStretch();
    layout->addLayout(buttons);
    // Hands the editor layout, created without a parent, over to this widget's layout, which owns
    // it from here on.
    layout->addLayout(m_editorLayout);
    connect(add, &QPushButton::clicked, this, &DialogWidgetSimpleExtensions::sltAddExtionsion);
    connect(validate, &QPushButton::clicked, this, &DialogWidgetSimpleExtensions::sltValidate);
}

void DialogWidgetSimpleExtensions::setDefaultNamespace(const QString& defaultNamespace)
{
    m_defaultNamespace = defaultNamespace;
}

void DialogWidgetSimpleExtensions::setExtensions(const QList<QDomNode>& extensions)
{
    for (DialogWidgetXmlEditor* editor : m_editors) {
        m_editorLayout->removeWidget(editor);
        delete editor;
    }
    // The pointers are dangling after the loop, so the list has to be emptied before new editors
    // are added.
    m_editors.clear();
    for (const QDomNode& extension : extensions) {
        auto* editor = new DialogWidgetXmlEditor(this);
        m_editors.append(editor);
        m_editorLayout->addWidget(editor);
        editor->setNode(extension);
        // Loading is not a change.
        connect(editor, &DialogWidgetXmlEditor::modified, this, &DialogWidgetSimpleExtensions::sltModified);
    }
    m_modified = false;
}

QList<QDomNode> DialogWidgetSimpleExtensions::extensions(bool& ok) const
{
    ok = true;
    QList<QDomNode> result;
    for (DialogWidgetXmlEditor* editor : m_editors) {
        if (editor->isEmpty())
            continue;
        bool parsed = false;
        const QDomNode node = editor->node(parsed);
        // A broken extension is left out and the rest are still gathered: a good, an empty and a
        // broken editor give one node and ok false. A caller that stores the list despite ok being
        // false would lose the broken one.
        if (parsed)
            result.append(node);
        else
            ok = false;
    }
    return result;
}

bool DialogWidgetSimpleExtensions::isValid() const
{
    for (DialogWidgetXmlEditor* editor : m_editors) {
        // Asks for well-formed XML only; validate() is left to the button.
        if (!editor->isEmpty() && !editor->isWellFormed())
            return false;
    }
    return true;
}

QSize DialogWidgetSimpleExtensions::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    // A wish for plenty of room once there is an editor to show; the surrounding layout may grant
    // less.
    if (!m_editors.isEmpty())
        hint.setHeight(1000);
    return hint;
}

void DialogWidgetSimpleExtensions::sltModified()
{
    // Set before the signal so that a listener asking isModified() gets true.
    m_modified = true;
    emit modified();
}

void DialogWidgetSimpleExtensions::sltAddExtionsion()
{
    // Adding an editor does not count as a change, since extensions() skips it while it is empty.
    // The default namespace is handed over here, which is why a later setDefaultNamespace()
    // affects new editors alone.
    auto* editor = new DialogWidgetXmlEditor(m_defaultNamespace, this);
    m_editors.append(editor);
    m_editorLayout->addWidget(editor);
    connect(editor, &DialogWidgetXmlEditor::modified, this, &DialogWidgetSimpleExtensions::sltModified);
}

void DialogWidgetSimpleExtensions::sltValidate()
{
    QString report;
    for (int i = 0; i < m_editors.size(); ++i) {
        DialogWidgetXmlEditor* editor = m_editors.at(i);
        if (editor->isEmpty())
            continue;
        QString message;
        // The number counts empty editors too, so it matches the position in the column: with an
        // empty first editor, a bad second one is Extension 2. The message is inserted last, so a
        // percent sign in it is not taken for a placeholder.
        if (!editor->validate(message))
            report += QStringLiteral("Invalid XML Content in Extension %1: %2").arg(i + 1).arg(message);
    }
    if (report.isEmpty())
        return;
    UserQuestion question;
    question.kind = QuestionKind::Warning;
    question.title = QStringLiteral("Extension not valid");
    question.text = report;
    question.buttons = AskButton::Ok;
    // The report quotes the parser, which quotes the user's text.
    question.plainText = true;
    askUser(question);
}
