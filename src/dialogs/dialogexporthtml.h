#pragma once

#include <QDialog>
#include <QMap>
#include <QString>

class DialogWidgetDirectory;
class DialogWidgetFilename;
class QLineEdit;
class QTableWidget;

// The settings of the HTML documentation export of one model: root file,
// folder, subpage prefix, the prefixes of the models it links to and the
// Doxygen configuration. Each model remembers its own; the opener exports.
class DialogExportHtml : public QDialog
{
    Q_OBJECT
public:
    explicit DialogExportHtml(const QString& namespaceUri, QWidget* parent = nullptr,
                              Qt::WindowFlags flags = Qt::WindowFlags());

    // With ".dox" appended unless it ends with it.
    QString fileName() const;
    // Absolute, cleaned, "/" separators.
    QString location() const;
    QString prefix() const;
    // Namespace URI to prefix of each row of the table; empty without one.
    QMap<QString, QString> prefixes() const;
    QString doxyfile() const;

public slots:
    void accept() override;

private:
    void buildForm();

    QLineEdit* m_fileName = nullptr;
    DialogWidgetDirectory* m_location = nullptr;
    QLineEdit* m_prefix = nullptr;
    QTableWidget* m_otherPrefixes = nullptr;
    DialogWidgetFilename* m_doxyfile = nullptr;
    QString m_namespaceUri;
};
