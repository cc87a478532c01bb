/*
 * Shows the user settings on the pages of a tool box and writes them back when the dialog is
 * accepted. createContents builds the pages from a table; each build method reads the stored
 * values into its editors, and only then are the signals connected and the open pages restored.
 * accept first checks the extension namespace and then writes all groups in one pass, so the keys
 * it uses must match those the build methods read. The default extension namespace is the
 * exception: it belongs to the current project, not to the user settings. The destructor stores
 * which pages are open and the window geometry, also after a cancel.
 */
#include "dialogs/dialogeditsettings.h"

#include "core/values/askuser.h"
#include "core/values/settingsaccessors.h"
#include "project/projectmodel.h"
#include "widgets/fields/darklabel.h"
#include "widgets/fields/dialogrows.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "widgets/fields/dialogwidgeturl.h"
#include "widgets/fields/inputproblems.h"
#include "widgets/fields/lumotoolbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The settings group for the dialog's own state, the open pages and the window geometry, apart
// from the groups that hold the edited settings.
const QString Group = QStringLiteral("EditSettings");
const QString ActiveTabs = QStringLiteral("ActiveTabs");
// An int, because QCheckBox::stateChanged hands the slots an int and not a Qt::CheckState.
constexpr int Checked = Qt::Checked;

// The overwrite choices and what they store.
constexpr int AskForOverwriting = 3;
constexpr int OverwriteAll = 1;
// A choice of the combo box that is stored as two values: accept writes it as OverwriteFiles 1
// with OverwriteImplementationFiles true, and buildCodeGenerationPage puts the two together again.
constexpr int OverwriteAllWithImplementation = 2;
constexpr int OverwriteNone = 4;

// The key is a full path such as "DataTypes/Json"; accept writes the same entry as key "Json"
// inside the group "DataTypes", so a renamed key has to change in both places. The default counts
// only while the key is absent. The box gets its state before connectCouplings runs, so loading a
// ticked box raises no warning.
QCheckBox* addCheckBox(QVBoxLayout* layout, const QString& text, QSettings& settings, const QString& key,
                       bool defaultValue, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setChecked(settings.value(key, defaultValue).toBool());
    layout->addWidget(box);
    return box;
}

// A label and its editor in one row, the rest of the row left free.
void addRow(QVBoxLayout* layout, QLabel* label, QWidget* editor, bool stretch = true)
{
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(editor);
    if (stretch)
        row->addStretch();
    layout->addLayout(row);
}

// A combo box of (text, data) items showing the item of the stored number;
// a number no item carries leaves it without a selection.
QComboBox* addChoice(const QList<QPair<QString, int>>& items, int stored, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    for (const auto& item : items)
        combo->addItem(item.first, item.second);
    combo->setCurrentIndex(combo->findData(stored));
    return combo;
}

// Without a selection the result is 0. A stored DictionaryImport of 5, for example, matches no
// item, the combo box stays blank, and accept writes 0, which is "Keep".
int choiceData(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}

// The folder as the editor cleans it, without its closing "/".
QString storedFolder(const DialogWidgetDirectory* editor)
{
    // Relies on the editor's text ending in "/": "/opt/sdk/" becomes "/opt/sdk". An empty text
    // stays empty, since chop does nothing on it.
    QString text = editor->text();
    text.chop(1);
    return text;
}

void warn(const QString& title, const QString& text)
{
    askUser(QuestionKind::Warning, title, text, AskButton::Ok);
}

// Shared by the help texts of both dictionary settings. A free function has no tr of its own, so
// it borrows the dialog's and its text stays in the same translation context.
QString dictionaryNote()
{
    return DialogEditSettings::tr(
        "These nodes are required for generic clients that are based on OPC UA 1.03 or lower to read "
        "values of structured DataTypes. Dictionary nodes are replaced by the DataTypeDefinition attribute, that was "
        "defined in OPC UA 1.04.\nSee the documentation for more detail.");
}

// Hands back two things: the page as the result and its layout through the reference. The layout
// belongs to the page, so callers only fill it and never delete it.
QWidget* newPage(QWidget* parent, QVBoxLayout*& layout)
{
    auto* page = new QWidget(parent);
    layout = new QVBoxLayout(page);
    return page;
}

} // namespace

DialogEditSettings::DialogEditSettings(QWidget* parent, Qt::WindowFlags flags) : DialogBase(parent, flags)
{
    // Called from this class's constructor body, where virtual calls already reach its own
    // overrides; inside the constructor of DialogBase they would not.
    setupDialog();
}

// Runs however the dialog was closed, so the open pages are remembered even when the edited
// settings were cancelled. The tool box can still be asked here, because child widgets are deleted
// later, in the base class destructors. The inner block ends the settings object before the
// geometry is saved.
DialogEditSettings::~DialogEditSettings()
{
    {
        const std::unique_ptr<QSettings> settings = openUserSettings();
        settings->beginGroup(Group);
        settings->setValue(ActiveTabs, m_toolBox->pageVisibilities());
        settings->endGroup();
    }
    saveWindowGeometry();
}

// Names the entry for the window geometry; it shares the group with the page states but has a key
// of its own.
void DialogEditSettings::geometrySettings(QString& group, QString& key)
{
    group = Group;
    key = QStringLiteral("WindowGeometry");
}

void DialogEditSettings::createContents(QVBoxLayout* layout)
{
    setWindowTitle(tr("Edit Settings"));
    QVBoxLayout* content = addScrolledContent(this, layout);
    m_toolBox = new LumoToolBox(content->parentWidget());
    content->addWidget(m_toolBox);

    // One row per page, added in this order. id and tag are numbers independent of the position:
    // "Modeling" comes last but has id 2 and tag 1, so moving a row must not renumber it.
    // QT_TR_NOOP only marks the title for translation; the tr call in the loop looks it up.
    const struct
    {
        const char* title;
        int id;
        int tag;
        QWidget* (DialogEditSettings::*build)();
    } pages[] = {
        {QT_TR_NOOP("Quorvelle"), 0, 3, &DialogEditSettings::buildProgramPage},
        {QT_TR_NOOP("Code Generation"), 1, 2, &DialogEditSettings::buildCodeGenerationPage},
        {QT_TR_NOOP("Brennholt"), 4, 4, &DialogEditSettings::buildSdkPage},
        {QT_TR_NOOP("Export"), 3, 5, &DialogEditSettings::buildExportPage},
        {QT_TR_NOOP("Modeling"), 2, 1, &DialogEditSettings::buildModelingPage},
    };
    for (const auto& page : pages) {
        LumoToolBoxPageSettings settings;
        settings.setTitle(tr(page.title));
        settings.setId(page.id);
        settings.setTag(page.tag);
        settings.setExpanding(false);
        // Calls the build method through its member pointer. This creates the editors of the page
        // and sets the member pointers that connectCouplings and accept use later.
        settings.setWidget((this->*page.build)());
        m_toolBox->addPage(settings);
    }
    // Only after the loop: the couplings reach into editors of several pages, and their pointers
    // are set by the build methods. The page states also need the pages to be there already.
    connectCouplings();
    restorePageStates();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(460, 600);
}

QWidget* DialogEditSettings::buildProgramPage()
{
    const std::unique_ptr<QSettings> settings = openUserSettings();
    QVBoxLayout* layout = nullptr;
    QWidget* page = newPage(this, layout);
    layout->addWidget(new DarkLabel("Automatic Check for Updates", page));
    m_checkForUpdates =
        addCheckBox(layout, tr("Check for Updates"), *settings, QStringLiteral("AutomaticUpdate/CheckForUpdates"), true, page);
    m_updateInterval = new QSpinBox(page);
    // The spin box clamps to this range: a stored interval of 365 shows as 99, and accepting the
    // dialog then writes 99.
    m_updateInterval->setRange(0, 99);
    m_updateInterval->setValue(settings->value(QStringLiteral("AutomaticUpdate/UpdateInterval"), 7).toInt());
    addRow(layout, new QLabel(tr("Update Interval (days)"), page), m_updateInterval);
    return page;
}

QWidget* DialogEditSettings::buildCodeGenerationPage()
{
    const std::unique_ptr<QSettings> settings = openUserSettings();
    QVBoxLayout* layout = nullptr;
    QWidget* page = newPage(this, layout);
    layout->addWidget(new DarkLabel("General", page));
    m_generateDate =
        addCheckBox(layout, tr("Generate Date"), *settings, QStringLiteral("Codegeneration/GenerateDate"), true, page);
    m_generateDate->setWhatsThis(tr("The date will be added to the fileheader of the generated code."));

    // Turns the stored pair into one choice. No stored value gives 3, ask; 1 with the
    // implementation flag set gives 2; 1 without it stays 1. With 4, overwrite none, the flag is
    // not looked at.
    int overwrite = AskForOverwriting;
    if (settings->contains(QStringLiteral("Codegeneration/OverwriteFiles"))) {
        overwrite = settings->value(QStringLiteral("Codegeneration/OverwriteFiles")).toInt();
        if (overwrite == OverwriteAll
            && settings->value(QStringLiteral("Codegeneration/OverwriteImplementationFiles"), false).toBool())
            overwrite = OverwriteAllWithImplementation;
    }
    m_overwrite = addChoice({{tr("Ask for overwriting"), AskForOverwriting},
                             {tr("Overwrite all"), OverwriteAll},
                             {tr("Overwrite all including implementation files"), OverwriteAllWithImplementation},
                             {tr("Overwrite none"), OverwriteNone}},
                            overwrite, page);
    addRow(layout, new QLabel(tr("Overwrite Files"), page), m_overwrite);

    layout->addWidget(new DarkLabel("Author", page));
    auto* grid = new QGridLayout;
    m_authorName = new QLineEdit(settings->value(QStringLiteral("Author/AuthorName")).toString(), page);
    m_authorEMail = new QLineEdit(settings->value(QStringLiteral("Author/AuthorEMail")).toString(), page);
    grid->addWidget(new QLabel(tr("Author Name"), page), 0, 0);
    grid->addWidget(m_authorName, 0, 1);
    grid->addWidget(new QLabel(tr("Author E-Mail"), page), 1, 0);
    grid->addWidget(m_authorEMail, 1, 1);
    layout->addLayout(grid);
    return page;
}

// Unlike the other pages it reads no settings itself: each folder comes from the accessor function
// in its table row. accept writes all four editors back, so a folder supplied by an accessor is
// stored on OK even if the user never touched it.
QWidget* DialogEditSettings::buildSdkPage()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = newPage(this, layout);
    layout->addWidget(new DarkLabel("Location", page));
    auto* grid = new QGridLayout;
    const struct
    {
        const char* label;
        QString (*found)();
        // The address of the member pointer, so that the loop can set m_zentrelSdk and the others
        // through the table. A row that names the wrong member would leave another editor unset,
        // which accept then dereferences.
        DialogWidgetDirectory** editor;
    } sdks[] = {
        {QT_TR_NOOP("Zentrel SDK"), &zentrelSdkFolder, &m_zentrelSdk},
        {QT_TR_NOOP("Vastrin SDK"), &vastrinSdkFolder, &m_vastrinSdk},
        {QT_TR_NOOP("Oblaro SDK"), &oblaroSdkFolder, &m_oblaroSdk},
        {QT_TR_NOOP("Kwendel SDK"), &kwendelSdkFolder, &m_kwendelSdk},
    };
    int row = 0;
    for (const auto& sdk : sdks) {
        *sdk.editor = new DialogWidgetDirectory(sdk.found(), page);
        grid->addWidget(new QLabel(tr(sdk.label), page), row, 0);
        grid->addWidget(*sdk.editor, row, 1);
        ++row;
    }
    layout->addLayout(grid);
    return page;
}

QWidget* DialogEditSettings::buildExportPage()
{
    const std::unique_ptr<QSettings> settings = openUserSettings();
    QVBoxLayout* layout = nullptr;
    QWidget* page = newPage(this, layout);
    layout->addWidget(new DarkLabel("Export NodeSet XML files", page));
    // The two boxes of this page work in opposite directions: ticking this one takes something out
    // of the export, ticking the next one adds something. Both start unticked.
    m_disableAccessLevelEx = addCheckBox(layout, tr("Disable Export of AccessLevelEx"), *settings,
                                         QStringLiteral("XmlExport/DisableAccessLevelEx"), false, page);
    m_disableAccessLevelEx->setWhatsThis(
        tr("AccessLevelEx extends the AccessLevel attribute. OPC foundation decided to change the type of the "
           "AccessLevel attribute in the XML schema from UInt8 to UInt32. If one of the new AccessLevelEx bits is set, "
           "XML importers supporting the old XML schema cannot load the XML file.\nYou can disable export of "
           "AccessLevelEx to be able to load the XML files by old XML importers."));
    m_exportUserAccessLevel = addCheckBox(layout, tr("Export UserAccessLevel and UserExecutable"), *settings,
                                          QStringLiteral("XmlExport/UserAccessLevel"), false, page);
    m_exportUserAccessLevel->setWhatsThis(
        tr("The XML attributes UserAccessLevel and UserExecutable should not be exported according to OPC UA "
           "version 1.04. However some XML importers are checking these attributes.\nYou can enable exporting "
           "these attributes to be able to load the XML files to some products."));
    return page;
}

QWidget* DialogEditSettings::buildModelingPage()
{
    const std::unique_ptr<QSettings> settings = openUserSettings();
    QVBoxLayout* layout = nullptr;
    QWidget* page = newPage(this, layout);

    layout->addWidget(new DarkLabel("Edit NodeIds", page));
    m_nodeIdEditable = addCheckBox(layout, tr("Enable editing of NodeIds"), *settings,
                                   QStringLiteral("NodeDocument/NodeIdEditable"), false, page);
    m_nodeIdEditable->setWhatsThis(tr("The NodeIds of new and existing nodes can be edited."));
    // Depends on the box above: sltNodeIdEnabledChanged disables and clears it when NodeIds are
    // not editable, so a stored true here can still show as unticked.
    m_encodingIdsEditable = addCheckBox(layout, tr("Enable editing of Encoding NodeIds"), *settings,
                                        QStringLiteral("NodeDocument/EncodingIdsEditable"), false, page);
    m_encodingIdsEditable->setWhatsThis(tr("The NodeIds of DataType encoding nodes (e.g. Default Binary) can be edited."));

    layout->addWidget(new DarkLabel("Encoding nodes and DataType dictionaries", page));
    m_json = addCheckBox(layout, tr("Add JSON encoding nodes for new models"), *settings, QStringLiteral("DataTypes/Json"),
                         true, page);
    m_json->setWhatsThis(
        tr("JSON encoding for values of structured DataTypes has been defined in OPC UA 1.04. If the "
           "application shall support JSON encoding, there must be a JSON encoding node defined for the structured "
           "DataType.\nThis setting is evaluated when the first structured DataType is added to a model. You can add "
           "and remove JSON encoding nodes for existing models with the \"Update Encoding Nodes...\" dialog"));
    m_dictionaryNew = addCheckBox(layout, tr("Add dictionary nodes for new models"), *settings,
                                  QStringLiteral("DataTypes/DictionaryNew"), true, page);
    m_dictionaryNew->setWhatsThis(
        tr("Add dictionary nodes for structured DataTypes. %1This setting is evaluated when the first structured "
           "DataType is added to a model. You can add and remove dictionay nodes for existing models with the "
           "\"Update Encoding Nodes...\" dialog")
            .arg(dictionaryNote()));
    // The item data are the stored numbers, so the items can be reordered or translated without
    // changing the meaning of a stored setting.
    m_dictionaryImport = addChoice({{tr("Keep"), 0}, {tr("Remove"), 1}},
                                   settings->value(QStringLiteral("DataTypes/DictionaryImport"), 0).toInt(), page);
    auto* dictionaryLabel = new QLabel(tr("DataType dictionary nodes for existing models"), page);
    dictionaryLabel->setWhatsThis(
        tr("Keep or remove DataType dictionary nodes when a model is loaded. %1").arg(dictionaryNote()));
    // Label and combo box carry the same help, so it appears whichever of the two the user asks
    // about.
    m_dictionaryImport->setWhatsThis(dictionaryLabel->whatsThis());
    addRow(layout, dictionaryLabel, m_dictionaryImport);

    layout->addWidget(new DarkLabel("Editing of NodeAccessInfo", page));
    m_nodeAccessInfo = addCheckBox(layout, tr("NodeAccessInfo enabled"), *settings,
                                   QStringLiteral("NodeAccessInfo/Enabled"), false, page);
    m_accessInfoMode = addChoice({{tr("Role - Role"), 0}, {tr("User - Group"), 1}},
                                 settings->value(QStringLiteral("NodeAccessInfo/Mode"), 0).toInt(), page);
    addRow(layout, new QLabel(tr("Mode"), page), m_accessInfoMode);
    m_addDefaultRoles = addCheckBox(layout, tr("Add Default Roles"), *settings,
                                    QStringLiteral("NodeAccessInfo/AddDefaultRoles"), true, page);
    m_addDefaultRoles->setWhatsThis(
        tr("If checked, the default roles / groups are added.\nIf unchecked, the default roles / groups are NOT "
           "removed."));

    layout->addWidget(new DarkLabel("Editing of User Defined Extensions", page));
    m_simpleExtensions = addCheckBox(layout, tr("User defined extensions enabled"), *settings,
                                     QStringLiteral("SimpleExtensionsView/Enabled"), false, page);
    // Filled from the current project and left empty without one. In that case the field is also
    // disabled and accept has no project to write to.
    m_extensionNamespace = new DialogWidgetUrl(page);
    if (const ProjectModel* project = ProjectModel::currentProject())
        m_extensionNamespace->setText(project->defaultExtensionNamespace());
    // No stretch here, so the editor takes the width that is left; a namespace URI can be long.
    addRow(layout, new QLabel(tr("Default Extension Namespace URI"), page), m_extensionNamespace, false);
    m_extensionNamespaceProblem = createProblemLabel(page);
    layout->addWidget(m_extensionNamespaceProblem);
    // Any edit clears the message that accept may have put there; the text is checked again at the
    // next OK and not while typing.
    connect(m_extensionNamespace->lineEdit(), &QLineEdit::textChanged, this,
            [this] { showProblems(m_extensionNamespaceProblem, {}); });

    layout->addWidget(new DarkLabel("Information Model Documentation", page));
    m_documentation = addCheckBox(layout, tr("Documentation enabled"), *settings,
                                  QStringLiteral("Documentation/Enabled"), false, page);
    m_markdown = addCheckBox(layout, tr("Table and List Support"), *settings, QStringLiteral("Documentation/Markdown"),
                             true, page);
    m_disableCodeGeneration = addCheckBox(layout, tr("Disable Code Generation"), *settings,
                                          QStringLiteral("Documentation/DisableCodegeneration"), false, page);

    layout->addWidget(new DarkLabel("Multiple Namespace Support", page));
    // One box for two stored keys: it is read from ImportEnabled, and accept writes its state to
    // both ImportEnabled and ExportEnabled. A differing ExportEnabled is therefore brought into
    // line at the next OK.
    m_multipleNamespaces = addCheckBox(layout, tr("Support multiple namespaces in one XML file"), *settings,
                                       QStringLiteral("MultipleNamespaces/ImportEnabled"), false, page);
    return page;
}

// Connects first and then sets the enabled states once, because stateChanged is not emitted for a
// state that was set before the connection. Slots that show a warning are left out of this first
// pass, or the dialog would open with message boxes for settings the user ticked long ago.
void DialogEditSettings::connectCouplings()
{
    connect(m_checkForUpdates, &QCheckBox::stateChanged, this, &DialogEditSettings::sltAutomaticUpdateChanged);
    connect(m_nodeIdEditable, &QCheckBox::stateChanged, this, &DialogEditSettings::sltNodeIdEnabledChanged);
    connect(m_nodeAccessInfo, &QCheckBox::stateChanged, this, &DialogEditSettings::sltNodeAcceeInfoEnabledChanged);
    connect(m_simpleExtensions, &QCheckBox::stateChanged, this, &DialogEditSettings::sltSimpleExtensionsEnabledChanged);
    // Two slots on one signal, run in the order they were connected: first the warning, then the
    // enabling. They are separate so that the enabling can also be called below without the
    // warning.
    connect(m_simpleExtensions, &QCheckBox::stateChanged, this,
            &DialogEditSettings::sltSimpleExtensionsEnabledChangedForEnabling);
    connect(m_documentation, &QCheckBox::stateChanged, this, &DialogEditSettings::sltDocumenationEnabledChanged);
    connect(m_multipleNamespaces, &QCheckBox::stateChanged, this, &DialogEditSettings::sltSupportMultipleChanged);

    // The enabled states the stored values ask for, without a warning.
    sltAutomaticUpdateChanged(m_checkForUpdates->checkState());
    sltSimpleExtensionsEnabledChangedForEnabling(m_simpleExtensions->checkState());
    sltDocumenationEnabledChanged(m_documentation->checkState());
    // These two lines repeat what sltNodeAcceeInfoEnabledChanged does before its warning. An
    // editor that is added to that slot has to be added here too.
    m_accessInfoMode->setEnabled(m_nodeAccessInfo->isChecked());
    m_addDefaultRoles->setEnabled(m_nodeAccessInfo->isChecked());
    // This can also change a value: with NodeIdEditable stored as false and EncodingIdsEditable as
    // true, the second box is cleared here, and OK then stores false for both.
    sltNodeIdEnabledChanged(m_nodeIdEditable->checkState());
}

// Reads what the destructor wrote under the same group and key. It has to follow the addPage
// calls, since the states are applied to existing pages.
void DialogEditSettings::restorePageStates()
{
    const std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(Group);
    const QVariant stored = settings->value(ActiveTabs);
    settings->endGroup();
    // Without a stored list only "Modeling" starts open.
    m_toolBox->setPageVisibilities(stored.isValid() ? stored.toList() : QList<QVariant>(4, false));
}

// Only greys out the interval. Its number stays, and accept stores it whether or not the check is
// switched on.
void DialogEditSettings::sltAutomaticUpdateChanged(int state)
{
    m_updateInterval->setEnabled(state == Checked);
}

// Editable encoding ids require editable NodeIds, so the dependent box is cleared and not just
// disabled. Ticking the first box again does not bring the old tick back.
void DialogEditSettings::sltNodeIdEnabledChanged(int state)
{
    m_encodingIdsEditable->setEnabled(state == Checked);
    if (state != Checked)
        m_encodingIdsEditable->setChecked(false);
}

// The dependent editors are switched before the warning appears, so they already show the new
// state behind the message box. Unticking gives no message.
void DialogEditSettings::sltNodeAcceeInfoEnabledChanged(int state)
{
    m_accessInfoMode->setEnabled(state == Checked);
    m_addDefaultRoles->setEnabled(state == Checked);
    if (state == Checked)
        warn(tr("NodeAccessInfo"),
             tr("The Editor for node access related permissions is an experimental feature to support related "
                "built-in features in the OPC UA SDKs from Brennholt.<br>It is expected that this feature will be "
                "updated to the OPC UA standard behavior that is currently under development by the OPC UA working "
                "group."));
}

void DialogEditSettings::sltSimpleExtensionsEnabledChanged(int state)
{
    if (state == Checked)
        warn(tr("User Defined Extensions"),
             tr("User defined extensions can be created with the built-in XML editor.<br>Quorvelle doesn't generate "
                "code for these extensions.<br>It is recommended to specify a separate XML namespace for "
                "extensions.<br>Quorvelle does not validate the extension content against a user defined<br>XML "
                "schema. So the user of the Quorvelle is responsible that the content is valid.<br>"));
}

// Needs both the ticked box and a current project, because the namespace is kept in the project.
// accept relies on this state to decide whether the text is checked.
void DialogEditSettings::sltSimpleExtensionsEnabledChangedForEnabling(int state)
{
    m_extensionNamespace->setEnabled(state == Checked && ProjectModel::currentProject());
}

// Unlike the encoding ids box, the two dependent boxes keep their ticks while disabled, and accept
// stores them as they are. Switching the documentation on again therefore restores the earlier
// choice.
void DialogEditSettings::sltDocumenationEnabledChanged(int state)
{
    m_markdown->setEnabled(state == Checked);
    m_disableCodeGeneration->setEnabled(state == Checked);
}

// Shows a warning and changes no other editor, so connectCouplings has nothing to call here when
// the dialog opens.
void DialogEditSettings::sltSupportMultipleChanged(int state)
{
    if (state == Checked)
        warn(tr("NodeSet2 XML files with multiple namespaces"),
             tr("NodeSet2 XML files defining multiple namespace are not supported fully.<br>You can only add these "
                "XML files using the \"Add Existing Model\" dialog.<br>You cannot use these XML files for updating a "
                "model from an external file."));
}

// Works in three steps: check the namespace, write the user settings, then update the project. An
// empty namespace passes without a check, and so does one whose field is disabled.
void DialogEditSettings::accept()
{
    // Refused before anything is stored: the dialog keeps every value as
    // typed, and a closed dialog has kept what it shows.
    if (m_extensionNamespace->isEnabled() && !m_extensionNamespace->text().isEmpty()) {
        if (const QString problem = namespaceUriProblem(m_extensionNamespace->text()); !problem.isEmpty()) {
            showProblems(m_extensionNamespaceProblem, {problem});
            // Opens the page that holds the field, which may be collapsed, so that the message and
            // the focus land where the user can see them. The loop ends at the first index for
            // which page returns null.
            for (int i = 0; LumoToolBoxPage* page = m_toolBox->page(i); ++i) {
                if (page->content()->isAncestorOf(m_extensionNamespace))
                    page->button()->setChecked(true);
            }
            m_extensionNamespace->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    {
        const std::unique_ptr<QSettings> settings = openUserSettings();
        // Writes one group and closes it again, so the next call starts at the top level. Without
        // endGroup the names would nest, and "DataTypes" would end up below "NodeDocument".
        auto group = [&settings](const QString& name, const QList<QPair<QString, QVariant>>& values) {
            settings->beginGroup(name);
            for (const auto& value : values)
                settings->setValue(value.first, value.second);
            settings->endGroup();
        };
        group(QStringLiteral("NodeDocument"), {{QStringLiteral("NodeIdEditable"), m_nodeIdEditable->isChecked()},
                                               {QStringLiteral("EncodingIdsEditable"), m_encodingIdsEditable->isChecked()}});
        group(QStringLiteral("DataTypes"), {{QStringLiteral("Json"), m_json->isChecked()},
                                            {QStringLiteral("DictionaryNew"), m_dictionaryNew->isChecked()},
                                            {QStringLiteral("DictionaryImport"), choiceData(m_dictionaryImport)}});
        // Splits the choice back into two values: 2 is stored as 1 with the flag true, while 1, 3
        // and 4 are stored unchanged with the flag false. The flag is written each time, so an old
        // true does not outlive a switch to another choice.
        const int overwrite = choiceData(m_overwrite);
        const bool withImplementation = overwrite == OverwriteAllWithImplementation;
        group(QStringLiteral("Codegeneration"),
              {{QStringLiteral("GenerateDate"), m_generateDate->isChecked()},
               {QStringLiteral("OverwriteFiles"), withImplementation ? OverwriteAll : overwrite},
               {QStringLiteral("OverwriteImplementationFiles"), withImplementation}});
        group(QStringLiteral("Documentation"),
              {{QStringLiteral("Enabled"), m_documentation->isChecked()},
               {QStringLiteral("Markdown"), m_markdown->isChecked()},
               {QStringLiteral("DisableCodegeneration"), m_disableCodeGeneration->isChecked()}});
        group(QStringLiteral("MultipleNamespaces"), {{QStringLiteral("ImportEnabled"), m_multipleNamespaces->isChecked()},
                                                     {QStringLiteral("ExportEnabled"), m_multipleNamespaces->isChecked()}});
        group(QStringLiteral("Author"), {{QStringLiteral("AuthorName"), m_authorName->text()},
                                         {QStringLiteral("AuthorEMail"), m_authorEMail->text()}});
        group(QStringLiteral("AutomaticUpdate"), {{QStringLiteral("CheckForUpdates"), m_checkForUpdates->isChecked()},
                                                  {QStringLiteral("UpdateInterval"), m_updateInterval->value()}});
        group(QStringLiteral("XmlExport"), {{QStringLiteral("DisableAccessLevelEx"), m_disableAccessLevelEx->isChecked()},
                                            {QStringLiteral("UserAccessLevel"), m_exportUserAccessLevel->isChecked()}});
        // The keys do not follow the labels on the page, so the pairing of key and editor is kept
        // here by hand. storedFolder takes off the closing "/" before the folder is written.
        group(QStringLiteral("UASDKs"), {{QStringLiteral("Cpp"), storedFolder(m_zentrelSdk)},
                                         {QStringLiteral("Net"), storedFolder(m_vastrinSdk)},
                                         {QStringLiteral("AnsiC"), storedFolder(m_oblaroSdk)},
                                         {QStringLiteral("HP"), storedFolder(m_kwendelSdk)}});
        group(QStringLiteral("NodeAccessInfo"), {{QStringLiteral("Enabled"), m_nodeAccessInfo->isChecked()},
                                                 {QStringLiteral("Mode"), choiceData(m_accessInfoMode)},
                                                 {QStringLiteral("AddDefaultRoles"), m_addDefaultRoles->isChecked()}});
        group(QStringLiteral("SimpleExtensionsView"), {{QStringLiteral("Enabled"), m_simpleExtensions->isChecked()}});
    }
    // Comes after the block above, whose end destroys the QSettings object and with it writes out
    // pending changes. An emptied field is passed on as an empty text, which replaces the
    // project's previous namespace.
    if (ProjectModel* project = ProjectModel::currentProject())
        project->setDefaultExtensionNamespace(m_extensionNamespace->text());
    QDialog::accept();
}
