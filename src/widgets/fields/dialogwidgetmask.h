#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// A one-line field for a bit-mask attribute with a "..." button that opens
// the attribute's mask dialog. Typed text is read as an unsigned number of the
// attribute's width; text that does not fit is drawn red and the mask stays.
class DialogWidgetMask : public QWidget
{
    Q_OBJECT

public:
    ~DialogWidgetMask() override;

    quint32 mask() const { return m_mask; }
    virtual void setMask(quint32 mask);

    QString identifier() const { return m_identifier; }
    QLineEdit* lineEdit() const { return m_edit; }

signals:
    // The mask's 32-bit pattern.
    void sigMaskChanged(int mask);

public slots:
    virtual void sltButtonClicked() = 0;
    void sltSetMask(quint32 mask);
    void sltMaskTextChanged(const QString& text);

protected:
    // `maximum` is the largest mask the attribute's type holds.
    DialogWidgetMask(quint32 mask, quint32 maximum, QWidget* parent);

    virtual QString maskText() const;
    virtual void setIdentifier();

    // The text as a mask of this field's width.
    bool readsAsMask(const QString& text, quint32& value) const;
    // Text set by the program is always a valid form of the mask.
    void showText(const QString& text);

    quint32 m_mask;
    QString m_identifier;
    QLineEdit* m_edit;
    QPushButton* m_button;

private:
    quint32 m_maximum;
};

class DialogWidgetAccessLevel : public DialogWidgetMask
{
    Q_OBJECT
public:
    explicit DialogWidgetAccessLevel(quint32 mask, QWidget* parent = nullptr);

signals:
    void sigAccessLevelMask(quint32 mask);

public slots:
    void sltButtonClicked() override;
    void sltAccessLevelMaskChanged(const QString& text);

protected:
    QString maskText() const override;
};

class DialogWidgetAccessLevelEx : public DialogWidgetMask
{
    Q_OBJECT
public:
    explicit DialogWidgetAccessLevelEx(quint32 mask, QWidget* parent = nullptr);

public slots:
    void sltButtonClicked() override;
    void sltAccessLevelExMaskChanged(const QString& text);

protected:
    QString maskText() const override;
};

class DialogWidgetEventNotifier : public DialogWidgetMask
{
    Q_OBJECT
public:
    explicit DialogWidgetEventNotifier(quint32 mask, QWidget* parent = nullptr);

public slots:
    void sltButtonClicked() override;

protected:
    QString maskText() const override;
};

// Also reports every change of its text, set or typed, with its own signal.
class DialogWidgetWriteMask : public DialogWidgetMask
{
    Q_OBJECT
public:
    explicit DialogWidgetWriteMask(quint32 mask, QWidget* parent = nullptr);

signals:
    void sigMaskChanged(quint32 mask);

public slots:
    void sltButtonClicked() override;
    void sltMaskTextChanged(const QString& text);
};

// Follows the node's AccessLevel (its limit) until the user chose a value in
// the dialog.
class DialogWidgetUserAccessLevel : public DialogWidgetAccessLevel
{
    Q_OBJECT
public:
    DialogWidgetUserAccessLevel(quint32 userAccessLevel, quint32 accessLevel, QWidget* parent = nullptr);

    void setMask(quint32 mask) override;

public slots:
    void sltButtonClicked() override;
    void sltReceivedAccessLevel(quint32 accessLevel);
    void sltUserAccessLevelChanged(quint32 userAccessLevel);

private:
    quint32 m_userLevel;
    quint32 m_limit;
    bool m_setByUser = false;
};

// Follows the node's WriteMask (its limit) until the user chose a value in
// the dialog.
class DialogWidgetUserWriteMask : public DialogWidgetWriteMask
{
    Q_OBJECT
public:
    DialogWidgetUserWriteMask(quint32 userWriteMask, quint32 writeMask, QWidget* parent = nullptr);

public slots:
    void sltButtonClicked() override;
    void sltSetWriteMask(quint32 writeMask);
    virtual void sltSetMask(quint32 mask);

protected:
    void setIdentifier() override;

private:
    quint32 m_userMask;
    quint32 m_limit;
    bool m_followsLimit = true;
};
