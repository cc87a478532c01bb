/*
 * Asks for the two settings of a compression and remembers them; the renumbering itself is left to
 * the caller, who reads identifier() and startAtOne(). The constructor loads the values last used
 * for this model, and accept stores the new ones before it closes the dialog, so cancelling keeps
 * the old ones.
 */
#include "dialogs/dialogcompress.h"

#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "widgets/fields/dialogrows.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString SettingsGroup = QStringLiteral("CompressModel");
constexpr int HighestIdentifier = 1000000;

// The values of one model live in "CompressModel", in the group named by
// its namespace URI.
void enterModelGroup(QSettings& settings, quint16 ns)
{
    settings.beginGroup(SettingsGroup);
    settings.beginGroup(namespaceUri(ns));
}

// Undoes both beginGroup calls of enterModelGroup; each enter needs one leave.
void leaveModelGroup(QSettings& settings)
{
    settings.endGroup();
    settings.endGroup();
}

} // namespace

DialogCompress::DialogCompress(quint16 namespaceIndex, QWidget* parent)
    : QDialog(parent), m_namespaceIndex(namespaceIndex)
{
    auto* layout = new QVBoxLayout(this);
    setWindowTitle(tr("Compress Model"));
    // Used for the check box and for the explanation that quotes it, so the two agree in every
    // language.
    const QString startAtOneText = tr("Start at 1");
    layout->addWidget(new QLabel(
        tr("The numeric NodeIds of the model %1 (%2) will be compressed.\n"
           "NodeIds with an identifier greater or equal than set in Identifier get updated.\n"
           "Depending on setting in \"%3\" the new identifiers will be used starting with 1 or\n"
           "the value set in Identifier.")
            .arg(namespaceIndex)
            .arg(namespaceUri(namespaceIndex), startAtOneText),
        this));

    // What a model without stored settings starts with.
    uint identifier = 1;
    bool startAtOne = true;
    {
        const std::unique_ptr<QSettings> settings = openUserSettings();
        enterModelGroup(*settings, namespaceIndex);
        identifier = settings->value(QStringLiteral("Identifier"), 1u).toUInt();
        startAtOne = settings->value(QStringLiteral("StartAtOne"), true).toBool();
        leaveModelGroup(*settings);
    }
    layout->addWidget(new QLabel(tr("Identifier"), this));
    m_identifier = new QSpinBox(this);
    // The range has to be set before the value: a spin box ends at 99 by default and would cut a
    // stored 5000 down to that.
    m_identifier->setRange(1, HighestIdentifier);
    // Limited while still unsigned, because a stored 3000000000 would turn negative as an int; it
    // becomes 1000000. A stored 0 is raised to 1 by the range.
    m_identifier->setValue(int(qMin<uint>(identifier, HighestIdentifier)));
    layout->addWidget(m_identifier);
    m_startAtOne = new QCheckBox(startAtOneText, this);
    m_startAtOne->setChecked(startAtOne);
    layout->addWidget(m_startAtOne);

    QPushButton* ok = addOkCancelRow(this, layout).ok;
    ok->setFocus(Qt::OtherFocusReason);
    ok->setDefault(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

DialogCompress::~DialogCompress() = default;

int DialogCompress::identifier() const
{
    return m_identifier->value();
}

bool DialogCompress::startAtOne() const
{
    return m_startAtOne->isChecked();
}

void DialogCompress::accept()
{
    {
        const std::unique_ptr<QSettings> settings = openUserSettings();
        enterModelGroup(*settings, m_namespaceIndex);
        settings->setValue(QStringLiteral("Identifier"), uint(m_identifier->value()));
        settings->setValue(QStringLiteral("StartAtOne"), m_startAtOne->isChecked());
        leaveModelGroup(*settings);
    }
    QDialog::accept();
}
