#pragma once

#include "widgets/fields/dialogbase.h"

class DialogWidgetDirectory;
class DialogWidgetUrl;
class LumoToolBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// "Edit Settings": the program's settings and feature switches on five
// folding pages. Every value is read from the user's settings when the
// dialog is built and written back when it is accepted; an invalid Default
// Extension Namespace URI is refused with its reason and nothing is written.
// The pages that were open and the window's geometry are kept on every close.
class DialogEditSettings : public DialogBase
{
    Q_OBJECT

public:
    explicit DialogEditSettings(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~DialogEditSettings() override;

    LumoToolBox* toolBox() const { return m_toolBox; }

public slots:
    void accept() override;
    void sltSupportMultipleChanged(int state);
    void sltSimpleExtensionsEnabledChanged(int state);
    void sltSimpleExtensionsEnabledChangedForEnabling(int state);
    void sltNodeAcceeInfoEnabledChanged(int state);
    void sltDocumenationEnabledChanged(int state);
    void sltAutomaticUpdateChanged(int state);
    void sltNodeIdEnabledChanged(int state);

protected:
    void createContents(QVBoxLayout* layout) override;
    void geometrySettings(QString& group, QString& key) override;

private:
    QWidget* buildProgramPage();
    QWidget* buildCodeGenerationPage();
    QWidget* buildSdkPage();
    QWidget* buildExportPage();
    QWidget* buildModelingPage();
    void restorePageStates();
    void connectCouplings();

    LumoToolBox* m_toolBox = nullptr;
    QCheckBox* m_disableAccessLevelEx = nullptr;
    QCheckBox* m_exportUserAccessLevel = nullptr;
    QCheckBox* m_nodeIdEditable = nullptr;
    QCheckBox* m_encodingIdsEditable = nullptr;
    QCheckBox* m_dictionaryNew = nullptr;
    QCheckBox* m_json = nullptr;
    QComboBox* m_dictionaryImport = nullptr;
    QCheckBox* m_generateDate = nullptr;
    QCheckBox* m_multipleNamespaces = nullptr;
    QComboBox* m_overwrite = nullptr;
    QLineEdit* m_authorName = nullptr;
    QLineEdit* m_authorEMail = nullptr;
    QCheckBox* m_checkForUpdates = nullptr;
    QSpinBox* m_updateInterval = nullptr;
    DialogWidgetDirectory* m_zentrelSdk = nullptr;
    DialogWidgetDirectory* m_vastrinSdk = nullptr;
    DialogWidgetDirectory* m_oblaroSdk = nullptr;
    DialogWidgetDirectory* m_kwendelSdk = nullptr;
    QCheckBox* m_nodeAccessInfo = nullptr;
    QComboBox* m_accessInfoMode = nullptr;
    QCheckBox* m_addDefaultRoles = nullptr;
    QCheckBox* m_simpleExtensions = nullptr;
    DialogWidgetUrl* m_extensionNamespace = nullptr;
    // Why OK refused the URI; hidden otherwise.
    QLabel* m_extensionNamespaceProblem = nullptr;
    QCheckBox* m_documentation = nullptr;
    QCheckBox* m_markdown = nullptr;
    QCheckBox* m_disableCodeGeneration = nullptr;
};
