#pragma once

#include "core/model/namespacemetadata.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QDateTimeEdit;
class QLineEdit;

// The form in which a namespace's published metadata is edited before the
// model is published. It only hands the record back: the opener writes it.
class DialogPublishModel : public QDialog
{
    Q_OBJECT
public:
    explicit DialogPublishModel(const NamespaceMetadata& metadata, QWidget* parent = nullptr,
                                Qt::WindowFlags flags = Qt::WindowFlags());

    // A new record built from the form; "Use Current Time" takes the time at
    // this call.
    NamespaceMetadata namespaceMetadata() const;

public slots:
    void sltUseCurrentChecked(bool checked);

private:
    void buildForm();
    void fill(const NamespaceMetadata& metadata);

    QLineEdit* m_browseName = nullptr;
    QDateTimeEdit* m_publicationDate = nullptr;
    QCheckBox* m_useCurrentTime = nullptr;
    QLineEdit* m_version = nullptr;
    // Numeric, String, Guid, Opaque; each carries its IdType as "IdType".
    QList<QCheckBox*> m_idTypes;
    QLineEdit* m_numericRange = nullptr;
    QLineEdit* m_stringPattern = nullptr;
};
