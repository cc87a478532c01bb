#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;

// "Overwrite files manually": the generated files that a run was not allowed
// to write over their counterparts stay in the generator's scratch folder;
// the user ticks some and they replace the files of the output folder.
class DialogCopyTempFiles : public QDialog
{
    Q_OBJECT

public:
    explicit DialogCopyTempFiles(const QString& outputPath, QWidget* parent = nullptr);
    ~DialogCopyTempFiles() override;

    QList<QCheckBox*> checkBoxes() const { return m_checkBoxes; }

    // The plain files (no links) of the scratch folders of finished runs,
    // each name once: the newest run's file wins.
    static QStringList offeredFiles();

public slots:
    // Moves the ticked files over their counterparts; one that cannot be
    // moved stays where it is, and its counterpart too.
    void accept() override;
    void initLayout();

private:
    QString m_outputPath;
    QList<QCheckBox*> m_checkBoxes;
    // The scratch file of each box.
    QStringList m_sources;
};
