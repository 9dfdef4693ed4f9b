// Arbitrary bytes from the bridge into the PC's receive path: the handshake
// and a whole transaction, with the bytes cut into reads as the input's first
// byte says.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "NullSerialisable.h"
#include "Responder.h"
#include "USBBridge.h"
#include "USBInterface.h"
#include "USBMessageTable.h"
#include "VirtualClock.h"

namespace {

class FuzzBridge : public USBBridge {
public:
    FuzzBridge(const uint8_t* data, size_t size, size_t chunk) : m_data(data), m_size(size), m_chunk(chunk) {}
    int open() override { return 0; }
    int close() override { return 0; }
    int usb_reset() override { return 0; }
    int purge() override { return 0; }
    int read(unsigned char* buf, int size) override
    {
        size_t count = m_size - m_pos;
        if (count > m_chunk)
            count = m_chunk;
        if (count > static_cast<size_t>(size))
            count = static_cast<size_t>(size);
        for (size_t i = 0; i < count; ++i)
            buf[i] = m_data[m_pos + i];
        m_pos += count;
        return static_cast<int>(count);
    }
    int write(const unsigned char*, int size) override { return size; }
    const char* error_text() override { return ""; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_chunk;
    size_t m_pos = 0;
};

// Touches every payload byte it is given, so a payload reaching past the
// received bytes shows up.
class TouchingResponder : public Responder {
public:
    TouchingResponder() : Responder(RESP_GET_SINGLE_PROGRAM) {}
    bool expected() override { return true; }
    int respond(const stUSBPacketHeader& header) override
    {
        const int result = init(header);
        for (int i = 0; i < len; ++i)
            sum += payload[i];
        return result;
    }
    unsigned sum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t chunk = 1 + static_cast<size_t>(data[0]) * 64;
    auto clock = std::make_shared<VirtualClock>(100);
    USBInterface link(std::make_unique<FuzzBridge>(data + 1, size - 1, chunk), clock);
    link.open();
    if (data[0] & 1) {
        link.reset_interface();
    }
    link.encode(REQ_GET_SINGLE_PROGRAM, 0, 0, 63);
    TouchingResponder responder;
    link.transact(responder);
    return 0;
}
