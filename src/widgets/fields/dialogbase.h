#pragma once

#include <QDialog>

class QVBoxLayout;

// The frame of the simple modal dialogs: the subclass fills the contents, the
// base adds the Ok/Cancel row below them and restores the window geometry
// stored under the subclass's group and key.
class DialogBase : public QDialog
{
    Q_OBJECT
public:
    explicit DialogBase(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // Stores the current geometry; a subclass that wants it kept calls this
    // from its destructor.
    void saveWindowGeometry();
    void restoreWindowGeometry();

protected:
    // The last step of the subclass's constructor: it calls the two virtual
    // operations below, which need the subclass's members.
    void setupDialog();

    virtual void createContents(QVBoxLayout* layout) = 0;
    virtual void geometrySettings(QString& group, QString& key) = 0;
};
