/*
 * Moves a program and its sample data in either direction, and m_records_done switches both
 * serialise and deserialise from records to data. When built with a link and a program to send,
 * serialise first writes the loop mask and the masked records, and then each later call sends one
 * data packet through the link. When built with a program to fill, deserialise first reads the
 * records into a copy and checks that any data would fit the slices laid out for the loops, then
 * writes each data packet into those slices. Both directions walk the masked, non-empty loops in
 * order, tracking the bytes done per loop and a wrapping packet counter.
 */
#include "ProgramFileSerialisable.h"

#include <algorithm>

#include "CProgramFile.h"
#include "SampleBlockRegistry.h"
#include "SampleDataSerialisable.h"
#include "USBDebug.h"
#include "USBErrors.h"
#include "USBInterface.h"
#include "USBMessageTable.h"

ProgramFileSerialisable::ProgramFileSerialisable(USBInterface* link, const CProgramFile* send, int mask)
    : m_link(link), m_send(send), m_mask(mask)
{}

ProgramFileSerialisable::ProgramFileSerialisable(CProgramFile* fill, int mask, bool with_data)
    : m_fill(fill), m_mask(mask), m_with_data(with_data)
{}

// Sets up the data walk. A masked, non-empty loop with a sample length moves length * 4 bytes
// (1000 gives 4000), and its room is its slice's 16-bit values * 2 bytes. With check set, a loop
// that has no data or needs more bytes than its room stops the count with an error.
int ProgramFileSerialisable::count_bytes(const CProgramFile& program, bool check)
{
    m_transferred = 0;
    m_total = 0;
    for (int n = 0; n < NUM_LOOPS; ++n) {
        const CSampleFile& loop = program.GetSampleFile(n);
        m_count[n] = 0;
        m_done[n] = 0;
        m_data[n] = reinterpret_cast<unsigned char*>(loop.m_pSampleData);
        // The room the allocator gave this loop when it laid the block out,
        // not what the loop's lengths say now.
        m_room[n] = SampleBlockRegistry::Instance().ValuesToSliceEnd(loop.m_pSampleData) * 2;
        if ((m_mask & (1 << n)) && loop.m_cInfo.m_ucEmpty == 0 && loop.m_cInfo.m_dwSampleLength > 0) {
            m_count[n] = uint64_t(loop.m_cInfo.m_dwSampleLength) * 4;
            if (check && (m_data[n] == nullptr || m_count[n] > m_room[n])) {
                return USB_ERROR(SAMPLE_DATA_OVERFLOW);
            }
            m_total += m_count[n];
        }
    }
    // So that the first packet carries counter 0.
    m_last_counter = -1;
    return 0;
}

bool ProgramFileSerialisable::buffers_fit(const CProgramFile& program) const
{
    // The records may give a loop (empty ones included) a longer buffer than
    // the slice laid out for it; later imports fill a loop up to its buffer
    // length, so such an answer would let them write into the next slice.
    for (int n = 0; n < NUM_LOOPS; ++n) {
        const CSampleFile& loop = program.GetSampleFile(n);
        // Loops without a data pointer are not checked.
        if (loop.m_pSampleData == nullptr) {
            continue;
        }
        // Both the record's buffer length and the buffer derived from the loop's longest length
        // must fit, each one times 4 bytes.
        const uint64_t longest = CProgramFile::BufferLengthFor(uint32_t(program.LongestLoopLength(n)));
        if (uint64_t(loop.m_cInfo.m_dwBufferLength) * 4 > m_room[n] || longest * 4 > m_room[n]) {
            return false;
        }
    }
    return true;
}

// Returns the first loop with bytes still to move. Loops with nothing to move are passed over, and
// NUM_LOOPS means every loop is done.
int ProgramFileSerialisable::current_loop() const
{
    int n = 0;
    while (n < NUM_LOOPS && m_done[n] >= m_count[n]) {
        ++n;
    }
    return n;
}

int ProgramFileSerialisable::serialise(unsigned char* dst)
{
    return m_records_done ? send_packet() : write_request(dst);
}

int ProgramFileSerialisable::deserialise(const unsigned char* src, int len)
{
    return m_records_done ? receive_packet(src, len) : read_records(src, len);
}

int ProgramFileSerialisable::write_request(unsigned char* dst)
{
    // A loop said to hold samples must have them to send.
    for (int n = 0; n < NUM_LOOPS; ++n) {
        const CSampleFile& loop = m_send->GetSampleFile(n);
        if ((m_mask & (1 << n)) && loop.m_cInfo.m_ucEmpty == 0 && loop.m_cInfo.m_dwSampleLength > 0 &&
            loop.m_pSampleData == nullptr) {
            return USB_ERROR(SAMPLE_DATA_OVERFLOW);
        }
        // One bad record would leave the unit's program list unreadable.
        if ((m_mask & (1 << n)) && !loop.m_cInfo.IsListable()) {
            return USB_ERROR(BAD_RECORD);
        }
    }
    // Nothing is written unless every check above passes. The mask goes out as its low byte,
    // followed by either the whole program or the masked loops' records in loop order.
    unsigned char* p = dst;
    *p++ = static_cast<unsigned char>(m_mask & 0xFF);
    if (m_mask == ALL_LOOPS) {
        m_send->Serialise(p);
    } else {
        for (int n = 0; n < NUM_LOOPS; ++n) {
            if (m_mask & (1 << n)) {
                m_send->SerialiseSample(n, p);
            }
        }
    }
    // Counted without the room check; from here on, serialise sends data packets.
    count_bytes(*m_send, false);
    m_records_done = true;
    return static_cast<int>(p - dst);
}

int ProgramFileSerialisable::read_records(const unsigned char* src, int len)
{
    // Read into a copy first, so a refused answer leaves the program as it was.
    CProgramFile read(*m_fill);
    const unsigned char* p = src;
    const unsigned char* end = src + len;
    // p advances past what each read consumes, which gives the byte count returned below.
    if (m_mask == ALL_LOOPS) {
        if (!read.Deserialise(p, end)) {
            return USB_ERROR(PROGRAM_DESERIALISE_FAILED);
        }
    } else {
        for (int n = 0; n < NUM_LOOPS; ++n) {
            if ((m_mask & (1 << n)) && !read.DeserialiseSample(n, p, end)) {
                return USB_ERROR(PROGRAM_DESERIALISE_FAILED);
            }
        }
    }
    // Only a read that carries data checks the records against the layout; without data, the
    // records are taken as read.
    if (m_with_data) {
        const int r = count_bytes(read, true);
        if (r < 0) {
            return r;
        }
        if (!buffers_fit(read)) {
            return USB_ERROR(SAMPLE_DATA_OVERFLOW);
        }
    }
    *m_fill = read;
    m_records_done = true;
    return static_cast<int>(p - src);
}

int ProgramFileSerialisable::send_packet()
{
    const int n = current_loop();
    if (n == NUM_LOOPS) {
        return 0;
    }
    // Takes up to MAX_PACKET bytes of the current loop, so a packet never spans two loops.
    const int size = static_cast<int>(std::min<uint64_t>(MAX_PACKET, m_count[n] - m_done[n]));
    // Wraps after 255: a last counter of 255 gives 0.
    const int counter = (m_last_counter + 1) & 0xFF;
    USBDebug_trace(DEBUG_PROGRESS, "DATA_PACKET: loop=%d cum=%llu total=%llu\n", n,
                   static_cast<unsigned long long>(m_transferred), static_cast<unsigned long long>(m_total));
    SampleDataSerialisable packet(m_data[n] + m_done[n], size);
    const int r = m_link->encode(DATA_PACKET, m_send->m_nProgramNumber, counter, packet, true);
    // When encode fails nothing advances, so the next call resends the same bytes with the same
    // counter.
    if (r < 0) {
        return r;
    }
    m_last_counter = counter;
    m_done[n] += static_cast<uint64_t>(size);
    m_transferred += static_cast<uint64_t>(size);
    return size;
}

int ProgramFileSerialisable::receive_packet(const unsigned char* src, int len)
{
    // Each frame's sequence must be one past the last, modulo 256; a fresh count expects 0.
    if (m_frame_seq != ((m_last_counter + 1) & 0xFF)) {
        return USB_ERROR(BAD_DATA_SEQUENCE);
    }
    // Taken even when no loop is waiting, so the counter still moves on.
    m_last_counter = m_frame_seq;
    const int n = current_loop();
    if (n == NUM_LOOPS) {
        return 0;  // nothing is waiting for these bytes
    }
    // Bytes beyond what the loop still needs are dropped.
    const int size = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(len), m_count[n] - m_done[n]));
    USBDebug_trace(DEBUG_PROGRESS, "RESP_DATA_PACKET: loop=%d cum=%llu total=%llu\n", n,
                   static_cast<unsigned long long>(m_transferred), static_cast<unsigned long long>(m_total));
    // With 100 bytes left for the loop and a 300-byte frame, 100 are written and returned, and the
    // other 200 do not spill into the next loop.
    SampleDataSerialisable place(m_data[n] + m_done[n], size);
    const int r = place.deserialise(src, size);
    if (r < 0) {
        return r;
    }
    m_done[n] += static_cast<uint64_t>(r);
    m_transferred += static_cast<uint64_t>(r);
    return r;
}

// Nothing to move counts as done; otherwise this gives the whole percent of bytes moved, so 3000
// of 8000 gives 37.
int ProgramFileSerialisable::progress() const
{
    if (m_total == 0) {
        return 100;
    }
    return static_cast<int>(m_transferred * 100 / m_total);
}
