// Arbitrary unit answers into the PC's message layer: the input's first byte
// picks the operation, the rest is a run of frames (id, Prog, Seq, a 16-bit
// length and that many payload bytes), each handed to the operation's
// responder in its own exactly-sized buffer, as the link would.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "CProgramFile.h"
#include "CSampleMemoryAllocator.h"
#include "CustomGroupSerialisable.h"
#include "GetCustomLoopGroupResponder.h"
#include "GetProgramInfoResponder.h"
#include "GetProgramListResponder.h"
#include "GetProgramProtectResponder.h"
#include "GetProgramResponder.h"
#include "GetSampleRateResponder.h"
#include "ProgramFileSerialisable.h"
#include "ProgramListSerialisable.h"
#include "ProgramProtectSerialisable.h"
#include "ResetDeviceResponder.h"
#include "ResetDeviceSerialisable.h"
#include "SampleRateSerialisable.h"
#include "SendProgramResponder.h"
#include "USBBridge.h"
#include "USBInterface.h"
#include "VirtualClock.h"
#include "stUSBPacketHeader.h"

namespace {

// A bridge whose open, close, reset and purge all return 0, whose reads return nothing and whose
// writes report every byte as sent; only case 3 builds a link on it.
class NoBridge : public USBBridge {
public:
    int open() override { return 0; }
    int close() override { return 0; }
    int usb_reset() override { return 0; }
    int purge() override { return 0; }
    int read(unsigned char*, int) override { return 0; }
    int write(const unsigned char*, int size) override { return size; }
    const char* error_text() override { return ""; }
};

// Each loop's samples in a buffer exactly the size of the slice its length
// gives, so a byte written past it is caught. The buffers are made once.
struct Program {
    Program() : program(4)
    {
        // Static, so the buffers are sized on the first construction; later resizes to the same
        // size keep them, and each construction only reattaches the pointers.
        static std::vector<short> slices[6];
        for (int n = 0; n < 6; ++n) {
            CSampleFile& loop = program.GetSampleFile(n);
            loop.m_cInfo.m_wNumBeatQuarters = 1;
            // SliceFrames(1) times two shorts, matching the one beat quarter set just above.
            slices[n].resize(CSampleMemoryAllocator::SliceFrames(1) * 2);
            loop.m_pSampleData = slices[n].data();
            loop.m_cInfo.m_dwSampleLength = 100;
            // Loops 1, 3 and 5 are marked empty and 0, 2 and 4 are not, so the responders meet
            // both kinds.
            loop.m_cInfo.m_ucEmpty = n % 2;
        }
    }
    CProgramFile program;
};

// Cuts the input into frames and hands each one to the responder, stopping at the first negative
// result. A tail of fewer than 5 bytes is dropped. Returns 0 only if the responder reports the
// transaction complete.
int Feed(Responder& responder, const uint8_t* data, size_t size)
{
    size_t at = 0;
    while (size - at >= 5) {
        // The big-endian 16-bit length is clamped to the bytes that remain: with 10 bytes left and
        // a stated length of 300, len becomes 5.
        const size_t len = std::min<size_t>(size_t(data[at + 3]) << 8 | data[at + 4], size - at - 5);
        // Each frame gets its own heap buffer of exactly 5 + len bytes, so any read past the
        // payload leaves the allocation.
        std::unique_ptr<unsigned char[]> frame(new unsigned char[5 + len]);
        std::memcpy(frame.get(), data + at, 5 + len);
        // Rewrites the length field so that the header agrees with the clamped payload size.
        frame[3] = static_cast<unsigned char>(len >> 8);
        frame[4] = static_cast<unsigned char>(len);
        at += 5 + len;
        const int r = responder.respond(*reinterpret_cast<const stUSBPacketHeader*>(frame.get()));
        if (r < 0) {
            return r;
        }
    }
    return responder.complete() ? 0 : -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The second input byte's low 7 bits become the mask passed to the program serialisables; the
    // frames start at the third byte.
    const int mask = data[1] & 0x7F;
    data += 2;
    size -= 2;
    // data[-2] is the original first byte; taken modulo 8 it picks one of the cases, and 7 falls
    // to the default.
    switch (data[-2] % 8) {
        case 0: {
            // Static, because 99 program records are large and this array is only written into.
            static CProgramFile list[99];
            ProgramListSerialisable answer(list);
            GetProgramListResponder responder(&answer);
            Feed(responder, data, size);
            break;
        }
        case 1: {
            Program p;
            ProgramFileSerialisable answer(&p.program, mask, true);
            GetProgramResponder responder(&answer);
            Feed(responder, data, size);
            break;
        }
        case 2: {
            CProgramFile out;
            ProgramFileSerialisable answer(&out, mask, false);
            GetProgramInfoResponder responder(&answer);
            Feed(responder, data, size);
            break;
        }
        case 3: {
            Program p;
            USBInterface link(std::make_unique<NoBridge>(), std::make_shared<VirtualClock>());
            ProgramFileSerialisable transfer(&link, &p.program, mask);
            // The send request goes out through NoBridge, whose write accepts every byte, before
            // the unit's answers are fed to the responder.
            link.encode(0x30, 4, 0, transfer, false);
            SendProgramResponder responder(&transfer);
            Feed(responder, data, size);
            break;
        }
        case 4: {
            bool flags[99];
            ProgramProtectSerialisable answer(&flags);
            GetProgramProtectResponder responder(&answer);
            Feed(responder, data, size);
            break;
        }
        case 5: {
            stCustomGroup group{};
            CustomGroupSerialisable answer(&group, nullptr);
            GetCustomLoopGroupResponder responder(&answer);
            Feed(responder, data, size);
            break;
        }
        case 6: {
            float rate = 0;
            SampleRateSerialisable answer(&rate);
            GetSampleRateResponder responder(&answer);
            Feed(responder, data, size);
            break;
        }
        default: {
            char text[100];
            int major = 0, minor = 0;
            ResetDeviceSerialisable answer(text);
            ResetDeviceResponder responder(&major, &minor, &answer);
            Feed(responder, data, size);
            break;
        }
    }
    return 0;
}
