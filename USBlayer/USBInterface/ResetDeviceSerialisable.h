#pragma once

#include "Serialisable.h"

// Reads the unit's identification text from the reset answer.
class ResetDeviceSerialisable : public Serialisable {
public:
    static constexpr int TEXT_SIZE = 100;

    // text has room for TEXT_SIZE bytes; null reads nothing.
    explicit ResetDeviceSerialisable(char* text) : m_text(text) {}
    // Keeps as much of the text as fits with its terminator; returns len.
    int deserialise(const unsigned char* src, int len) override;

private:
    char* m_text;
};
