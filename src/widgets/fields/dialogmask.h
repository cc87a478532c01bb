#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// Reads a mask typed as an unsigned decimal number: no sign, at most 64 bits.
// An empty text is not a number.
bool readMaskNumber(const QString& text, quint64& value);

// A modal dialog that edits one bit mask of an attribute as a column of named
// check boxes beside the mask's decimal number. The kinds name the bits; OK
// sends the mask through sigSendMask, and both buttons close with reject().
class DialogMask : public QDialog
{
    Q_OBJECT

public:
    ~DialogMask() override;

    quint32 mask() const { return m_mask; }

signals:
    void sigSendMask(quint32 mask);

public slots:
    void sltStateChanged(int state);
    void sltMaskChanged(const QString& text);
    void sltSendNumber();
    void sltSetCheckBoxes();

protected:
    DialogMask(quint32 mask, QWidget* parent, Qt::WindowFlags flags);

    virtual void setTitle();
    virtual void fillBitNames();
    virtual int bitOffset() const;

    // Title, bit names, form and boxes; each kind runs it from its
    // constructor, where its own overrides are in place.
    void buildDialog();

    QCheckBox* checkBox(int index) const { return m_checkBoxes.value(index); }
    QLabel* bitLabel(int index) const { return m_bitLabels.value(index); }
    int bitCount() const { return int(m_checkBoxes.size()); }

    quint32 m_mask;
    QString m_title;
    QStringList m_bitNames;

private:
    void setupUi();
    void showError(const QString& message);
    void hideError();

    QList<QCheckBox*> m_checkBoxes;
    QList<QLabel*> m_bitLabels;
    QLabel* m_titleLabel = nullptr;
    QLineEdit* m_maskEdit = nullptr;
    QLabel* m_errorLabel = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QGridLayout* m_layout = nullptr;
};

class DialogAccessLevel : public DialogMask
{
    Q_OBJECT
public:
    DialogAccessLevel(quint32 mask, QWidget* parent = nullptr, Qt::WindowFlags flags = {});

protected:
    void setTitle() override;
    void fillBitNames() override;
    virtual void restrictCheckBoxes();
};

class DialogAccessLevelEx : public DialogMask
{
    Q_OBJECT
public:
    DialogAccessLevelEx(quint32 mask, QWidget* parent = nullptr, Qt::WindowFlags flags = {});

protected:
    void setTitle() override;
    void fillBitNames() override;
    int bitOffset() const override;
    virtual void restrictCheckBoxes();
};

class DialogEventNotifier : public DialogMask
{
    Q_OBJECT
public:
    DialogEventNotifier(quint32 mask, QWidget* parent = nullptr, Qt::WindowFlags flags = {});

protected:
    void setTitle() override;
    void fillBitNames() override;
    // The "Reserved" bit cannot be chosen.
    virtual void restrictCheckBoxes();
};

class DialogWriteMask : public DialogMask
{
    Q_OBJECT
public:
    DialogWriteMask(quint32 mask, QWidget* parent = nullptr, Qt::WindowFlags flags = {});

protected:
    void setTitle() override;
    void fillBitNames() override;
    virtual void restrictCheckBoxes();
};

// The user may only be given the bits the node's AccessLevel has;
// SemanticChange is never offered.
class DialogUserAccessLevel : public DialogAccessLevel
{
    Q_OBJECT
public:
    DialogUserAccessLevel(quint32 userAccessLevel, quint32 accessLevel, QWidget* parent = nullptr,
                          Qt::WindowFlags flags = {});

protected:
    void restrictCheckBoxes() override;

private:
    quint32 m_limit;
};

// The user write mask may only hold bits of the node's WriteMask.
class DialogUserWriteMask : public DialogWriteMask
{
    Q_OBJECT
public:
    DialogUserWriteMask(quint32 userWriteMask, quint32 writeMask, QWidget* parent = nullptr,
                        Qt::WindowFlags flags = {});

protected:
    void restrictCheckBoxes() override;

private:
    quint32 m_limit;
};
