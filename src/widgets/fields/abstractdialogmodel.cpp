/*
 * Builds the model form once in the constructor and then keeps the Ok button in step with the
 * subclass's isComplete. Edits arrive at sltModified, which asks isComplete again; Return and
 * Enter ask it too before they call the subclass's Ok slot. The template's variables become
 * widgets in addVariableFields, which fills two parallel lists that the completeness check and
 * modelVariableValues read later. The file path is not stored as a whole but put together from the
 * fields at each call.
 */
#include "widgets/fields/abstractdialogmodel.h"

#include "core/values/namespacetable.h"
#include "project/projectmodel.h"
#include "project/templatevariable.h"
#include "widgets/fields/darklabel.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "widgets/fields/dialogwidgeturl.h"
#include "widgets/fields/filedialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The caption's What's This goes to its field as well.
void addCaptioned(QVBoxLayout* layout, QLabel* caption, QWidget* field, const QString& whatsThis)
{
    caption->setWhatsThis(whatsThis);
    field->setWhatsThis(whatsThis);
    layout->addWidget(caption);
    layout->addWidget(field);
}

} // namespace

AbstractDialogModel::AbstractDialogModel(ProjectModel* project, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), project(project)
{
    // Must come first: the connections below use the buttons and fields it creates.
    buildForm();
    connect(okButton, &QPushButton::clicked, this, &AbstractDialogModel::sltOkButtonClicked);
    connect(cancelButton, &QPushButton::clicked, this, &AbstractDialogModel::reject);
    connect(fileDialogButton, &QPushButton::clicked, this, &AbstractDialogModel::sltDialogButtonClicked);
    // textEdited is raised by the user's typing and not by setText, so code that fills these
    // fields has to refresh the Ok button itself, for example through sltModified.
    connect(modelNameEdit, &QLineEdit::textEdited, this, &AbstractDialogModel::sltModified);
    connect(fileNameEdit, &QLineEdit::textEdited, this, &AbstractDialogModel::sltModified);
    connect(namespaceUriField, &DialogWidgetUrl::urlChanged, this, &AbstractDialogModel::sltModified);
}

AbstractDialogModel::~AbstractDialogModel() = default;

void AbstractDialogModel::buildForm()
{
    mainLayout = new QVBoxLayout(this);

    informationLabel = new QLabel(this);
    // Hidden together with the line below it until showInformation is called; being added first
    // keeps both at the top of the form.
    informationLabel->hide();
    mainLayout->addWidget(informationLabel);
    separatorLine = new QFrame(this);
    separatorLine->setFrameShape(QFrame::HLine);
    separatorLine->setFrameShadow(QFrame::Sunken);
    separatorLine->hide();
    mainLayout->addWidget(separatorLine);

    auto* modelHeader = new DarkLabel("Model specific settings", this);
    modelHeader->setWhatsThis(tr("These settings are used for the model file itself."));
    mainLayout->addWidget(modelHeader);

    modelNameLabel = new QLabel(tr("Model Name"), this);
    modelNameEdit = new QLineEdit(this);
    addCaptioned(mainLayout, modelNameLabel, modelNameEdit,
                 tr("Name of the Model. This information is used to specify the filename and the NamespaceURI in "
                    "one step."));

    auto* fileLabel = new QLabel(tr("Filename"), this);
    fileNameEdit = new QLineEdit(this);
    fileDialogButton = new QPushButton(QStringLiteral("..."), this);
    fileDialogButton->setMaximumWidth(40);
    // This field is a row of two widgets, which addCaptioned cannot take, so caption and edit get
    // their help text by hand.
    const QString fileWhatsThis = tr("Filename of the Model");
    fileLabel->setWhatsThis(fileWhatsThis);
    fileNameEdit->setWhatsThis(fileWhatsThis);
    mainLayout->addWidget(fileLabel);
    // Created without a parent; addLayout hands it to mainLayout, which then owns it.
    fileRow = new QHBoxLayout;
    fileRow->addWidget(fileNameEdit);
    fileRow->addWidget(fileDialogButton);
    mainLayout->addLayout(fileRow);

    auto* locationLabel = new QLabel(tr("Location"), this);
    locationField = new DialogWidgetDirectory(QString(), this);
    addCaptioned(mainLayout, locationLabel, locationField, tr("Location of the model file."));

    namespaceUriLabel = new QLabel(tr("Namespace URI: (e.g. %1)").arg(QStringLiteral("http://example.org/MyModel/")),
                                   this);
    namespaceUriField = new DialogWidgetUrl(this);
    addCaptioned(mainLayout, namespaceUriLabel, namespaceUriField,
                 tr("Uniform Resource Identifier. It identifies the naming authority responsible for assigning the "
                    "identifier element of the NodeId. The Namespace URI is stored directly in the model file."));

    // The layout shows widgets in the order they are added, so this call places the variables
    // between the Namespace URI and the index.
    addVariableFields();

    namespaceIndexLabel = new QLabel(tr("NamespaceIndex"), this);
    namespaceIndexSpinBox = new QSpinBox(this);
    // Index 0 belongs to the OPC UA namespace itself, so a model starts at 1. With a
    // namespaceCount() of 4 the box offers 1 to 4 and begins at 4.
    namespaceIndexSpinBox->setMinimum(1);
    namespaceIndexSpinBox->setMaximum(namespaceCount());
    namespaceIndexSpinBox->setValue(namespaceCount());
    mainLayout->addWidget(namespaceIndexLabel);
    mainLayout->addWidget(namespaceIndexSpinBox);

    buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    okButton = new QPushButton(tr("&Ok"), this);
    // Starts disabled without asking isComplete, which is still pure virtual while this
    // constructor runs.
    okButton->setEnabled(false);
    cancelButton = new QPushButton(tr("&Cancel"), this);
    buttonRow->addWidget(okButton);
    buttonRow->addWidget(cancelButton);
    mainLayout->addLayout(buttonRow);
}

void AbstractDialogModel::addVariableFields()
{
    // Without a project there are no variables, and the form then shows no template section at
    // all.
    const QList<TemplateVariable> variables = project ? project->templateVariables() : QList<TemplateVariable>();
    if (variables.isEmpty())
        return;
    auto* header = new DarkLabel("Template specific settings", this);
    header->setWhatsThis(tr("These settings are stored in the Quorvelle project file."));
    mainLayout->addWidget(header);

    for (const TemplateVariable& variable : variables) {
        auto* label = new QLabel(variable.label() + QStringLiteral(" (e.g. ") + variable.example() + QLatin1Char(')'),
                                 this);
        QWidget* field = nullptr;
        // Each variable type needs a case that sets field, because addCaptioned uses the pointer
        // without a check.
        switch (variable.type()) {
        case TemplateVariableType::Bool: {
            auto* box = new QCheckBox(this);
            connect(box, &QCheckBox::toggled, this, &AbstractDialogModel::sltModified);
            field = box;
            break;
        }
        case TemplateVariableType::Radio: {
            auto* combo = new QComboBox(this);
            // Filled before the connection is made: the first item added to an empty combo box
            // changes its current index, and sltModified would then run before okButton exists and
            // before the subclass can answer isComplete.
            combo->addItems(variable.choices());
            connect(combo, &QComboBox::currentIndexChanged, this, &AbstractDialogModel::sltModified);
            field = combo;
            break;
        }
        case TemplateVariableType::UInt8: {
            auto* spin = new QSpinBox(this);
            spin->setRange(0, 127);
            // The value is likewise set before connecting, so building the form raises no
            // sltModified.
            spin->setValue(0);
            connect(spin, &QSpinBox::valueChanged, this, &AbstractDialogModel::sltModified);
            field = spin;
            break;
        }
        case TemplateVariableType::String: {
            auto* edit = new QLineEdit(this);
            connect(edit, &QLineEdit::textEdited, this, &AbstractDialogModel::sltModified);
            field = edit;
            break;
        }
        }
        addCaptioned(mainLayout, label, field, variable.toolTip());
        // Both lists grow by one here and nowhere else, so index i names the same variable in
        // each; modelVariableValues relies on that.
        variableWidgets.append(field);
        variableNames.append(variable.name());
    }
}

QString AbstractDialogModel::modelFilePath() const
{
    if (chosenFilePath.isEmpty() && fileNameEdit->text().isEmpty())
        return QString();
    // With the location "models", the file name "pump.ua" and the current directory "/work", the
    // steps give "models/", "models/pump.ua" and at last "/work/models/pump.ua".
    QString path = locationField->text();
    // On Windows QDir::separator() is the backslash, so a location ending in either sign gets no
    // second one.
    if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QDir::separator()))
        path += QLatin1Char('/');
    path += fileNameEdit->text();
    if (QDir::isRelativePath(path))
        path = QDir::currentPath() + QLatin1Char('/') + path;
    // Folds doubled slashes and resolves "." and ".." by text alone, without looking at the disk.
    return QDir::cleanPath(path);
}

int AbstractDialogModel::namespaceIndex() const
{
    return namespaceIndexSpinBox->value();
}

void AbstractDialogModel::setMinimumNamespaceIndex(quint16 index)
{
    // The spin box keeps its range valid by itself: a value below the new minimum is raised, and a
    // maximum below it moves up. A box of 1 to 4 given 6 becomes 6 to 6 with the value 6.
    namespaceIndexSpinBox->setMinimum(index);
}

void AbstractDialogModel::hideNamespaceIndex()
{
    // Only hides the two widgets; namespaceIndex() still returns the value of the box.
    namespaceIndexLabel->hide();
    namespaceIndexSpinBox->hide();
}

void AbstractDialogModel::showInformation(const QString& text)
{
    informationLabel->setText(text);
    informationLabel->show();
    separatorLine->show();
}

bool AbstractDialogModel::areModelVariablesComplete() const
{
    for (QWidget* widget : variableWidgets) {
        // Only String variables are plain line edits. For the other widgets the cast gives null
        // and they count as filled, so a form without variables is complete here.
        if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && edit->text().isEmpty())
            return false;
    }
    return true;
}

QMap<QString, QString> AbstractDialogModel::modelVariableValues() const
{
    QMap<QString, QString> values;
    // Each widget is read by its actual class and turned into text: a ticked box gives "true", a
    // spin box at 5 gives "5". If two variables share a name, the later one replaces the earlier
    // in the map.
    for (int i = 0; i < variableWidgets.size(); ++i) {
        QWidget* widget = variableWidgets.at(i);
        QString value;
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            value = edit->text();
        else if (auto* box = qobject_cast<QCheckBox*>(widget))
            value = box->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            value = combo->currentText();
        else if (auto* spin = qobject_cast<QSpinBox*>(widget))
            value = QString::number(spin->value());
        values.insert(variableNames.at(i), value);
    }
    return values;
}

void AbstractDialogModel::sltDialogButtonClicked()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::SaveFile;
    request.parent = this;
    request.caption = tr("Model FileName");
    request.startPath = locationField->text();
    request.filter = tr("Quorvelle File *.ua");
    const QString path = askForPath(request);
    // An empty path changes nothing, so an earlier choice and the typed file name stay.
    if (path.isEmpty())
        return;
    chosenFilePath = path;
    // Keeps what follows the last slash: "/models/pump.ua" gives "pump.ua". Without a slash
    // lastIndexOf returns -1, and mid(0) takes the whole text.
    fileNameEdit->setText(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
    // Needed because the setText above raises no textEdited, so sltModified does not run.
    okButton->setEnabled(isComplete());
}

void AbstractDialogModel::sltModified()
{
    okButton->setEnabled(isComplete());
}

void AbstractDialogModel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The slot is called directly and not through the button, so a disabled Ok button would
        // not stop it; completeness has to be asked here.
        if (isComplete())
            sltOkButtonClicked();
        else
            moveFocusOfIncompleteForm();
        return;
    default:
        // Not the dialog's own handling, which would press the default button.
        QWidget::keyPressEvent(event);
        okButton->setEnabled(isComplete());
        return;
    }
}

void AbstractDialogModel::moveFocusOfIncompleteForm()
{
    if (modelNameEdit->text().isEmpty()) {
        namespaceUriField->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The calls of first() and last() below need a list that is not empty.
    if (variableWidgets.isEmpty())
        return;
    if (namespaceUriField->text().isEmpty() || !namespaceUriField->isValid()) {
        variableWidgets.first()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Ends one short of the size so that i + 1 stays in range. Check boxes, combo boxes and spin
    // boxes give a null cast and are passed over.
    for (int i = 0; i + 1 < variableWidgets.size(); ++i) {
        auto* edit = qobject_cast<QLineEdit*>(variableWidgets.at(i));
        if (edit && edit->text().isEmpty()) {
            variableWidgets.at(i + 1)->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    variableWidgets.last()->setFocus(Qt::OtherFocusReason);
}
