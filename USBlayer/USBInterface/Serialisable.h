#pragma once

class NullSerialisable;

// Writes a request's payload into a frame and reads an answer's payload.
// The base writes and reads nothing.
class Serialisable {
public:
    virtual ~Serialisable();
    // Bytes written at dst, or a negative code. dst has room for
    // USBInterface::MAX_TX_PAYLOAD bytes.
    virtual int serialise(unsigned char* dst);
    // Bytes used of the len bytes at src, or a negative code.
    virtual int deserialise(const unsigned char* src, int len);
    // Percent of the transfer done.
    virtual int progress() const;

    // The payload of every request without data.
    static NullSerialisable Null;
};
