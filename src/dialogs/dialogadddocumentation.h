#pragma once

#include <QDialog>
#include <QMap>
#include <QStyledItemDelegate>

class DialogWidgetDirectory;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// Asks for a documentation file (*.dox) and for the namespace index that
// each prefix of its node references stands for. It reads nothing of the
// file: its caller imports it.
class DialogAddDocumentation : public QDialog
{
    Q_OBJECT

public:
    explicit DialogAddDocumentation(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~DialogAddDocumentation() override;

    // Location and file name, absolute and cleaned.
    QString filePath() const;
    // The rows with a prefix and an unsigned decimal index; a later row of
    // the same prefix wins.
    QMap<QString, quint16> namespacePrefixes() const;

public slots:
    void sltDialogButtonClicked();
    // Keeps the folder for the next run.
    void accept() override;
    // Ok only for a file that exists; a missing one is drawn red.
    void checkFilename();
    // A full table gets one more, empty row.
    void sltItemChanged(QTableWidgetItem* item);

private:
    QLineEdit* m_fileName;
    DialogWidgetDirectory* m_location;
    QTableWidget* m_mappings;
    QPushButton* m_ok;
};

// The mapping table's editor: a namespace chooser in the index column.
class DialogAddDocumentationDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
