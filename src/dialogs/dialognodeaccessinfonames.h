#pragma once

#include "widgets/fields/dialogbase.h"

class QLabel;
class QTableWidget;
class QTableWidgetItem;
class UserManagerment;

// Renames, removes and adds the names behind the numbers of access
// information: users and groups, or roles alone in roles mode. Nothing
// reaches the registries before OK, and two rows of one table may not hold
// the same name.
class DialogNodeAccessInfoNames : public DialogBase
{
    Q_OBJECT
public:
    explicit DialogNodeAccessInfoNames(QWidget* parent = nullptr);
    ~DialogNodeAccessInfoNames() override;

public slots:
    void accept() override;
    void sltItemChanged(QTableWidgetItem* item);

protected:
    void createContents(QVBoxLayout* layout) override;
    void geometrySettings(QString& group, QString& key) override;

private:
    QTableWidget* createTable(const QString& header, const QStringList& names);
    // Colours the rows that repeat a name of their table; the first such
    // cell, null when there is none.
    QTableWidgetItem* markDuplicates(QTableWidget* table);
    static void apply(QTableWidget* table, UserManagerment* registry);

    QTableWidget* m_users = nullptr;
    QTableWidget* m_groups = nullptr;
};
