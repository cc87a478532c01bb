#pragma once

#include "core/model/encodingnodes.h"
#include "widgets/fields/dialogbase.h"

class QCheckBox;

// Whether one namespace keeps type-dictionary nodes and "Default JSON"
// encodings. OK writes the namespace's two flags; the opener then adds or
// removes the nodes with the options.
class DialogUpdateEncodingNodes : public DialogBase
{
public:
    explicit DialogUpdateEncodingNodes(quint16 namespaceIndex, QWidget* parent = nullptr,
                                       Qt::WindowFlags flags = Qt::WindowFlags());
    ~DialogUpdateEncodingNodes() override;

    void accept() override;
    EncodingNodeOptions encodingNodeOptions() const;
    // Whether a box differs from the flag it showed when the dialog opened.
    bool isChanged() const;

protected:
    void createContents(QVBoxLayout* layout) override;
    void geometrySettings(QString& group, QString& key) override;

private:
    QCheckBox* m_dictionary = nullptr;
    QCheckBox* m_json = nullptr;
    quint16 m_namespaceIndex;
    bool m_hadDictionary = false;
    bool m_hadJson = false;
};
