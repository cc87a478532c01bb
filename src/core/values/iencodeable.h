#pragma once

class AbstractEncoder;
class AbstractDecoder;

// Implemented by everything stored in a model file. Plain interface without a
// QObject base so that copyable value classes can implement it too.
class IEncodeable
{
public:
    virtual ~IEncodeable() = default;
    virtual void encode(AbstractEncoder* encoder) = 0;
    virtual void decode(AbstractDecoder* decoder) = 0;
};
