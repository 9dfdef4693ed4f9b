#pragma once

#include "Serialisable.h"

// A one-byte payload: a loop mask or a flag.
class ByteSerialisable : public Serialisable {
public:
    explicit ByteSerialisable(int value) : m_value(static_cast<unsigned char>(value)) {}
    int serialise(unsigned char* dst) override;

private:
    unsigned char m_value;
};
