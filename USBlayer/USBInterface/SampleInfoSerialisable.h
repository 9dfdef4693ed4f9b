/*
 * Wraps one loop record as a request payload. The record is written only when it is listable.
 */
#pragma once

#include "Serialisable.h"

class CSampleInfo;

// Writes one loop record.
class SampleInfoSerialisable : public Serialisable {
public:
    explicit SampleInfoSerialisable(const CSampleInfo* info) : m_info(info) {}
    int serialise(unsigned char* dst) override;

private:
    const CSampleInfo* m_info;
};
