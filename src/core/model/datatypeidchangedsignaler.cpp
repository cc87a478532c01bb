#include "core/model/datatypeidchangedsignaler.h"

namespace {
DataTypeIdChangedSignaler* signalerInstance = nullptr;
}

DataTypeIdChangedSignaler::DataTypeIdChangedSignaler() : QObject(nullptr) {}

DataTypeIdChangedSignaler::~DataTypeIdChangedSignaler() = default;

DataTypeIdChangedSignaler* DataTypeIdChangedSignaler::instance()
{
    if (!signalerInstance)
        signalerInstance = new DataTypeIdChangedSignaler();
    return signalerInstance;
}

void DataTypeIdChangedSignaler::destroyInstance()
{
    DataTypeIdChangedSignaler* old = signalerInstance;
    signalerInstance = nullptr;
    delete old;
}
