#pragma once

#include "widgets/fields/dialogwidgettype.h"

// A type chooser over a root and an optional second root, remembering its
// recent types under a group named after both roots' DisplayNames.
class DialogWidgetTypeDoubleRoot : public DialogWidgetType
{
    Q_OBJECT
public:
    DialogWidgetTypeDoubleRoot(RoDidiNode* root, RoDidiNode* secondRoot, QWidget* parent = nullptr);
    ~DialogWidgetTypeDoubleRoot() override;

    RoDidiNode* secondRootNode() const { return m_secondRoot.data(); }

public slots:
    virtual void setRootNodes(RoDidiNode* root, RoDidiNode* secondRoot);
    void setRootNode(RoDidiNode* root) override;

protected:
    void fillTypes() override;
    void saveRecentTypes() override;
    NodePickerRequest pickerRequest() override;
    bool isInTypeTree(const UaNodeId& id) const override;

    // The two-root group and keys of the current roots.
    RootKeys doubleRootKeys() const;
    // Replaces both roots and fills, storing nothing first.
    void replaceRoots(RoDidiNode* root, RoDidiNode* secondRoot);

private:
    QPointer<RoDidiNode> m_secondRoot;
};

// The two-root chooser whose picker draws abstract types in italics and asks
// before one is taken.
class DialogWidgetTypeDoubleItalic : public DialogWidgetTypeDoubleRoot
{
    Q_OBJECT
public:
    DialogWidgetTypeDoubleItalic(RoDidiNode* root, RoDidiNode* secondRoot, QWidget* parent = nullptr);

protected:
    NodePickerRequest pickerRequest() override;
};
