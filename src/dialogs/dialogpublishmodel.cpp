/*
 * Builds a form from a namespace's metadata record and turns the edited form back into a new
 * record. The constructor creates the widgets with buildForm() and then loads them with fill();
 * namespaceMetadata() reads the same widgets again, so a field added to one of these methods has
 * to be handled in the others too. Nothing is stored while the user types, and both buttons only
 * end the dialog with accepted or rejected. The "Use Current Time" box decides whether the date
 * field or the clock supplies the publication date.
 */
#include "dialogs/dialogpublishmodel.h"

#include "widgets/fields/dialogrows.h"
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// Ties a check box to its IdType number, so that fill() and namespaceMetadata() work with numbers
// and never with the translated captions.
const char* const IdTypeProperty = "IdType";

// A label and its field, both with the label's tool tip.
QLabel* addLabel(QVBoxLayout* layout, const QString& text, const QString& toolTip, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setToolTip(toolTip);
    layout->addWidget(label);
    return label;
}

} // namespace

DialogPublishModel::DialogPublishModel(const NamespaceMetadata& metadata, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // The widgets must exist first, because fill() writes through the member pointers that
    // buildForm() sets.
    buildForm();
    fill(metadata);
}

void DialogPublishModel::buildForm()
{
    setWindowTitle(tr("Publish Model"));
    // Removes the "?" button that Windows can put in a dialog's title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);

    const QString browseNameTip = tr("The name of the node in the addressspace.");
    addLabel(layout, tr("Browse Name"), browseNameTip, this);
    m_browseName = new QLineEdit(this);
    m_browseName->setToolTip(browseNameTip);
    layout->addWidget(m_browseName);

    const QString versionTip =
        tr("Provides version information for the namespace.\nThe value is set to the property NamespaceVersion in "
           "the addressspace.\nIt is intended for display purposes and shall not be used to programmatically "
           "identify the latest version.");
    addLabel(layout, tr("Version"), versionTip, this);
    m_version = new QLineEdit(this);
    m_version->setToolTip(versionTip);
    layout->addWidget(m_version);

    const QString dateTip =
        tr("Provides the publication date of the namespace version.\nThe value is set to the property "
           "NamespacePublicationDate in the addressspace.\nThis Property value can be used by Clients to determine "
           "the latest version if different versions are provided by different Servers.");
    addLabel(layout, tr("Publication Date"), dateTip, this);
    auto* dateRow = new QHBoxLayout;
    m_publicationDate = new QDateTimeEdit(this);
    m_publicationDate->setToolTip(dateTip);
    // Shown as stored: in UTC, to the second.
    m_publicationDate->setTimeSpec(Qt::UTC);
    m_publicationDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss 'UTC'"));
    m_publicationDate->setCalendarPopup(true);
    dateRow->addWidget(m_publicationDate);
    m_useCurrentTime = new QCheckBox(tr("Use Current Time"), this);
    dateRow->addWidget(m_useCurrentTime);
    layout->addLayout(dateRow);
    // Connected before fill() ticks the box, so that the tick already disables the date field.
    connect(m_useCurrentTime, &QCheckBox::toggled, this, &DialogPublishModel::sltUseCurrentChecked);

    addLabel(layout, tr("Static NodeId Types"),
             tr("Provides a list of IdTypes used for static Nodes.\nAll Nodes in the AddressSpace of the namespace "
                "using one of the IdTypes in the array shall be static Nodes."),
             this);
    // The position becomes the IdType value and must follow the OPC UA numbering: Numeric 0,
    // String 1, Guid 2, Opaque 3. Inserting or sorting captions here would change the meaning of
    // the stored types.
    const QStringList idTypes{tr("Numeric"), tr("String"), tr("Guid"), tr("Opaque")};
    for (int i = 0; i < idTypes.size(); ++i) {
        auto* box = new QCheckBox(idTypes.at(i), this);
        box->setProperty(IdTypeProperty, i);
        layout->addWidget(box);
        m_idTypes.append(box);
    }

    const QString rangeTip =
        tr("Provides a list of NumericRanges used for numeric NodeIds of static Nodes.\nIf the Numeric NodeIds check "
           "box is checked, then this entry is ignored.\nExamples: 1:1000 or 1:1000;2001:3000");
    addLabel(layout, tr("Static Numeric NodeId Range"), rangeTip, this);
    m_numericRange = new QLineEdit(this);
    m_numericRange->setToolTip(rangeTip);
    layout->addWidget(m_numericRange);

    const QString patternTip =
        tr("Provides a regular expression as defined for the Like Operator defined to filter for string NodeIds of "
           "static Nodes.\nIf the String NodeIds check box is checked, then this entry is ignored.");
    addLabel(layout, tr("Static String NodeId Pattern"), patternTip, this);
    m_stringPattern = new QLineEdit(this);
    m_stringPattern->setToolTip(patternTip);
    layout->addWidget(m_stringPattern);

    QList<QPushButton*> buttons;
    layout->addLayout(dialogButtonRow(this, {tr("&Ok"), tr("&Cancel")}, buttons));
    // The buttons are addressed in the order of the captions passed above: 0 is Ok, 1 is Cancel.
    connect(buttons.at(0), &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.at(1), &QPushButton::clicked, this, &QDialog::reject);
}

void DialogPublishModel::fill(const NamespaceMetadata& metadata)
{
    m_browseName->setText(metadata.namespaceUri());
    m_version->setText(metadata.namespaceVersion());
    m_publicationDate->setDateTime(metadata.publicationDate());
    // The current time is preselected, so accepting an otherwise untouched form still gives the
    // record a new publication date. The stored date stays visible in the disabled field and is
    // used only once the box is cleared.
    m_useCurrentTime->setChecked(true);
    sltUseCurrentChecked(true);
    const QList<int> types = metadata.staticNodeIdTypes();
    for (QCheckBox* box : std::as_const(m_idTypes))
        box->setChecked(types.contains(box->property(IdTypeProperty).toInt()));
    // Joined with the same semicolon at which namespaceMetadata() splits, so that several ranges
    // fit into one line of text.
    QStringList ranges;
    for (const NumericRange& range : metadata.staticNumericNodeIdRanges())
        ranges.append(range.toString());
    m_numericRange->setText(ranges.join(QLatin1Char(';')));
    m_stringPattern->setText(metadata.staticStringNodeIdPattern());
}

NamespaceMetadata DialogPublishModel::namespaceMetadata() const
{
    // Starts from a default record, not from the one given to the constructor: only what is set
    // below reaches the caller.
    NamespaceMetadata metadata;
    metadata.setNamespaceUri(m_browseName->text());
    metadata.setNamespaceVersion(m_version->text());
    metadata.setPublicationDate(m_useCurrentTime->isChecked() ? QDateTime::currentDateTimeUtc()
                                                              : m_publicationDate->dateTime().toUTC());
    QList<int> types;
    for (QCheckBox* box : m_idTypes) {
        if (box->isChecked())
            types.append(box->property(IdTypeProperty).toInt());
    }
    metadata.setStaticNodeIdTypes(types);
    QList<NumericRange> ranges;
    // "1:1000;2001:3000" is split into "1:1000" and "2001:3000", each parsed on its own. A part
    // that parses to a null range is dropped without a message, while the others are kept. The
    // ranges are returned even when the Numeric box is ticked.
    for (const QString& part : m_numericRange->text().split(QLatin1Char(';'))) {
        const NumericRange range = NumericRange::fromString(part);
        if (!range.isNull())
            ranges.append(range);
    }
    metadata.setStaticNumericNodeIdRanges(ranges);
    metadata.setStaticStringNodeIdPattern(m_stringPattern->text());
    return metadata;
}

void DialogPublishModel::sltUseCurrentChecked(bool checked)
{
    // Only locks the field against editing; its date is kept and counts again when the box is
    // cleared.
    m_publicationDate->setEnabled(!checked);
}
