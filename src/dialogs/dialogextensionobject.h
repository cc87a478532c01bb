#pragma once

#include "core/values/uaextensionobject.h"
#include "widgets/values/extensionobjectdialog.h"

#include <QDialog>
#include <QList>

class DialogWidgetArgument;
class DialogWidgetEUInformation;
class DialogWidgetRange;
class QComboBox;
class QLabel;
class QPushButton;

// "ExtensionObjects": edits a list of extension objects one element at a
// time in the editor of its kind (Argument, Range, EUInformation), paging
// with Previous and Next; Next past the last element appends the one shown.
// The caller's list changes only through values() after an accepted run.
class DialogExtensionObject : public QDialog, public ExtensionObjectListDialog
{
    Q_OBJECT
public:
    explicit DialogExtensionObject(const QList<UaExtensionObject>& values, QWidget* parent = nullptr,
                                   Qt::WindowFlags flags = Qt::WindowFlags());
    ~DialogExtensionObject() override;

    QList<UaExtensionObject> values() const { return m_values; }
    int exec() override;
    QList<UaExtensionObject> extensionObjects() const override { return values(); }

    int position() const { return m_position; }
    QComboBox* kindBox() const { return m_kind; }
    DialogWidgetArgument* argumentEditor() const { return m_argument; }
    DialogWidgetRange* rangeEditor() const { return m_range; }
    DialogWidgetEUInformation* euInformationEditor() const { return m_euInformation; }
    QLabel* positionLabel() const { return m_label; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

public slots:
    void sltIndexChanged(int index);
    void sltLast();
    void sltNext();
    void sltOk();

private:
    void showElement();
    // False when the shown Argument is not valid; the other kinds store
    // what is valid and answer true.
    bool storeElement();
    void updateLabel();

    QList<UaExtensionObject> m_values;
    int m_position = 0;
    QList<QWidget*> m_editors;
    DialogWidgetArgument* m_argument = nullptr;
    DialogWidgetRange* m_range = nullptr;
    DialogWidgetEUInformation* m_euInformation = nullptr;
    QComboBox* m_kind = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_ok = nullptr;
    QLabel* m_label = nullptr;
};
