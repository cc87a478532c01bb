#pragma once

// Common root of every encoder and decoder.
class IEncoderDecoder
{
public:
    virtual int version() const = 0;
    virtual ~IEncoderDecoder() = default;
};
