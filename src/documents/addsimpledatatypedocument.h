#pragma once

#include "documents/abstractdatatypedocument.h"

// Adds a DataType without definition, encodings or children below a
// supertype such as String or Double: its attributes and its HasSubtype
// link are all there is.
class AddSimpleDataTypeDocument : public AbstractDataTypeDocument
{
    Q_OBJECT
public:
    explicit AddSimpleDataTypeDocument(RoDidiNode* supertype, QWidget* parentWidget = nullptr);

public slots:
    // The new DataType; null when its NodeId is taken.
    RoDidiNode* create();

protected slots:
    void accept() override;
    // As OK, but the window is asked for an Add document below the new
    // DataType instead of closing this one.
    void sltAddSubtype() override;

protected:
    bool validate() override;

private:
    // Validated, created and announced; null when refused.
    RoDidiNode* createAndAnnounce();
};
