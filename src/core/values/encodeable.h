#pragma once

#include "core/values/iencodeable.h"

#include <QObject>

// Base of the encodeable QObjects (nodes, values, generic structure values).
// The default encode/decode store the Qt properties declared by the subclass,
// each as a Variant field, in property-index order; "objectName" is never
// stored.
class Encodeable : public QObject, public IEncodeable
{
    Q_OBJECT
public:
    explicit Encodeable(QObject* parent = nullptr);
    ~Encodeable() override;

    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;
};
