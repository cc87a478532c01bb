#pragma once

// Common root of every encoder and decoder.
class IEncoderDecoder
{
public:
    virtual ~IEncoderDecoder() = default;
    virtual int version() = 0;
};
