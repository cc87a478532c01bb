#pragma once

#include "core/values/uanodeid.h"

#include <QObject>

// Tells the user interface that a DataType got a new NodeId, so that an open
// structure-value editor can follow it.
class DataTypeIdChangedSignaler : public QObject
{
    Q_OBJECT
public:
    // Created on first use, without a parent.
    static DataTypeIdChangedSignaler* instance();
    // The next instance() creates a new object.
    static void destroyInstance();

signals:
    void dataTypeIdChanged(UaNodeId oldId, UaNodeId newId);

private:
    DataTypeIdChangedSignaler();
    ~DataTypeIdChangedSignaler() override;
};
