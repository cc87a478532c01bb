/*
 * Lists the models a project can be based on and keeps the ticked ones consistent. buildModelList
 * fills m_rows in three steps: standard models of the template set, files of the models folder,
 * then remembered user files. A tick runs through sltSelectionChanged to checkSelection, which
 * gathers missing namespace URIs, and on consent to selectRequiredModels, which ticks the rows
 * that define them. m_userModels is loaded in the constructor, changed by browsing and removing,
 * and written back in the destructor.
 */
#include "wizards/wizardpageexistingmodels.h"

#include "core/values/askuser.h"
#include "core/values/settingsaccessors.h"
#include "formats/binary/importentry.h"
#include "project/templatepath.h"
#include "project/templatesetinfo.h"
#include "project/templatesetreader.h"
#include "widgets/fields/filedialogs.h"
#include "wizards/abstractprojectwizard.h"
#include "wizards/wizardmodelswidget.h"
#include "wizards/wizardwidgetmodel.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString userModelsKey = QStringLiteral("LastUserDefinedModels");
const QString modelVariablesKey = QStringLiteral("ModelVariables");

bool isModelFileName(const QString& path)
{
    return path.endsWith(QLatin1String(".xml")) || path.endsWith(QLatin1String(".ua"));
}

QString templateSetFileOf(const QWizard* wizard)
{
    const auto* projectWizard = dynamic_cast<const AbstractProjectWizard*>(wizard);
    return projectWizard ? projectWizard->templateSetFile() : QString();
}

} // namespace

WizardPageExistingModels::WizardPageExistingModels(QWizard* wizard)
    : AbstractWizardPage(wizard)
{
    setTitle(tr("Choose Base Models"));
    const auto settings = openUserSettings();
    if (settings->contains(userModelsKey))
        m_userModels = settings->value(userModelsKey).toStringList();
}

WizardPageExistingModels::~WizardPageExistingModels()
{
    // Works on a copy in which the ending .xml becomes .ua, so the next run looks for the .ua
    // file: "pump.xml" has 8 characters, the 3 from position 5 are replaced, and "pump.ua" is
    // stored. Changes to m_userModels reach the settings only here.
    QStringList remembered = m_userModels;
    for (QString& path : remembered) {
        if (path.endsWith(QLatin1String(".xml")))
            path.replace(path.size() - 3, 3, QStringLiteral("ua"));
    }
    const auto settings = openUserSettings();
    settings->setValue(userModelsKey, remembered);
}

void WizardPageExistingModels::initializePage()
{
    const QString file = templateSetFileOf(ownerWizard());
    // m_layout doubles as the sign that the rows exist. With an unchanged template set the rows
    // are kept, so ticks and variable values survive leaving the page and coming back.
    if (!m_layout || file != m_templateSetPath) {
        m_templateSetPath = file;
        buildModelList();
    }
    setInitialized();
}

WizardWidgetModel* WizardPageExistingModels::createRow(const QString& file, const QList<TemplateVariable>& variables)
{
    auto* row = new WizardWidgetModel(variables);
    row->setFileName(file);
    return row;
}

void WizardPageExistingModels::connectRow(WizardWidgetModel* row)
{
    connect(row, &WizardWidgetModel::sigChanged, this, &WizardPageExistingModels::sltChanged);
    connect(row, &WizardWidgetModel::sigNowSelcted, this, &WizardPageExistingModels::sltSelectionChanged);
}

void WizardPageExistingModels::buildModelList()
{
    if (m_layout) {
        // The old layout has to go first, since a widget that still has a layout does not accept
        // another. Deleting it leaves the widgets alive, so they are deleted separately.
        delete m_layout;
        // Direct children only: each of them deletes its own descendants, and a recursive search
        // would return those too and delete them twice. The models widget goes with the scroll
        // area that owns it, so the pointers below must be reset.
        qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        m_rows.clear();
        m_modelVariables.clear();
        m_modelsWidget = nullptr;
        m_findButton = nullptr;
    }
    m_layout = new QVBoxLayout(this);
    const QString modelsFolder = programFolder() + QStringLiteral("/models");

    // If the set cannot be read, the three lists stay empty and the page still offers the folder's
    // files and the remembered ones, without variables.
    const std::unique_ptr<TemplateSetInfo> set(TemplateSetReader().read(m_templateSetPath));
    QStringList standardModels;
    QList<QMap<QString, QString>> options;
    if (set) {
        m_modelVariables = set->variables();
        standardModels = set->standardModels();
        options = set->standardModelOptions();
    }
    QStringList variableNames;
    for (const TemplateVariable& variable : std::as_const(m_modelVariables))
        variableNames.append(variable.name());

    m_modelsWidget = new WizardModelsWidget(m_modelVariables);
    connect(m_modelsWidget, &WizardModelsWidget::modelRemoved, this, &WizardPageExistingModels::sltModelRemoved);

    for (int i = 0; i < standardModels.size(); ++i) {
        if (!isModelFileName(standardModels.at(i)))
            continue;
        const QString path = resolveTemplatePath(m_templateSetPath, standardModels.at(i));
        // The resolved path replaces the listed name so that the folder scan below can recognise
        // this file and not add a second row for it. The position must stay the same, because
        // options is indexed by i as well.
        standardModels[i] = path;
        if (!QFileInfo::exists(path)) {
            // These two files are skipped without a message when absent; any other absent model is
            // reported.
            if (!path.endsWith(QLatin1String("Opc.Ua.Di.NodeSet.ua"))
                && !path.endsWith(QLatin1String("Opc.Ua.PLCopen.NodeSet.ua")))
                askUser(QuestionKind::Warning, tr("Missing Model"),
                        tr("The model ") + path + tr(" does not exist"));
            continue;
        }
        auto* row = new WizardWidgetModel(m_modelVariables);
        // This refers to the first entry of the set's list, not to the first row created. If that
        // entry is skipped above, no other row is ticked and locked in its place.
        if (i == 0) {
            row->setChecked(true);
            row->setEnabled(false);
        }
        row->setFixed(true);
        row->setFileName(path);
        m_modelsWidget->addModel(row);
        m_rows.append(row);
        if (i < options.size()) {
            for (auto it = options.at(i).begin(); it != options.at(i).end(); ++it) {
                // Options for a variable the set does not define are ignored.
                if (variableNames.contains(it.key()))
                    row->setVariableValue(it.key(), it.value());
            }
        }
    }

    const QStringList folderEntries = QDir(modelsFolder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& entry : folderEntries) {
        if (!isModelFileName(entry))
            continue;
        const QString path = modelsFolder + QLatin1Char('/') + entry;
        if (!QFileInfo::exists(path) || standardModels.contains(path))
            continue;
        auto* row = createRow(path, m_modelVariables);
        m_modelsWidget->addModel(row);
        m_rows.append(row);
    }

    auto* scrollArea = new QScrollArea(this);
    scrollArea->setContentsMargins(0, 0, 0, 0);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(false);
    scrollArea->setWidget(m_modelsWidget);
    m_layout->addWidget(scrollArea);
    // Must come after the standard and folder rows and before the remembered ones, because only
    // rows added from here on can be removed by the user.
    m_modelsWidget->addAdditionalSection();

    const auto settings = openUserSettings();
    // A limit of 0 or less shows all remembered models. Only rows actually added count: with limit
    // 3 and five files of which the second is gone, files 1, 3 and 4 get rows and the loop stops.
    // The fifth is not looked at and stays remembered.
    const int limit = settings->value(QStringLiteral("Wizard/MaxAdditionalModels"), 3).toInt();
    QStringList vanished;
    int shown = 0;
    for (const QString& remembered : std::as_const(m_userModels)) {
        if (!isModelFileName(remembered))
            continue;
        const QString path = resolveTemplatePath(m_templateSetPath, remembered);
        if (!QFileInfo::exists(path)) {
            // Collected first and removed after the loop, since changing m_userModels here would
            // invalidate the iteration over it.
            vanished.append(remembered);
            continue;
        }
        auto* row = new WizardWidgetModel(m_modelVariables);
        // A file the row does not accept gets no row, but its path stays in m_userModels.
        if (!row->setFileName(path)) {
            delete row;
            continue;
        }
        m_modelsWidget->addModel(row);
        m_rows.append(row);
        if (limit > 0 && ++shown >= limit)
            break;
    }
    for (const QString& path : std::as_const(vanished))
        m_userModels.removeOne(path);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_findButton = new QPushButton(tr("Find another model"), this);
    m_findButton->setWhatsThis(tr("Opens a dialog to add other information models"));
    buttons->addWidget(m_findButton);
    m_layout->addLayout(buttons);

    // Rows are connected only now, so the ticks and file names set while building raise no
    // questions and no completeChanged.
    for (WizardWidgetModel* row : std::as_const(m_rows))
        connectRow(row);
    connect(m_findButton, &QPushButton::clicked, this, &WizardPageExistingModels::sltFindModel);

    restoreModelVariables(int(standardModels.size()));
}

// The setting maps a file name to a map of variable name to value. Rows before firstRememberedRow
// are left as they are, and so are rows whose file has no entry.
void WizardPageExistingModels::restoreModelVariables(int firstRememberedRow)
{
    const auto settings = openUserSettings();
    if (!settings->contains(modelVariablesKey))
        return;
    const QVariantMap remembered = settings->value(modelVariablesKey).toMap();
    for (int i = firstRememberedRow; i < m_rows.size(); ++i) {
        WizardWidgetModel* row = m_rows.at(i);
        if (!remembered.contains(row->fileName()))
            continue;
        const QVariantMap values = remembered.value(row->fileName()).toMap();
        // Goes by the set's current variables: stored values for other names are dropped, and a
        // variable without a stored value is given an empty text.
        for (const TemplateVariable& variable : std::as_const(m_modelVariables))
            row->setVariableValue(variable.name(), values.value(variable.name()).toString());
    }
}

bool WizardPageExistingModels::isComplete() const
{
    // Asks each row, ticked or not; a single incomplete one holds the page back.
    for (const WizardWidgetModel* row : m_rows) {
        if (!row->isComplete())
            return false;
    }
    return true;
}

QList<WizardWidgetModel*> WizardPageExistingModels::selectedModels() const
{
    QList<WizardWidgetModel*> fixed;
    QList<WizardWidgetModel*> others;
    for (WizardWidgetModel* row : m_rows) {
        if (row->isChecked())
            (row->isFixed() ? fixed : others).append(row);
    }
    sortByDependencies(fixed);
    sortByDependencies(others);
    fixed.append(others);
    // The last pass orders across both groups, so fixed rows need not come first: with fixed F1,
    // F2 (needs F1) and another row O without requirements, O is put in front and the result is O,
    // F1, F2.
    sortByDependencies(fixed);
    return fixed;
}

int WizardPageExistingModels::selectedAdditionalCount() const
{
    int count = 0;
    for (const WizardWidgetModel* row : m_rows) {
        if (row->isChecked() && !row->isFixed())
            ++count;
    }
    return count;
}

// Builds a new list by insertion. A row without requirements goes to the front, any other goes
// before the first placed row that needs it, or to the end. For A (needs B), B (needs C), C the
// list grows as A; B, A; C, B, A. Rows without requirements end up in reverse order, as each is
// put before the last.
void WizardPageExistingModels::sortByDependencies(QList<WizardWidgetModel*>& list)
{
    QList<WizardWidgetModel*> sorted;
    for (WizardWidgetModel* row : std::as_const(list)) {
        if (row->requiredNamespaceUris().isEmpty()) {
            sorted.prepend(row);
            continue;
        }
        qsizetype position = -1;
        for (qsizetype i = 0; i < sorted.size(); ++i) {
            if (sorted.at(i)->requiredNamespaceUris().contains(row->namespaceUri())) {
                position = i;
                break;
            }
        }
        if (position < 0)
            sorted.append(row);
        else
            sorted.insert(position, row);
    }
    list = sorted;
}

// Entries already in missing are kept unless a ticked row defines them, so pass an empty list for
// a fresh check. duplicate is only ever set to true; the caller must initialise it.
bool WizardPageExistingModels::checkSelection(QStringList& missing, bool* duplicate)
{
    bool consistent = true;
    QStringList seen;
    for (WizardWidgetModel* row : selectedModels()) {
        const QString uri = row->namespaceUri();
        if (seen.contains(uri)) {
            row->setFocus();
            UserQuestion question;
            question.kind = QuestionKind::Warning;
            question.title = tr("Warning");
            question.text = tr("Two models with the same NamespaceUri are chosen.");
            question.informativeText = tr("Please deselect a model");
            askUser(question);
            consistent = false;
            if (duplicate)
                *duplicate = true;
            // The requirements of the second model are not collected, as it is expected to be
            // deselected.
            continue;
        }
        seen.append(uri);
        // A URI noted as missing by an earlier row is struck off once its own row turns up, so the
        // result does not depend on a perfect order.
        missing.removeOne(uri);
        for (const QString& required : row->requiredNamespaceUris()) {
            if (!seen.contains(required) && !missing.contains(required))
                missing.append(required);
        }
    }
    return consistent && missing.isEmpty();
}

void WizardPageExistingModels::sltChanged()
{
    emit completeChanged();
}

void WizardPageExistingModels::sltSelectionChanged()
{
    QStringList missing;
    // An inconsistent selection with nothing missing means a duplicate namespace, which
    // checkSelection has already reported.
    if (checkSelection(missing) || missing.isEmpty())
        return;
    UserQuestion question;
    question.kind = QuestionKind::Warning;
    question.title = tr("Warning");
    question.text = tr("The selected model is based on more models");
    question.informativeText = tr("Do you want to select them?");
    question.buttons = AskButton::Yes | AskButton::No;
    question.defaultButton = AskButton::Yes;
    if (askUser(question).button == AskButton::Yes)
        selectRequiredModels(missing);
}

void WizardPageExistingModels::selectRequiredModels(QStringList& missing)
{
    for (WizardWidgetModel* row : std::as_const(m_rows)) {
        // Once a URI is taken off the list, further rows with the same namespace stay unticked,
        // which avoids creating a duplicate.
        if (!row->isChecked() && missing.contains(row->namespaceUri())) {
            row->setChecked(true);
            missing.removeOne(row->namespaceUri());
        }
    }
    if (missing.isEmpty()) {
        // The rows just ticked may need models themselves, so the check is repeated. The recursion
        // ends because each deeper call either ticks at least one more row or finishes with the
        // message below.
        checkSelection(missing);
        if (!missing.isEmpty())
            selectRequiredModels(missing);
        return;
    }
    // Reached when some URI has no unticked row to supply it. Rows ticked above stay ticked, and
    // only the remaining URIs are named.
    QString text;
    if (missing.size() == 1) {
        text = tr("The NamespaceUri %1 could not be selected").arg(missing.first());
    } else {
        text = tr("The NamespaceUris ") + missing.join(QStringLiteral(", ")) + tr(" could not be selected");
    }
    askUser(QuestionKind::Warning, tr("Could not select all models"), text);
}

void WizardPageExistingModels::sltFindModel()
{
    const std::unique_ptr<TemplateSetInfo> set(TemplateSetReader().read(templateSetFileOf(ownerWizard())));
    const QList<TemplateVariable> variables = set ? set->variables() : QList<TemplateVariable>();

    FileDialogRequest request;
    request.kind = FileDialogRequest::OpenFile;
    request.parent = this;
    request.caption = tr("Add Information Model");
    // Reopens in the folder of the last answer: for "C:/models/pump.ua" the last slash is at 9 and
    // left(9) gives "C:/models". Without a slash there is no start path.
    const qsizetype slash = m_lastBrowsedFile.lastIndexOf(QLatin1Char('/'));
    request.startPath = slash < 0 ? QString() : m_lastBrowsedFile.left(slash);
    request.filter = tr("Information Model (*.ua);;Information Model (*.xml)");
    m_lastBrowsedFile = askForPath(request);
    const QString file = m_lastBrowsedFile;
    if (file.isEmpty())
        return;

    // Also compares with a lower-case first letter, so "C:/pump.ua" is found when its row says
    // "c:/pump.ua". A file already listed is neither added nor ticked again.
    const QString lowerDrive = file.left(1).toLower() + file.mid(1);
    for (const WizardWidgetModel* row : std::as_const(m_rows)) {
        if (row->fileName() == file || row->fileName() == lowerDrive)
            return;
    }
    QStringList uris;
    QStringList required;
    if (!readModelFileNamespaceUris(file, uris, required))
        return;
    // A model file must define exactly one namespace, because the checks and the sorting identify
    // a row by a single URI.
    if (uris.size() != 1 || uris.first().isEmpty()) {
        askUser(QuestionKind::Warning, tr("Invalid Input"),
                tr("Chosen model file is not a valid input file for the Quorvelle."));
        return;
    }
    WizardWidgetModel* row = createRow(file, variables);
    m_rows.append(row);
    m_modelsWidget->addModel(row);
    // Ticked before connectRow so that this tick does not reach the page's slots; the selection
    // check is then run once, explicitly, below.
    row->setChecked(true);
    connectRow(row);
    // The newest file goes first, so it is among those shown when the number of remembered rows is
    // limited.
    m_userModels.prepend(file);
    sltSelectionChanged();
    emit completeChanged();
}

void WizardPageExistingModels::sltModelRemoved(const QString& fileName)
{
    m_userModels.removeOne(fileName);
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i)->fileName() == fileName) {
            // takeAt removes the pointer from m_rows before the row is deleted, so no later loop
            // meets a dead row.
            delete m_rows.takeAt(i);
            break;
        }
    }
    // The scroll area does not resize its widget, so the list has to shrink itself after losing a
    // row.
    if (m_modelsWidget)
        m_modelsWidget->adjustSize();
}
