#pragma once

#include <cstdint>

#include "CProgramFile.h"
#include "Serialisable.h"

class USBInterface;

// One program transfer: the records of the masked loops, then the sample
// data of those that hold samples, in data packets of at most 3,962 bytes
// with a counter that runs on across loops.
class ProgramFileSerialisable : public Serialisable {
public:
    static constexpr int NUM_LOOPS = CProgramFile::NUM_LOOPS;
    static constexpr int MAX_PACKET = 3962;
    static constexpr int ALL_LOOPS = 63;

    // Sends program: the request, then one data packet through link per call.
    ProgramFileSerialisable(USBInterface* link, const CProgramFile* send, int mask);
    // Fills program from the answer. With data, the packets land in the slices
    // its loops point at, laid out beforehand by CSampleMemoryAllocator; each
    // slice holds what the allocator gave it, whatever the loop's lengths say
    // since.
    ProgramFileSerialisable(CProgramFile* fill, int mask, bool with_data);

    // Before the records are sent: the request's payload. After: sends the
    // next data packet, returning its size, or 0 when nothing is left.
    int serialise(unsigned char* dst) override;
    // Before the records are read: the answer's records. After: one data
    // packet, whose counter was given by packet_counter.
    int deserialise(const unsigned char* src, int len) override;
    int progress() const override;

    // The Seq byte of the data packet about to be read.
    void packet_counter(int seq) { m_frame_seq = seq; }

    bool records_done() const { return m_records_done; }
    bool data_done() const { return m_transferred >= m_total; }
    uint64_t transferred() const { return m_transferred; }
    uint64_t total() const { return m_total; }

private:
    // Per-loop byte counts from program's records; with check, a loop whose
    // bytes have no room to land is refused.
    int count_bytes(const CProgramFile& program, bool check);
    bool buffers_fit(const CProgramFile& program) const;
    // The loop the next packet belongs to, or NUM_LOOPS when all are done.
    int current_loop() const;
    int write_request(unsigned char* dst);
    int read_records(const unsigned char* src, int len);
    int send_packet();
    int receive_packet(const unsigned char* src, int len);

    USBInterface* m_link = nullptr;
    CProgramFile* m_fill = nullptr;
    const CProgramFile* m_send = nullptr;
    int m_mask;
    bool m_with_data = false;
    bool m_records_done = false;
    uint64_t m_count[NUM_LOOPS] = {};
    uint64_t m_done[NUM_LOOPS] = {};
    unsigned char* m_data[NUM_LOOPS] = {};
    uint64_t m_room[NUM_LOOPS] = {};
    uint64_t m_transferred = 0;
    uint64_t m_total = 0;
    int m_last_counter = -1;
    int m_frame_seq = 0;
};
