#pragma once

#include "core/model/nodeaccessinfo.h"

#include <QFrame>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QWidget>

class ComboBoxDisableItems;
class QCheckBox;
class QGridLayout;
class QLabel;

// One permission of the grid: the owner, group and other boxes of its row,
// coupled so that what others may do, owner and group may do too.
class DialogWidgetNodeAccessInfoSinglePermission : public QObject
{
    Q_OBJECT

public:
    enum Column { OwnerColumn = 1, GroupColumn = 2, OtherColumn = 4 };

    // Adds the boxes to the grid's last row, in columns 1 to 3.
    DialogWidgetNodeAccessInfoSinglePermission(int mode, QGridLayout* grid);

    void setConnected(bool on);
    int checkedColumns() const;
    void setCheckedColumns(int columns);
    void setEnabled(bool on);
    void setColumnEnabled(int column, bool on);

    QCheckBox* ownerBox() const { return m_owner; }
    QCheckBox* groupBox() const { return m_group; }
    QCheckBox* otherBox() const { return m_other; }

signals:
    void checkBoxToggled(bool checked);

private slots:
    void sltOwnerToggled(bool checked);
    void sltGroupToggled(bool checked);
    void sltOtherToggled(bool checked);

private:
    int m_mode;
    QCheckBox* m_other;
    QCheckBox* m_group;
    QCheckBox* m_owner;
    QList<QMetaObject::Connection> m_connections;
};

// A horizontal sunken separator.
class Line : public QFrame
{
    Q_OBJECT
public:
    explicit Line(QWidget* parent = nullptr);
};

// Edits one node's (or a namespace's default) access information: an owner
// and a group (in mode 0 two roles), eleven permissions for each and for all
// others, and whether signing and encryption are required. A value the form
// cannot show is kept read-only and handed back unchanged, and so is every
// value until the user edits it.
class DialogWidgetNodeAccessInfo : public QWidget
{
    Q_OBJECT

public:
    explicit DialogWidgetNodeAccessInfo(int mode, QWidget* parent = nullptr);
    ~DialogWidgetNodeAccessInfo() override;

    void setNodeAccessInfo(const NodeAccessInfo& info);
    NodeAccessInfo nodeAccessInfo() const;
    // Parenthesises the labels of the permissions that do not apply to the
    // node class; every box stays editable.
    void setNodeClass(int nodeClass);

    bool isReadOnly() const { return m_readOnly != 0; }

    QCheckBox* specifyBox() const { return m_specifyBox; }
    QCheckBox* signingBox() const { return m_signingBox; }
    QCheckBox* encryptionBox() const { return m_encryptionBox; }
    ComboBoxDisableItems* ownerChooser() const { return m_ownerChooser; }
    ComboBoxDisableItems* groupChooser() const { return m_groupChooser; }
    QCheckBox* allOwnerBox() const { return m_allOwner; }
    QCheckBox* allGroupBox() const { return m_allGroup; }
    QCheckBox* allOtherBox() const { return m_allOther; }
    const QList<DialogWidgetNodeAccessInfoSinglePermission*>& permissionRows() const { return m_rows; }
    // The eight labels whose text follows the node class, in grid order.
    QList<QLabel*> classLabels() const;

signals:
    void modified();

private slots:
    void sltNamespaceInfoSpecifiedChanged(bool checked);
    void setAllEnabled(bool on);
    void sltModified();
    void sltUserModifiedOrAdded();
    void sltUserDeleted();
    void sltGroupModifiedOrAdded();
    void sltGroupDeleted();
    void sltUserChanged(int index);
    void sltGroupChanged(int index);
    void sltAllUserChanged(bool checked);
    void sltAllGroupChanged(bool checked);
    void sltAllOtherChanged(bool checked);

private:
    void createForm();
    void connectSignals();
    void disconnectSignals();
    void updateAllBoxes();
    void fillOwnerChooser();
    void fillGroupChooser();
    void reapplyChoices();
    // A chooser stands at index: its column is editable only with somebody
    // chosen.
    void chooserChanged(int index, ComboBoxDisableItems* otherChooser, int column, QCheckBox* allBox);
    // Sets and clears column bits in every row.
    void changeRows(int set, int clear);
    // Why the value cannot be edited in this mode; empty when it can.
    QString readOnlyReason(const NodeAccessInfo& info) const;

    QCheckBox* m_specifyBox = nullptr;
    DialogWidgetNodeAccessInfoSinglePermission* m_readAttribute = nullptr;
    DialogWidgetNodeAccessInfoSinglePermission* m_read = nullptr;
    DialogWidgetNodeAccessInfoSinglePermission* m_write = nullptr;
    DialogWidgetNodeAccessInfoSinglePermission* m_browse = nullptr;
    DialogWidgetNodeAccessInfoSinglePermission* m_readHistory = nullptr;
    DialogWidgetNodeAccessInfoSinglePermission* m_insertHistory = nullptr;
    DialogWidgetNodeAccessInfoSinglePermission* m_modifyHistory = nullptr;
    DialogWidgetNodeAccessInfoSinglePermission* m_deleteHistory = nullptr;
    DialogWidgetNodeAccessInfoSinglePermission* m_subscribeEvents = nullptr;
    DialogWidgetNodeAccessInfoSinglePermission* m_executable = nullptr;
    DialogWidgetNodeAccessInfoSinglePermission* m_writeAttribute = nullptr;
    QCheckBox* m_allOther = nullptr;
    QCheckBox* m_allGroup = nullptr;
    QCheckBox* m_allOwner = nullptr;
    QLabel* m_readLabel = nullptr;
    QLabel* m_writeLabel = nullptr;
    QLabel* m_readHistoryLabel = nullptr;
    QLabel* m_insertHistoryLabel = nullptr;
    QLabel* m_modifyHistoryLabel = nullptr;
    QLabel* m_deleteHistoryLabel = nullptr;
    QLabel* m_subscribeEventsLabel = nullptr;
    QLabel* m_executableLabel = nullptr;
    QCheckBox* m_signingBox = nullptr;
    QCheckBox* m_encryptionBox = nullptr;
    ComboBoxDisableItems* m_groupChooser = nullptr;
    ComboBoxDisableItems* m_ownerChooser = nullptr;
    QList<QWidget*> m_fixedLabels;
    QList<DialogWidgetNodeAccessInfoSinglePermission*> m_rows;
    int m_mode;
    bool m_modified = false;
    int m_readOnly = 0;
    // The value last loaded, handed back while it is read-only or unedited.
    NodeAccessInfo m_kept;
    QList<QMetaObject::Connection> m_editingConnections;
};
