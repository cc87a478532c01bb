/*
 * Edits what a namespace's model stores about itself. The constructor loads the stored access
 * information and extension fragments into tool box pages, one for each feature that is switched
 * on, and accept() compares the editors with the store and writes back only what differs. A
 * feature that is off leaves its editor pointer null, and the later steps go by that pointer
 * rather than asking the switch again.
 */
#include "dialogs/dialogmodelextensions.h"

#include "core/model/modelcontentinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodeaccessinfo.h"
#include "core/values/featureswitches.h"
#include "core/values/settingsaccessors.h"
#include "project/projectmodel.h"
#include "widgets/fields/dialogrows.h"
#include "widgets/fields/dialogwidgetnodeaccessinfo.h"
#include "widgets/fields/dialogwidgetsimpleextensions.h"
#include "widgets/fields/lumotoolbox.h"

#include <QDomNode>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

// The fragments as XML text: newly parsed nodes are never the stored ones;
// their text tells whether an edit changed them.
QStringList fragmentTexts(const QList<QDomNode>& fragments)
{
    QStringList texts;
    for (const QDomNode& fragment : fragments) {
        QString text;
        QTextStream stream(&text);
        // Stored and edited fragments both pass through this save with indent 0, so the two lists
        // compare by content; their order counts as well.
        fragment.save(stream, 0);
        texts.append(text);
    }
    return texts;
}

} // namespace

DialogModelExtensions::DialogModelExtensions(quint16 namespaceIndex, QWidget* parent)
    : QDialog(parent), m_namespaceIndex(namespaceIndex)
{
    auto* layout = new QVBoxLayout(this);
    auto* toolBox = new LumoToolBox(this);
    layout->addWidget(toolBox);

    if (nodeAccessInfoEnabled()) {
        m_accessInfo = new DialogWidgetNodeAccessInfo(nodeAccessInfoMode(), this);
        m_accessInfo->setNodeAccessInfo(defaultNodeAccessInfo(m_namespaceIndex));
        connect(m_accessInfo, &DialogWidgetNodeAccessInfo::modified, this, &DialogModelExtensions::sltModified);
        auto* page = new QWidget(this);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->addWidget(m_accessInfo, 0, Qt::AlignLeft);
        LumoToolBoxPageSettings settings;
        settings.setWidget(page);
        settings.setTitle(tr("NodeAccessInfo"));
        settings.setTag(6);
        settings.setId(1);
        settings.setExpanding(true);
        toolBox->addPage(settings);
    }
    if (simpleExtensionsViewEnabled()) {
        const ProjectModel* project = ProjectModel::currentProject();
        m_extensions = new DialogWidgetSimpleExtensions(project ? project->defaultExtensionNamespace() : QString(), this);
        m_extensions->setExtensions(modelExtensions(m_namespaceIndex));
        connect(m_extensions, &DialogWidgetSimpleExtensions::modified, this, &DialogModelExtensions::sltModified);
        LumoToolBoxPageSettings settings;
        settings.setWidget(m_extensions);
        settings.setTitle(tr("Custom Extensions"));
        settings.setTag(5);
        settings.setId(2);
        settings.setExpanding(true);
        toolBox->addPage(settings);
    }
    layout->addStretch();

    QList<QPushButton*> buttons;
    layout->addLayout(dialogButtonRow(this, {tr("OK"), tr("Cancel")}, buttons));
    m_ok = buttons.at(0);
    connect(m_ok, &QPushButton::clicked, this, &DialogModelExtensions::accept);
    connect(buttons.at(1), &QPushButton::clicked, this, &QDialog::reject);
}

void DialogModelExtensions::sltModified()
{
    // Edits on either page arrive here, but only the extensions can be invalid. Without that page
    // OK stays enabled.
    if (m_extensions)
        m_ok->setEnabled(m_extensions->isValid());
}

void DialogModelExtensions::accept()
{
    bool accessChanged = false;
    NodeAccessInfo access;
    // Both editors are read in full before the first write, so a refusal further down leaves the
    // store as it was.
    if (m_accessInfo) {
        access = m_accessInfo->nodeAccessInfo();
        accessChanged = access != defaultNodeAccessInfo(m_namespaceIndex);
    }
    bool extensionsChanged = false;
    QList<QDomNode> fragments;
    if (m_extensions) {
        bool wellFormed = true;
        fragments = m_extensions->extensions(wellFormed);
        // Text that is not well-formed XML keeps the dialog open with the user's input in place.
        if (!wellFormed)
            return;
        // Editors nobody typed into show what is stored.
        extensionsChanged = m_extensions->isModified()
                            && fragmentTexts(fragments) != fragmentTexts(modelExtensions(m_namespaceIndex));
    }
    if (accessChanged)
        setDefaultNodeAccessInfo(m_namespaceIndex, access);
    if (extensionsChanged) {
        // The edited list replaces the stored one as a whole, hence the removal before the add. An
        // empty list comes down to the removal alone.
        removeModelExtensions(m_namespaceIndex);
        addModelExtensions(m_namespaceIndex, fragments);
    }
    // Pressing OK without a real change writes nothing and does not mark the namespace as
    // modified.
    if (accessChanged || extensionsChanged)
        ModifiedNamespaces::instance()->setModified(m_namespaceIndex);
    QDialog::accept();
}
