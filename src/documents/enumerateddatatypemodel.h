#pragma once

#include "core/values/ualocalizedtext.h"
#include "documents/tablecountsstamp.h"
#include "views/abstractmodelnode.h"
#include "views/abstractnodedocumentmodel.h"

#include <QHash>
#include <QIcon>

// The icons of a value or field table's up, down, copy and remove columns
// (0 to 3), shared by the tables.
QIcon rowIcon(int which);

// How the value column of an enumeration table is numbered.
enum class NumberingMode { Ascending = 0, Mask = 1, Gaps = 2 };

// One value of an enumeration (or one bit of an option set): its name, a
// symbolic name stored only where it differs from the name, a 64-bit value
// and a description. The trailing row has an empty name and holds the value
// the next row will get.
class EnumeratedDataTypeModelNode : public AbstractModelNode
{
public:
    EnumeratedDataTypeModelNode(const QString& name, qint64 value);

    QString name() const override { return m_name; }
    // A symbolic name that followed the name follows the new one.
    void setName(const QString& name);
    // The stored one, or the name when none is stored.
    QString symbolicName() const;
    // A text equal to the name clears the stored one.
    void setSymbolicName(const QString& symbolicName);
    bool hasOwnSymbolicName() const { return !m_symbolicName.isEmpty(); }
    qint64 value() const { return m_value; }
    void setValue(qint64 value);
    UaLocalizedText description() const { return m_description; }
    void setDescription(const UaLocalizedText& description);
    NumberingMode mode() const { return m_mode; }
    void setMode(NumberingMode mode) { m_mode = mode; }

    QWidget* editor(int column, QWidget* parent) override;
    void setEditorData(QWidget* editor, const QModelIndex& index) override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    AbstractModelNode* clone(const QString& name) override;
    QString uniqueName() override;
    int nameColumn() const override { return 0; }


private:
    QString m_name;
    QString m_symbolicName;
    qint64 m_value;
    UaLocalizedText m_description;
    NumberingMode m_mode = NumberingMode::Ascending;
};

// The table of an enumeration's values: one level of rows below the root,
// ending in the trailing row "< Add EnumString >". The numbering mode decides
// the value of a new row, whether values can be typed in and how they follow
// rows that move, are copied or are removed. Names, symbolic names and values
// that occur twice are shown in red; the counts behind that are kept per
// change, so that painting a cell never scans the table.
class EnumeratedDataTypeModel : public AbstractNodeDocumentModel
{
    Q_OBJECT
public:
    explicit EnumeratedDataTypeModel(QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void rowActivated(const QModelIndex& index) override;
    QList<int> iconColumns() const override { return {4, 5, 6, 7}; }

    NumberingMode mode() const { return m_mode; }
    QList<EnumeratedDataTypeModelNode*> rows() const { return rowsAs<EnumeratedDataTypeModelNode>(); }
    EnumeratedDataTypeModelNode* rowAt(int row) const { return rowAs<EnumeratedDataTypeModelNode>(row); }

    void moveRowUp(const QModelIndex& index);
    void moveRowDown(const QModelIndex& index);
    void removeValueRow(const QModelIndex& index);
    // 0 without rows, else one more than the largest value, not below 0.
    qint64 nextFreeValue() const;
    // The trailing row takes the next free value.
    void refreshTrailingValue();
    // Announces that the cells of every row may show another colour.
    void announceRowsChanged();

public slots:
    void sltAscending();
    void sltMask();
    void sltGaps();

protected:
    // Qt's red where two or more rows share the cell's text or value.
    QVariant duplicateForeground(const EnumeratedDataTypeModelNode* row, int column) const;

private:
    void renumber(NumberingMode mode);
    void refreshCounts() const;

    NumberingMode m_mode = NumberingMode::Ascending;

    mutable TableCountsStamp m_counts;
    mutable QHash<QString, int> m_nameCounts;
    mutable QHash<QString, int> m_symbolicNameCounts;
    mutable QHash<qint64, int> m_valueCounts;
};

// The table of an option set's bits: the enumeration table with the headers
// "OptionName" and "Bit", showing in red every row whose bit does not fit
// into the base data type's width (-1: any width).
class OptionSetModel : public EnumeratedDataTypeModel
{
    Q_OBJECT
public:
    explicit OptionSetModel(int bitCount, QObject* parent = nullptr);

    int bitCount() const { return m_bitCount; }
    void setBitCount(int bitCount);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    int m_bitCount;
};
