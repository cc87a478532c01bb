#include "wizards/wizardslayer.h"

#include "core/values/askuser.h"
#include "documents/documentslayer.h"
#include "project/templatesetwizard.h"
#include "wizards/wizardtemplateset.h"

#include <QApplication>
#include <QtGlobal>

// Outside any namespace, as the resource macro requires.
static void initWizardsIcons()
{
    Q_INIT_RESOURCE(wizardsicons);
}

void installWizardsLayer()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    installDocumentsLayer();
    initWizardsIcons();
    setTemplateSetWizard([](ProjectModel* project, const QMap<QString, QString>& defaults) {
        // Headless runs ("-g") have nobody to choose a set, nor widgets to
        // show the wizard with: they answer as a cancelled wizard.
        if (batchMode() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return false;
        return runTemplateSetWizardDialog(project, defaults, QApplication::activeWindow());
    });
}
