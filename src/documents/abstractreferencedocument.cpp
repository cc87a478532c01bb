/*
 * Narrows the common node form to a ReferenceType and ties acceptance to the rule between
 * Symmetric and InverseName. The base class judges OK first; sltModified can then only withdraw
 * it, and checkSymmetry repeats the test as a validation step.
 */
#include "documents/abstractreferencedocument.h"

#include "core/model/rodidinode.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTreeView>

AbstractReferenceDocument::AbstractReferenceDocument(QWidget* parent) : AbstractNodeDocument(parent)
{
    m_form.nodeId->setIdentifierTypeEnabled(false);
}

bool AbstractReferenceDocument::isModified() const
{
    return modifiedFlag();
}

void AbstractReferenceDocument::setupForm()
{
    NodeDocumentForm& f = m_form;
    f.overrideButton->hide();
    f.childrenView->setEnabled(false);
    f.referencesView->setEnabled(false);
    sltNodeClassChanged(RoDidiNode::ReferenceType);
    f.nodeClass->setEnabled(false);
    selectDefaultNamespace();
}

void AbstractReferenceDocument::sltModified()
{
    AbstractNodeDocument::sltModified();
    NodeDocumentForm& f = m_form;
    // For a type that is not abstract the two flags must differ: symmetric without a name, or a
    // name without symmetric.
    if (f.ok->isEnabled())
        f.ok->setEnabled(f.isAbstract->isChecked() || f.symmetric->isChecked() != !f.inverseName->text().isEmpty());
}

bool AbstractReferenceDocument::checkSymmetry()
{
    NodeDocumentForm& f = m_form;
    const bool symmetric = f.symmetric->isChecked();
    const bool inverseName = !f.inverseName->text().isEmpty();
    // Fails for a symmetric type with an InverseName, abstract or not, and for a concrete
    // non-symmetric type without one.
    if ((symmetric && inverseName) || (!symmetric && !inverseName && !f.isAbstract->isChecked())) {
        f.inverseName->focusText();
        return false;
    }
    return true;
}
