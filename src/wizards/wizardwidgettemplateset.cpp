#include "wizards/wizardwidgettemplateset.h"

#include "core/values/settingsaccessors.h"
#include "core/values/versionnumber.h"
#include "project/templatesetinfo.h"
#include "project/templatesetreader.h"
#include "widgets/fields/filedialogs.h"
#include "wizards/wizardfoldermodel.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>

namespace {

const char* const templateNameProperty = "TemplateName";
const char* const sdkVersionProperty = "SdkVersion";
const char* const templateVersionProperty = "TemplateVersion";

QString duplicateKey(const QString& name, const QString& sdkVersion)
{
    return name + QLatin1Char('\n') + sdkVersion;
}

QString withTemplateVersion(const QString& name, int version)
{
    return QStringLiteral("%1 (Template Version %2)").arg(name).arg(version);
}

} // namespace

WizardWidgetTemplateSet::WizardWidgetTemplateSet(const QString& initialTemplateSet, QWidget* parent)
    : QWidget(parent), m_rootFolder(templatesLastPath()), m_initialTemplateSet(initialTemplateSet)
{
    createWidgets();
    reloadFolders();
}

WizardWidgetTemplateSet::~WizardWidgetTemplateSet() = default;

void WizardWidgetTemplateSet::createWidgets()
{
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_folderView = new QTreeView(this);
    m_folderView->setWhatsThis(tr("Select a template set. A template set is responsible for the kind of generated "
                                  "code.\n\nIf the view is empty, then use the button below to browse the filesystem "
                                  "to find the template sets."));
    left->addWidget(m_folderView);
    auto* buttonRow = new QHBoxLayout;
    m_browseButton = new QPushButton(tr("Browse for other template directory"), this);
    connect(m_browseButton, &QPushButton::clicked, this, &WizardWidgetTemplateSet::sltBrowse);
    buttonRow->addWidget(m_browseButton);
    m_resetButton = new QPushButton(tr("Standard template directory"), this);
    connect(m_resetButton, &QPushButton::clicked, this, &WizardWidgetTemplateSet::sltResetBrowse);
    buttonRow->addWidget(m_resetButton);
    left->addLayout(buttonRow);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* scrollArea = new QScrollArea(this);
    scrollArea->setWidgetResizable(true);
    auto* list = new QWidget(scrollArea);
    m_listLayout = new QVBoxLayout(list);
    scrollArea->setWidget(list);
    right->addWidget(scrollArea);
    m_description = new QPlainTextEdit(this);
    m_description->setWhatsThis(tr("Description of the currently selected Template Set. Describes which kind of code "
                                   "will be created."));
    m_description->setReadOnly(true);
    m_description->viewport()->setEnabled(false);
    m_description->setMaximumHeight(75);
    right->addWidget(m_description);
    layout->addLayout(right);

    updateResetButton();
}

void WizardWidgetTemplateSet::updateResetButton()
{
    m_resetButton->setVisible(templatesLastPath() != templateConfigPath());
}

void WizardWidgetTemplateSet::reloadFolders()
{
    WizardFolderModel* previous = m_folderModel;
    m_folderModel = new WizardFolderModel(m_rootFolder, this);
    m_folderView->setModel(m_folderModel);
    delete previous;
    m_folderView->setRootIsDecorated(true);
    m_folderView->setRootIndex(QModelIndex());
    connect(m_folderView, &QTreeView::clicked, this, &WizardWidgetTemplateSet::sltFolderChanged,
            Qt::UniqueConnection);

    const QModelIndex initial = m_folderModel->indexForPath(m_initialTemplateSet);
    m_folderView->setCurrentIndex(initial);
    sltFolderChanged(initial);
    for (QRadioButton* button : std::as_const(m_buttons)) {
        if (button->accessibleName() == m_initialTemplateSet && button->isEnabled()) {
            button->setChecked(true);
            break;
        }
    }
}

QString WizardWidgetTemplateSet::templateSetFile() const
{
    for (const QRadioButton* button : m_buttons) {
        if (button->isChecked())
            return button->accessibleName();
    }
    return QString();
}

bool WizardWidgetTemplateSet::isComplete() const
{
    return !m_buttons.isEmpty() && !templateSetFile().isEmpty();
}

void WizardWidgetTemplateSet::clearButtons()
{
    for (QRadioButton* button : std::as_const(m_buttons)) {
        m_listLayout->removeWidget(button);
        disconnect(button, &QRadioButton::clicked, this, &WizardWidgetTemplateSet::sltTemplateSetChanged);
        delete button;
    }
    m_buttons.clear();
    m_buttonsByName.clear();
    m_versionMarked.clear();
    // The stretch that kept the previous buttons at the top.
    if (QLayoutItem* item = m_listLayout->takeAt(0))
        delete item;
}

void WizardWidgetTemplateSet::sltFolderChanged(const QModelIndex& index)
{
    if (!index.isValid() || !m_folderModel)
        return;
    const QString path = m_folderModel->itemFromIndex(index)->path;
    clearButtons();
    addTemplateSets(path);
    m_listLayout->addStretch();
    if (m_buttons.isEmpty())
        return;
    // Checking every enabled button in turn leaves the last one checked
    // (radio buttons of one parent exclude each other): check only that one.
    for (auto it = m_buttons.crbegin(); it != m_buttons.crend(); ++it) {
        if ((*it)->isEnabled()) {
            (*it)->setChecked(true);
            break;
        }
    }
    // The older of two versions was only passed over; a set this program
    // cannot use stays out of reach.
    for (QRadioButton* button : std::as_const(m_buttons)) {
        if (!button->isEnabled() && !m_versionMarked.contains(button))
            button->setEnabled(true);
    }
    sltTemplateSetChanged();
}

void WizardWidgetTemplateSet::addTemplateSets(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        return;
    QSet<QString> entered{canonical};
    addTemplateSets(folder, canonical, entered);
}

void WizardWidgetTemplateSet::addTemplateSets(const QString& folder, const QString& canonicalFolder,
                                              QSet<QString>& entered)
{
    // One listing gives both: the sets, then the subfolders, each in name
    // order ignoring case.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : entries) {
        const QString entry = file.fileName();
        if (file.isDir() || !file.isReadable() || !entry.endsWith(QLatin1String(".vo2set"), Qt::CaseInsensitive))
            continue;
        const QString path = folder + QLatin1Char('/') + entry;
        TemplateSetReader reader;
        const std::unique_ptr<TemplateSetInfo> info(reader.read(path));
        if (!info)
            continue;
        const QString name = info->name().isEmpty() ? entry : info->name();
        auto* button = new QRadioButton(name);
        button->setToolTip(info->toolTip());
        button->setAccessibleName(path);
        button->setAccessibleDescription(info->description());
        button->setProperty(templateNameProperty, info->name());
        button->setProperty(sdkVersionProperty, info->sdkVersion().toString());
        button->setProperty(templateVersionProperty, info->templateVersion());
        markDuplicateTemplateSets(button, *info);
        m_buttons.append(button);
        m_listLayout->addWidget(button);

        const VersionNumber version = info->version();
        if (isNewerThanSupportedVersion(version)) {
            button->setEnabled(false);
            button->setText(name + tr(" (Quorvelle needs an update)"));
            m_versionMarked.insert(button);
        } else if (version.isInvalid()) {
            button->setEnabled(false);
            button->setText(name + tr(" (Out of Date)"));
            m_versionMarked.insert(button);
        } else {
            connect(button, &QRadioButton::clicked, this, &WizardWidgetTemplateSet::sltTemplateSetChanged);
        }
    }

    for (const QFileInfo& subfolder : entries) {
        if (!subfolder.isDir())
            continue;
        // Only a link can lead to a folder entered before (a loop).
        const QString canonical = subfolder.isSymLink() ? subfolder.canonicalFilePath()
                                                        : QDir(canonicalFolder).filePath(subfolder.fileName());
        if (canonical.isEmpty() || entered.contains(canonical))
            continue;
        entered.insert(canonical);
        addTemplateSets(folder + QLatin1Char('/') + subfolder.fileName(), canonical, entered);
    }
}

void WizardWidgetTemplateSet::markDuplicateTemplateSets(QRadioButton* button, const TemplateSetInfo& info)
{
    const QString sdkVersion = info.sdkVersion().toString();
    QList<QRadioButton*>& sameSet = m_buttonsByName[duplicateKey(info.name(), sdkVersion)];
    const int newVersion = info.templateVersion();
    for (QRadioButton* earlier : std::as_const(sameSet)) {
        const int earlierVersion = earlier->property(templateVersionProperty).toInt();
        if (earlierVersion < newVersion)
            earlier->setEnabled(false);
        else
            button->setEnabled(false);
        earlier->setText(withTemplateVersion(info.name(), earlierVersion));
        button->setText(withTemplateVersion(info.name(), newVersion));
    }
    sameSet.append(button);
}

void WizardWidgetTemplateSet::sltTemplateSetChanged()
{
    for (const QRadioButton* button : std::as_const(m_buttons)) {
        if (button->isChecked()) {
            m_description->setPlainText(button->accessibleDescription());
            break;
        }
    }
    emit completeChanged();
}

void WizardWidgetTemplateSet::sltBrowse()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::ExistingDirectory;
    request.parent = this;
    request.caption = QStringLiteral("Find template sets");
    request.startPath = templateConfigPath();
    const QString folder = askForPath(request);
    if (folder.isEmpty())
        return;
    m_rootFolder = folder;
    reloadFolders();
    setTemplatesLastPath(folder);
    updateResetButton();
}

void WizardWidgetTemplateSet::sltResetBrowse()
{
    m_rootFolder = templateConfigPath();
    reloadFolders();
    setTemplatesLastPath(m_rootFolder);
    m_resetButton->hide();
}
