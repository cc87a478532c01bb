#pragma once

#include "core/values/uavalue.h"

#include <QMap>
#include <QWidget>

class DialogWidgetListExtensionObjects;
class DialogWidgetLocalizedText;
class DialogWidgetNodeId;
class DialogWidgetNumericValues;
class DialogWidgetQualifiedName;
class QComboBox;

// Edits a value whose built-in kind the user chooses from a list, without a
// DataType or ValueRank. The value given comes back unchanged until it is
// edited; text that the chosen kind cannot hold is drawn red and keeps the
// value held.
class DialogWidgetValue : public QWidget
{
    Q_OBJECT

public:
    explicit DialogWidgetValue(QWidget* parent = nullptr);

    void setValue(const UaValue& value);
    UaValue value();

    QComboBox* kindCombo() const { return m_combo; }
    // The editor shown for the chosen kind.
    QWidget* currentEditor() const;
    DialogWidgetNumericValues* plainEdit() const { return m_plain; }
    DialogWidgetLocalizedText* localizedTextEdit() const { return m_localizedText; }
    DialogWidgetQualifiedName* qualifiedNameEdit() const { return m_qualifiedName; }
    DialogWidgetNodeId* nodeIdEdit() const { return m_nodeId; }
    DialogWidgetListExtensionObjects* extensionObjectsEdit() const { return m_extensionObjects; }

signals:
    void sigChange();

public slots:
    void sltTypeChanges(int index);

private slots:
    void sltEdited();

private:
    int selectedKind() const;
    QWidget* editorOfKind(int kind) const;
    // The plain field reads and checks text as the kind and shape given.
    void preparePlain(int kind);

    UaValue m_held;
    QComboBox* m_combo;
    DialogWidgetNumericValues* m_plain;
    DialogWidgetLocalizedText* m_localizedText;
    DialogWidgetQualifiedName* m_qualifiedName;
    DialogWidgetNodeId* m_nodeId;
    DialogWidgetListExtensionObjects* m_extensionObjects;
    QList<QWidget*> m_editors;
    QMap<int, int> m_editorOfKind;
    // Set once the user changed anything since the value was given; a new
    // editor without a value reads what it shows.
    bool m_edited = true;
    bool m_loading = false;
};
