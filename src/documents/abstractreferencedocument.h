#pragma once

#include "documents/abstractnodedocument.h"

// The base of the ReferenceType documents: IsAbstract, Symmetric and
// InverseName, no children and no additional references. A symmetric type
// has no InverseName, a concrete non-symmetric one must have one.
class AbstractReferenceDocument : public AbstractNodeDocument
{
    Q_OBJECT
public:
    explicit AbstractReferenceDocument(QWidget* parent = nullptr);

    // The document's own flag: the two tables are not used.
    bool isModified() const override;

protected slots:
    void sltModified() override;

protected:
    void setupForm();
    // The symmetry rule as validation step: the "Save Changes" question and
    // "Add Subtype" apply no more than OK allows. A refusal puts the focus
    // on InverseName and shows no message.
    bool checkSymmetry();
};
