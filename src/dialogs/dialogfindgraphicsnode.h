#pragma once

#include <QDialog>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The modeless "Find" window of the graphical view: each press of "&Find"
// hands the text (a NodeId or a browse name) to whoever searches, and the
// window stays open, saying so when the search found nothing. It keeps its
// place on the screen between sessions.
class DialogFindGraphicsNode : public QDialog
{
    Q_OBJECT

public:
    explicit DialogFindGraphicsNode(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~DialogFindGraphicsNode() override;

    QLineEdit* lineEdit() const { return m_text; }
    // The line under the text that says why nothing is shown; hidden until
    // a search finds nothing, and again once the text changes or the next
    // search goes out.
    QLabel* messageLabel() const { return m_message; }
    void showNoMatch(const QString& text);

signals:
    void sigResult(const QString& text);

public slots:
    // Sends the text as typed; the window stays.
    void accept() override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    // Only a close through the title bar stores the position.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* m_find;
    QPushButton* m_cancel;
    QLabel* m_label;
    QGridLayout* m_layout;
    QLineEdit* m_text;
    QLabel* m_message;
};
