#pragma once

#include "core/values/uavalue.h"

#include <QWidget>

class QCheckBox;
class QHBoxLayout;
class QLineEdit;

// Edits one value of a DataType and ValueRank: a "Null" box and the typed
// editor that the DataType's built-in kind, the rank and, for structures,
// the DataType itself call for. Until the user edits, value() is exactly the
// value given, so an editor that cannot show a value, rounds it or is rebuilt
// loses nothing; a value no editor can show is shown read-only.
class DialogWidgetValue2 : public QWidget
{
    Q_OBJECT

public:
    // The typed editors this widget chooses from.
    enum EditorClass {
        NoEditor,
        BitfieldEditor,
        ByteStringEditor,
        DateTimeEditor,
        GuidEditor,
        EUInformationEditor,
        RangeEditor,
        GenericEditor,
        ExtensionObjectListEditor,
        EnumValueTypeArrayEditor,
        LocalizedTextEditor,
        LocalizedTextArrayEditor,
        NodeIdEditor,
        QualifiedNameEditor,
        EnumEditor,
        NumericEditor
    };

    DialogWidgetValue2(const UaNodeId& dataTypeId, int valueRank, QWidget* parent = nullptr);

    void setDataType(const UaNodeId& dataTypeId);
    void setValueRank(int valueRank);
    void setMaximumNamespaceIndex(quint16 index);
    void setMaxStringLength(quint32 length);
    void setNullable(bool nullable);
    bool isNullable() const;
    void clearSelection();

    UaValue value() const;
    void setValue(const UaValue& value);
    // Why the edited text (an open cell of a structure value included)
    // cannot be read; empty while value() answers what was edited.
    QString inputProblem() const;
    QList<quint32> arrayDimensions() const;
    void reset();

    UaNodeId dataTypeId() const { return m_dataTypeId; }
    int kind() const { return m_kind; }
    int valueRank() const { return m_valueRank; }
    quint16 maximumNamespaceIndex() const { return m_maximumNamespaceIndex; }
    // The typed editor; null when the kind and rank have none.
    QWidget* editor() const { return m_editor; }
    EditorClass editorClass() const { return m_editorClass; }
    // The read-only line that shows a value no editor can show; null until needed.
    QLineEdit* display() const { return m_display; }
    bool showsReadOnly() const;
    QCheckBox* nullBox() const { return m_nullBox; }

signals:
    void valueChanged();

public slots:
    void sltDataTypeIdChanged(UaNodeId oldId, UaNodeId newId);
    void sltValueChanged();
    void sltInternalValueChanged();

private:
    // Ranks -3, -2 and 0 take the shape of the value given.
    int effectiveRank() const;
    EditorClass chooseEditor(int rank) const;
    static bool keptWhenCurrent(EditorClass editorClass);
    void rebuildEditor(bool carryValue);
    QWidget* createEditor(EditorClass editorClass, int rank);
    void connectEditor(QWidget* editor, EditorClass editorClass);
    bool editorCanShow(const UaValue& value) const;
    // Shows the value in the editor, or read-only when the editor cannot.
    void showValue(const UaValue& value);
    UaValue editorValue() const;
    bool editorInputValid() const;
    // Whether the editor depends on the DataType beyond its kind.
    bool editorFollowsDataType() const;

    UaNodeId m_dataTypeId;
    int m_kind = UaValue::Null;
    int m_valueRank;
    quint16 m_maximumNamespaceIndex = 0xffff;
    quint32 m_maxStringLength = 0;
    QHBoxLayout* m_layout = nullptr;
    QCheckBox* m_nullBox = nullptr;
    QWidget* m_editor = nullptr;
    EditorClass m_editorClass = NoEditor;
    int m_editorRank = -1;
    QLineEdit* m_display = nullptr;

    // The value given and whether value() still answers it.
    UaValue m_given;
    bool m_holdsGiven = false;
    // -1 unknown, 0 scalar, 1 array: the shape of the last value given.
    int m_givenShape = -1;
    // Set while values are pushed into the editor, whose signals then are
    // no edits.
    bool m_loading = false;
};
