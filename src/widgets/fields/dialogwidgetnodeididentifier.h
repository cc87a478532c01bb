#pragma once

#include "widgets/fields/abstractwidgetnodeidentifier.h"
#include "widgets/fields/nodeidtext.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The identifier of a NodeId: its type, its text (red while it does not
// read), a GUID generator and hexadecimal or Base64 text for opaque ones.
// Nothing is refused; nodeId() builds what the text gives.
class DialogWidgetNodeIdIdentifier : public AbstractWidgetNodeIdentifier
{
    Q_OBJECT
public:
    explicit DialogWidgetNodeIdIdentifier(QWidget* parent = nullptr);

    int identifierType() const override;
    UaNodeId nodeId() const override;
    UaNodeId nodeId(quint16 namespaceIndex) const override;
    void setNodeId(const UaNodeId& id) override;
    void setNamespaceIndex(quint16 namespaceIndex) override;
    void setNumeric(quint32 id) override;
    void setString(const QString& id) override;
    void setOpaque(const QByteArray& id) override;
    void setGuid(const QUuid& id) override;
    void setIdentifierTypeEnabled(bool enabled) override;
    void clear() override;
    bool isEmpty() const override;
    bool isValid() const override;

public slots:
    virtual void sltIdenfifierChanged();
    void sltIdentifierTypeChanged();
    void sltGenerateGuid();
    void sltToBase64();
    void sltToPlain();

private:
    void selectType(int type);
    NodeIdText::OpaqueForm opaqueForm() const;

    QComboBox* m_type;
    QLineEdit* m_identifier;
    QPushButton* m_generate;
    QRadioButton* m_hex;
    QRadioButton* m_base64;
    quint16 m_namespaceIndex = 0;
};
