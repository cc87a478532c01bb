#pragma once

#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QSet>
#include <QString>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeView;
class QVBoxLayout;
class TemplateSetInfo;
class WizardFolderModel;

// Picks a template set (*.vo2set): a tree of the folders below a root that
// hold sets and, for the folder clicked, one radio button per set with the
// checked set's description. Sets this program cannot use are marked and
// cannot be chosen; of two versions of one set the older is passed over when
// the chooser picks by itself. The root is remembered in Templates/LastPath.
class WizardWidgetTemplateSet : public QWidget
{
    Q_OBJECT
public:
    explicit WizardWidgetTemplateSet(const QString& initialTemplateSet, QWidget* parent = nullptr);
    ~WizardWidgetTemplateSet() override;

    // The checked set's file; empty when none is checked.
    QString templateSetFile() const;
    // A set is listed and one is checked.
    virtual bool isComplete() const;

    QString rootFolder() const { return m_rootFolder; }
    QTreeView* folderView() const { return m_folderView; }
    QList<QRadioButton*> buttons() const { return m_buttons; }
    QPlainTextEdit* descriptionView() const { return m_description; }
    QPushButton* browseButton() const { return m_browseButton; }
    QPushButton* resetButton() const { return m_resetButton; }

signals:
    void completeChanged();

private slots:
    void sltFolderChanged(const QModelIndex& index);
    void sltTemplateSetChanged();
    void sltBrowse();
    void sltResetBrowse();

private:
    void createWidgets();
    void reloadFolders();
    void clearButtons();
    void addTemplateSets(const QString& folder);
    void addTemplateSets(const QString& folder, const QString& canonicalFolder, QSet<QString>& entered);
    void markDuplicateTemplateSets(QRadioButton* button, const TemplateSetInfo& info);
    void updateResetButton();

    QTreeView* m_folderView = nullptr;
    QPushButton* m_browseButton = nullptr;
    QPushButton* m_resetButton = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    QList<QRadioButton*> m_buttons;
    QPlainTextEdit* m_description = nullptr;
    QString m_rootFolder;
    QString m_initialTemplateSet;
    WizardFolderModel* m_folderModel = nullptr;
    // The buttons of one NAME and SDK version, in list order: the duplicate
    // rule compares a new set only with these.
    QHash<QString, QList<QRadioButton*>> m_buttonsByName;
    // Buttons the version rule marked; they stay disabled.
    QSet<QRadioButton*> m_versionMarked;
};
