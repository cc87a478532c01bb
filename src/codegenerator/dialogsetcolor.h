#pragma once

#include <QColor>
#include <QDialog>

class LumoColorListEditor;
class QPushButton;

// "Set Model Color": picks one of the named colours for a model.
class DialogSetColor : public QDialog
{
    Q_OBJECT
public:
    DialogSetColor(const QColor& color, QWidget* parent = nullptr);

    // The constructor's colour until the dialog is accepted.
    QColor color() const { return m_color; }
    LumoColorListEditor* editor() const { return m_editor; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

public slots:
    void accept() override;

private:
    QColor m_color;
    LumoColorListEditor* m_editor;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
