#pragma once

#include "core/model/rodidinode.h"
#include "core/values/uaargument.h"
#include "core/values/uaqualifiedname.h"
#include "widgets/values/argumentlineowner.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class DialogWidgetArgumentLine;
class QGridLayout;
class QPushButton;
class WindowInterface;

// Edits the input and output arguments of one Method: a grid of argument
// lines for each of its "InputArguments" and "OutputArguments" properties.
// OK creates, rewrites or removes the two properties with their references;
// a list whose lines give the arguments it was opened with is left as it is.
class DialogAddArguments : public QDialog, public ArgumentLineOwner
{
    Q_OBJECT
public:
    DialogAddArguments(RoDidiNode* method, WindowInterface* window, QWidget* parent = nullptr,
                       Qt::WindowFlags flags = Qt::WindowFlags());
    ~DialogAddArguments() override;

    // A new line at the end of the given line's list: the next free Name
    // after the given one, its DataType, ValueRank and ArrayDimensions.
    void addArgumentLine(DialogWidgetArgumentLine* line) override;
    // The only line of a list keeps its place and loses its Name.
    void removeArgumentLine(DialogWidgetArgumentLine* line) override;

    // The BrowseNames of the properties the last OK removed.
    QList<UaQualifiedName> removedProperties() const { return m_removedProperties; }

    QList<DialogWidgetArgumentLine*> inputLines() const { return m_inputLines; }
    QList<DialogWidgetArgumentLine*> outputLines() const { return m_outputLines; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    // The name the search for a free Name starts from, and each one after:
    // the run of digits at its end counted up by one ("Value09" gives
    // "Value10"), "1" appended where there is none; "Arg" for an empty name.
    static QString nextName(const QString& name);

public slots:
    void sltOkClicked();

private:
    struct Kind
    {
        QString propertyName;
        QGridLayout* grid = nullptr;
        QList<DialogWidgetArgumentLine*>* lines = nullptr;
        // The arguments the property held when the dialog was opened.
        QList<UaArgument> loaded;
    };
    QGridLayout* addGrid(const QString& title);
    RoDidiNode* findProperty(const QString& name) const;
    void fill(Kind& kind);
    DialogWidgetArgumentLine* appendLine(Kind& kind, const UaArgument& argument);
    Kind* kindOf(DialogWidgetArgumentLine* line);
    // The property after OK; null when there is none.
    RoDidiNode* apply(const Kind& kind);
    RoDidiNode* createProperty(const QString& name);

    QPointer<RoDidiNode> m_method;
    WindowInterface* m_window;
    QList<DialogWidgetArgumentLine*> m_inputLines;
    QList<DialogWidgetArgumentLine*> m_outputLines;
    Kind m_input;
    Kind m_output;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QList<UaQualifiedName> m_removedProperties;
};
