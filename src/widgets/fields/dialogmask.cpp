/*
 * Keeps one mask in step in three places: m_mask, the decimal text and the check boxes. A typed
 * number goes through sltMaskChanged() to m_mask and on to the boxes; a changed box goes through
 * sltStateChanged(), which rebuilds m_mask and rewrites the text. Each path triggers the other
 * through Qt's signals, and the chain ends once a value being set equals the present one. The
 * kinds supply names and sometimes a bit offset, call buildDialog() from their constructors and
 * then restrict their boxes.
 */
#include "widgets/fields/dialogmask.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

bool readMaskNumber(const QString& text, quint64& value)
{
    const QString trimmed = text.trimmed();
    // Returns before the conversion, so value is left untouched here; when the conversion itself
    // fails, value becomes 0.
    if (trimmed.startsWith(QLatin1Char('-')))
        return false;
    bool ok = false;
    // Base 10 is fixed, so "010" reads as ten and "0x10" is refused.
    value = trimmed.toULongLong(&ok, 10);
    return ok;
}

DialogMask::DialogMask(quint32 mask, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_mask(mask)
{
}

DialogMask::~DialogMask() = default;

void DialogMask::setTitle()
{
    m_title = QStringLiteral("Mask");
}

void DialogMask::fillBitNames()
{
    m_bitNames.clear();
    m_bitNames << QStringLiteral("Label1") << QStringLiteral("Label2");
}

int DialogMask::bitOffset() const
{
    return 0;
}

void DialogMask::buildDialog()
{
    // Title and names come first because setupUi() reads them; the boxes must exist before the
    // last step can tick them.
    setTitle();
    fillBitNames();
    setupUi();
    sltSetCheckBoxes();
}

void DialogMask::setupUi()
{
    m_layout = new QGridLayout(this);
    setWindowTitle(m_title);

    auto* top = new QHBoxLayout;
    m_titleLabel = new QLabel(m_title, this);
    // The text is set before textChanged is connected, so filling in the first number does not run
    // sltMaskChanged().
    m_maskEdit = new QLineEdit(QString::number(m_mask), this);
    top->addWidget(m_titleLabel);
    top->addWidget(m_maskEdit, 1);
    m_layout->addLayout(top, 0, 0, 1, 2);
    connect(m_maskEdit, &QLineEdit::textChanged, this, &DialogMask::sltMaskChanged);

    for (int i = 0; i < m_bitNames.size(); ++i) {
        auto* box = new QCheckBox(this);
        auto* label = new QLabel(m_bitNames.at(i), this);
        // Row 0 holds the number, so bit i goes to row i + 1. With two names the boxes take rows 1
        // and 2, the error row 3 and the buttons row 4.
        m_layout->addWidget(box, i + 1, 0);
        m_layout->addWidget(label, i + 1, 1);
        m_checkBoxes.append(box);
        m_bitLabels.append(label);
        connect(box, &QCheckBox::stateChanged, this, &DialogMask::sltStateChanged);
    }
    const int rows = int(m_bitNames.size());

    m_errorLabel = new QLabel(this);
    // Without this the red Window brush from paintError() would not be painted behind the text.
    m_errorLabel->setAutoFillBackground(true);
    m_errorLabel->hide();
    m_layout->addWidget(m_errorLabel, rows + 1, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    m_okButton = new QPushButton(tr("OK"), this);
    m_cancelButton = new QPushButton(tr("Cancel"), this);
    for (QPushButton* button : {m_okButton, m_cancelButton}) {
        button->setMinimumWidth(100);
        button->setMaximumWidth(100);
        buttons->addWidget(button);
    }
    m_layout->addLayout(buttons, rows + 2, 0, 1, 2);
    connect(m_okButton, &QPushButton::clicked, this, &DialogMask::sltSendNumber);
    connect(m_cancelButton, &QPushButton::clicked, this, &DialogMask::reject);

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_layout->setColumnStretch(1, 10);
}

void DialogMask::sltSetCheckBoxes()
{
    // Every box that changes rewrites the mask from the boxes, so the bits
    // are taken from the mask as it was when this began.
    const quint32 mask = m_mask;
    for (int i = 0; i < m_checkBoxes.size(); ++i) {
        const int bit = bitOffset() + i;
        // Going from 2 to 5 at offset 0: ticking box 0 makes m_mask 3, clearing box 1 makes it 1,
        // ticking box 2 makes it 5. The local copy stays 5 throughout. The test against 32 comes
        // first because a wider shift of a quint32 is undefined.
        m_checkBoxes.at(i)->setChecked(bit < 32 && (mask & (quint32(1) << bit)) != 0);
    }
}

void DialogMask::sltStateChanged(int)
{
    quint32 sum = 0;
    for (int i = 0; i < m_checkBoxes.size(); ++i) {
        if (m_checkBoxes.at(i)->isChecked())
            sum |= quint32(1) << (bitOffset() + i);
    }
    m_mask = sum;
    // Runs sltMaskChanged() when the text differs. The boxes already match this sum, so the nested
    // sltSetCheckBoxes() changes none of them and the recursion stops.
    m_maskEdit->setText(QString::number(sum));
}

void DialogMask::sltMaskChanged(const QString& text)
{
    // Stays 0 for an empty text, so clearing the field clears the boxes instead of reporting an
    // error.
    quint64 value = 0;
    if (!text.isEmpty()) {
        // A negative number is no mask, whatever its bit pattern.
        if (!readMaskNumber(text, value)) {
            showError(m_title + tr(" not an Integer"));
            return;
        }
    }
    // The first number that does not fit is 1 << width: seven boxes at offset 0 allow up to 127,
    // three boxes at offset 8 up to 2047. Comparing in 64 bits catches numbers above 32 bits
    // before the cast below could cut them.
    const int width = bitCount() + bitOffset();
    if (value >= (quint64(1) << width)) {
        showError(m_title + tr(" Too Large"));
        return;
    }
    m_mask = quint32(value);
    sltSetCheckBoxes();
    hideError();
}

void DialogMask::sltSendNumber()
{
    // OK also ends with reject(), so exec() gives the same result as for Cancel; a caller learns
    // of OK from this signal, which is sent before the dialog closes.
    emit sigSendMask(m_mask);
    reject();
}

namespace {

void paintError(QLabel* label)
{
    QPalette palette = label->palette();
    // All three groups are set so that the message keeps its colours when the window is inactive
    // or disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setBrush(group, QPalette::WindowText, QBrush(Qt::black));
        palette.setBrush(group, QPalette::Window, QBrush(Qt::red));
    }
    label->setPalette(palette);
}

} // namespace

void DialogMask::showError(const QString& message)
{
    paintError(m_errorLabel);
    m_errorLabel->setText(message);
    m_errorLabel->show();
}

void DialogMask::hideError()
{
    paintError(m_errorLabel);
    if (m_errorLabel->isVisible())
        m_errorLabel->hide();
}

// --- the kinds ------------------------------------------------------------

DialogAccessLevel::DialogAccessLevel(quint32 mask, QWidget* parent, Qt::WindowFlags flags)
    : DialogMask(mask, parent, flags)
{
    buildDialog();
    // The qualified name states what a virtual call would do here anyway: during this constructor
    // a subclass's override is not yet reachable. Subclasses therefore call their own version from
    // their own constructors.
    DialogAccessLevel::restrictCheckBoxes();
}

void DialogAccessLevel::setTitle()
{
    m_title = QStringLiteral("AccessLevel");
}

void DialogAccessLevel::fillBitNames()
{
    m_bitNames = {QStringLiteral("CurrentRead"),    QStringLiteral("CurrentWrite"), QStringLiteral("HistoryRead"),
                  QStringLiteral("HistoryWrite"),   QStringLiteral("SemanticChange"), QStringLiteral("StatusWrite"),
                  QStringLiteral("TimestampWrite")};
}

void DialogAccessLevel::restrictCheckBoxes() {}

DialogAccessLevelEx::DialogAccessLevelEx(quint32 mask, QWidget* parent, Qt::WindowFlags flags)
    : DialogMask(mask, parent, flags)
{
    buildDialog();
    DialogAccessLevelEx::restrictCheckBoxes();
}

void DialogAccessLevelEx::setTitle()
{
    m_title = QStringLiteral("AccessLevelEx");
}

void DialogAccessLevelEx::fillBitNames()
{
    m_bitNames = {QStringLiteral("NonatomicRead"), QStringLiteral("NonatomicWrite"),
                  QStringLiteral("WriteFullArrayOnly")};
}

int DialogAccessLevelEx::bitOffset() const
{
    // Box 0 stands for bit 8, so a mask of 256 ticks the first box alone and 1024 the third.
    return 8;
}

void DialogAccessLevelEx::restrictCheckBoxes() {}

DialogEventNotifier::DialogEventNotifier(quint32 mask, QWidget* parent, Qt::WindowFlags flags)
    : DialogMask(mask, parent, flags)
{
    buildDialog();
    DialogEventNotifier::restrictCheckBoxes();
}

void DialogEventNotifier::setTitle()
{
    m_title = QStringLiteral("EventNotifier");
}

void DialogEventNotifier::fillBitNames()
{
    m_bitNames = {QStringLiteral("Subscribe To Events"), QStringLiteral("Reserved"), QStringLiteral("HistoryRead"),
                  QStringLiteral("HistoryWrite")};
}

void DialogEventNotifier::restrictCheckBoxes()
{
    // Index 1 is the place of "Reserved" in fillBitNames(); the two must be changed together.
    checkBox(1)->setEnabled(false);
}

DialogWriteMask::DialogWriteMask(quint32 mask, QWidget* parent, Qt::WindowFlags flags)
    : DialogMask(mask, parent, flags)
{
    buildDialog();
    DialogWriteMask::restrictCheckBoxes();
}

void DialogWriteMask::setTitle()
{
    m_title = QStringLiteral("WriteMask");
}

void DialogWriteMask::fillBitNames()
{
    m_bitNames = {QStringLiteral("AccessLevel"),
                  QStringLiteral("ArrayDimensions"),
                  QStringLiteral("BrowseName"),
                  QStringLiteral("ContainsNoLoops"),
                  QStringLiteral("DataType"),
                  QStringLiteral("Description"),
                  QStringLiteral("DisplayName"),
                  QStringLiteral("EventNotifier"),
                  QStringLiteral("Executable"),
                  QStringLiteral("Historizing"),
                  QStringLiteral("InverseName"),
                  QStringLiteral("IsAbstract"),
                  QStringLiteral("MinimumSamplingInterval"),
                  QStringLiteral("NodeClass"),
                  QStringLiteral("NodeId"),
                  QStringLiteral("Symmetric"),
                  QStringLiteral("UserAccessLevel"),
                  QStringLiteral("UserExecutable"),
                  QStringLiteral("UserWriteMask"),
                  QStringLiteral("ValueRank"),
                  QStringLiteral("WriteMask"),
                  QStringLiteral("ValueForVariableType")};
}

void DialogWriteMask::restrictCheckBoxes() {}

DialogUserAccessLevel::DialogUserAccessLevel(quint32 userAccessLevel, quint32 accessLevel, QWidget* parent,
                                             Qt::WindowFlags flags)
    : DialogAccessLevel(userAccessLevel, parent, flags), m_limit(accessLevel)
{
    // The base constructor has built the form by now, and m_limit is set only after it, so the
    // limit can first be applied here.
    DialogUserAccessLevel::restrictCheckBoxes();
}

void DialogUserAccessLevel::restrictCheckBoxes()
{
    // A limit of 3 enables boxes 0 and 1 and disables the others.
    for (int i = 0; i < bitCount(); ++i)
        checkBox(i)->setEnabled((m_limit & (quint32(1) << i)) != 0);
    // SemanticChange is the server's to report, never the user's to have.
    checkBox(4)->setEnabled(false);
    // Index 4 is SemanticChange in the inherited names. Box and label are separate widgets, so
    // each is hidden.
    checkBox(4)->hide();
    bitLabel(4)->hide();
}

DialogUserWriteMask::DialogUserWriteMask(quint32 userWriteMask, quint32 writeMask, QWidget* parent,
                                         Qt::WindowFlags flags)
    : DialogWriteMask(userWriteMask, parent, flags), m_limit(writeMask)
{
    DialogUserWriteMask::restrictCheckBoxes();
    // The base constructor has already set the inherited title, so the window's title is replaced
    // afterwards.
    setWindowTitle(QStringLiteral("UserWriteMask"));
}

void DialogUserWriteMask::restrictCheckBoxes()
{
    for (int i = 0; i < bitCount(); ++i) {
        if ((m_limit & (quint32(1) << i)) == 0) {
            checkBox(i)->setEnabled(false);
            // Clearing a ticked box runs sltStateChanged(), which takes the bit out of the mask
            // and the text: mask 7 with limit 5 becomes 5.
            checkBox(i)->setChecked(false);
        }
    }
}
