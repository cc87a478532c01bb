#pragma once

#include <QStringList>
#include <QWidget>

class QComboBox;

// A combo box of the template sets installed below the program's folder,
// shown by name; each entry keeps its file's path and the box shows the
// chosen set's tool tip.
class DialogWidgetTemplateSetBox : public QWidget
{
    Q_OBJECT

public:
    explicit DialogWidgetTemplateSetBox(QWidget* parent = nullptr);

    // Empty when the box is empty.
    QString templateSetPath() const;
    // The first entry of exactly this name (case-sensitive); none matching
    // leaves the choice.
    void setTemplateSet(const QString& name);

    QComboBox* comboBox() const { return m_comboBox; }

    // Every "*.vo2set" below the folder: a folder's own files first, by name
    // ignoring case, then those of its subfolders in the same order. A folder
    // reached twice (through a link) is searched once.
    static QStringList findTemplateSetFiles(const QString& folder);

signals:
    void sigTemplateSetChanged(const QString& path);

public slots:
    void sltTemplateSetChanges(int index);

private:
    QComboBox* m_comboBox;
};
