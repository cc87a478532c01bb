/*
 * Shows two check boxes for one namespace, preset from the flags in the shared
 * ModelContentInformation. The states found on opening are kept, so that isChanged can compare the
 * boxes with them later. Only accept writes the flags; encodingNodeOptions merely translates the
 * boxes and touches no node.
 */
#include "dialogs/dialogupdateencodingnodes.h"

#include "core/model/modelcontentinformation.h"

#include <QCheckBox>
#include <QVBoxLayout>

DialogUpdateEncodingNodes::DialogUpdateEncodingNodes(quint16 namespaceIndex, QWidget* parent, Qt::WindowFlags flags)
    : DialogBase(parent, flags), m_namespaceIndex(namespaceIndex)
{
    // Called in this class's constructor because virtual calls made while the base is being
    // constructed would not reach the overrides below.
    setupDialog();
}

DialogUpdateEncodingNodes::~DialogUpdateEncodingNodes()
{
    // Saved here, while geometrySettings still resolves to this class; in the base destructor the
    // override would be gone.
    saveWindowGeometry();
}

void DialogUpdateEncodingNodes::createContents(QVBoxLayout* layout)
{
    setWindowTitle(tr("Add / Remove dictionary nodes or encoding nodes"));
    const ModelContentInformation* content = ModelContentInformation::instance();
    m_dictionary = new QCheckBox(tr("Have Dictionary Nodes"), this);
    m_hadDictionary = content->hasDictionary(m_namespaceIndex);
    m_dictionary->setChecked(m_hadDictionary);
    layout->addWidget(m_dictionary);
    m_json = new QCheckBox(tr("Have JSON Encoding Nodes"), this);
    m_hadJson = content->hasJsonEncoding(m_namespaceIndex);
    m_json->setChecked(m_hadJson);
    layout->addWidget(m_json);
}

void DialogUpdateEncodingNodes::geometrySettings(QString& group, QString& key)
{
    group = QStringLiteral("UpdateEncodingIdsDialog");
    key = QStringLiteral("WindowGeometry");
}

void DialogUpdateEncodingNodes::accept()
{
    ModelContentInformation* content = ModelContentInformation::instance();
    // Both flags are written, changed or not. isChanged stays meaningful afterwards, since it
    // compares with the remembered states and not with these flags.
    content->setHasJsonEncoding(m_namespaceIndex, m_json->isChecked());
    content->setHasDictionary(m_namespaceIndex, m_dictionary->isChecked());
    QDialog::accept();
}

EncodingNodeOptions DialogUpdateEncodingNodes::encodingNodeOptions() const
{
    // A ticked dictionary box and a clear JSON box give WithDictionaries with RemoveJson.
    return EncodingNodeOptions(m_dictionary->isChecked() ? EncodingNodeOptions::WithDictionaries
                                                         : EncodingNodeOptions::WithoutDictionaries,
                               m_json->isChecked() ? EncodingNodeOptions::AddJson : EncodingNodeOptions::RemoveJson);
}

bool DialogUpdateEncodingNodes::isChanged() const
{
    return m_dictionary->isChecked() != m_hadDictionary || m_json->isChecked() != m_hadJson;
}
