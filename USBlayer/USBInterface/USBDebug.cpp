/*
 * Writes the link's trace to standard error. The chosen flag bits decide which dumps happen and
 * how long, whether frame headers are decoded, and whether control bytes are named. USBDebug_init
 * reads both settings from the environment. USBDebug_set_stream can move standard error to a file,
 * and USBDebug_dump and USBDebug_trace gate each write on the flags.
 */
#include "USBDebug.h"

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "USBInterface.h"
#include "USBMessageTable.h"

namespace {

// The set of active USBDebugFlag bits, shared by every function here. It starts at 0, which means
// no trace.
int _debug_flags = 0;
// Keeps a stream failure from being reported more than once.
bool _stream_failure_told = false;

// Bytes per dump line: the hex columns, the text column and the DEBUG_FIRST_LINE cap all follow
// it.
constexpr int kLineBytes = 20;
constexpr int kShortDumpBytes = 100;
// When any of the four dump bits is set, dumps are chosen by their own bits alone. When none is
// set, DEBUG_HEADERS by itself still decodes raw traffic (see dump_wanted).
constexpr int kRawTypes = DEBUG_RAW_SENT | DEBUG_RAW_RECEIVED;
constexpr int kDumpTypes = kRawTypes | DEBUG_FRAME_SENT | DEBUG_FRAME_RECEIVED;

FILE* stream()
{
    return stderr;
}

// The arrow marks the direction and the level: a single dash means raw bytes, and a double line
// means a whole frame.
const char* prefix_of(int type)
{
    switch (type) {
        case DEBUG_RAW_SENT:
            return "<-";
        case DEBUG_RAW_RECEIVED:
            return "->";
        case DEBUG_FRAME_SENT:
            return "<=";
        case DEBUG_FRAME_RECEIVED:
            return "=>";
        default:
            return "??";
    }
}

const char* control_name(unsigned char byte)
{
    static const char* const names[] = {"ec", "sx", "ex", "ak", "nk", "rt"};
    // Relies on the six control bytes running one after another from ESC to RESET, in the order of
    // names.
    if (byte >= USBInterface::ESC && byte <= USBInterface::RESET) {
        return names[byte - USBInterface::ESC];
    }
    return nullptr;
}

// Header bytes after the sequence number, with ESC joined to its follower.
int unstuff_header(const unsigned char* data, int len, unsigned char (&header)[5])
{
    int count = 0;
    // Starts at index 2, past the start byte and the sequence number. It stops at 5 header bytes,
    // or when an ESC is the last byte and has no follower.
    for (int i = 2; i < len && count < 5; ++i) {
        unsigned char byte = data[i];
        if (byte == USBInterface::ESC) {
            if (i + 1 >= len) {
                break;
            }
            // An escaped byte comes back with its top bit set, for example ESC followed by 0x02
            // gives 0x82.
            byte = static_cast<unsigned char>(data[++i] | 0x80);
        }
        header[count++] = byte;
    }
    return count;
}

void decode_data_header(FILE* out, const unsigned char* data, int len)
{
    std::fputs("{STX", out);
    if (len >= 2) {
        std::fprintf(out, "/%d", data[1]);
    }
    unsigned char header[5];
    int count = unstuff_header(data, len, header);
    if (count >= 1) {
        const char* name = USBMessage_name(header[0]);
        std::fprintf(out, " ID=%s", name != nullptr ? name : "???");
    }
    if (count >= 2) {
        // For loader frames, Prog holds a stage, which is shown by its name.
        if (header[0] == REQ_LOADER || header[0] == RESP_LOADER) {
            const char* stage = USBLoader_stage_name(header[1]);
            std::fprintf(out, " Prog=%s", stage != nullptr ? stage : "???");
        } else {
            std::fprintf(out, " Prog=%d", header[1]);
        }
    }
    if (count >= 3) {
        std::fprintf(out, " Seq=%d", header[2]);
    }
    // With only the high length byte present, that byte is shown unresolved. Any count other than
    // 5 is marked as a short header.
    if (count == 4) {
        std::fprintf(out, " Len=0x%02X??", header[3]);
    }
    if (count == 5) {
        std::fprintf(out, " Len=%d}", header[3] * 256 + header[4]);
    } else {
        std::fputs(" *SHORT HEADER*}", out);
    }
}

int decode_control(FILE* out, const char* word, const unsigned char* data, int len)
{
    std::fprintf(out, "{%s", word);
    if (len >= 2) {
        std::fprintf(out, "/%d", data[1]);
    }
    if (len < 3) {
        std::fprintf(out, " *SHORT %s*", word);
    }
    std::fputs("}", out);
    // A complete ACK or NAK is three bytes: the start byte, the sequence number and one more. A
    // shorter one consumes nothing.
    return len >= 3 ? 3 : 0;
}

// Writes the decoded header at data; returns the bytes a complete ACK, NAK or
// RESET consumed, else 0.
int debug_start(FILE* out, const unsigned char* data, int len)
{
    switch (data[0]) {
        case USBInterface::STX:
            // A data frame's length is not consumed here, so no second decode ever follows a data
            // frame.
            decode_data_header(out, data, len);
            return 0;
        case USBInterface::ACK:
            return decode_control(out, "ACK", data, len);
        case USBInterface::NAK:
            return decode_control(out, "NAK", data, len);
        case USBInterface::RESET:
            // RESET is complete with two bytes.
            std::fputs(len < 2 ? "{RESET *SHORT RESET*}" : "{RESET}", out);
            return len >= 2 ? 2 : 0;
        default:
            return 0;
    }
}

void text_column(FILE* out, const unsigned char* line, int count)
{
    // Pads three spaces for each missing hex column, so a 7-byte last line gets 13 pads and its
    // text lines up with the full lines.
    for (int i = count; i < kLineBytes; ++i) {
        std::fputs("   ", out);
    }
    std::fputc(' ', out);
    for (int i = 0; i < count; ++i) {
        std::fputc(std::isprint(line[i]) ? line[i] : '.', out);
    }
}

void dump_bytes(FILE* out, const unsigned char* data, int len)
{
    int shown = len;
    // The caps apply in turn. With both set, the tighter line cap of 20 wins.
    if ((_debug_flags & DEBUG_FIRST_100) && shown > kShortDumpBytes) {
        shown = kShortDumpBytes;
    }
    if ((_debug_flags & DEBUG_FIRST_LINE) && shown > kLineBytes) {
        shown = kLineBytes;
    }
    // Each line starts with its byte offset. For example, 45 bytes give lines at 0, 20 and 40,
    // holding 20, 20 and 5 bytes.
    for (int start = 0; start < shown; start += kLineBytes) {
        int count = shown - start < kLineBytes ? shown - start : kLineBytes;
        std::fprintf(out, "\n%5d:", start);
        for (int i = start; i < start + count; ++i) {
            const char* name = (_debug_flags & DEBUG_CONTROL_NAMES) ? control_name(data[i]) : nullptr;
            if (name != nullptr) {
                std::fprintf(out, " %s", name);
            } else {
                std::fprintf(out, " %02X", data[i]);
            }
        }
        if (_debug_flags & DEBUG_TEXT_COLUMN) {
            text_column(out, data + start, count);
        }
    }
}

bool dump_wanted(int type)
{
    if (_debug_flags & type) {
        return true;
    }
    // In headers-only mode (DEBUG_HEADERS set and no dump bit set), raw sent and received data
    // still get a prefixed header line, but no bytes.
    return (_debug_flags & DEBUG_HEADERS) && !(_debug_flags & kDumpTypes) && (type & kRawTypes);
}

}  // namespace

extern "C" {

void USBDebug_init(void)
{
    if (const char* path = std::getenv("VTPRO_DEBUG_FILE")) {
        USBDebug_set_stream(path);
    }
    if (const char* flags = std::getenv("VTPRO_DEBUG_FLAGS")) {
        // strtol with base 0 accepts decimal, 0x hexadecimal and leading-0 octal. Text with no
        // digits gives 0, which turns every trace off.
        USBDebug_set_flags(static_cast<int>(std::strtol(flags, nullptr, 0)));
    }
}

void USBDebug_set_stream(const char* path)
{
    FILE* file = path != nullptr ? std::fopen(path, "w") : nullptr;
    if (file == nullptr) {
        if (!_stream_failure_told) {
            _stream_failure_told = true;
            std::fprintf(stderr, "VTPRO_DEBUG_FILE: cannot write '%s' (%s); tracing stays on standard error\n",
                         path != nullptr ? path : "", std::strerror(errno));
        }
        return;
    }
    // Flushing first sends anything already buffered to the old destination before the descriptor
    // is replaced.
    std::fflush(stderr);
    // Replacing descriptor 2 redirects every standard error write of the process. Closing file
    // afterwards leaves the duplicate open.
    dup2(fileno(file), STDERR_FILENO);
    std::fclose(file);
}

void USBDebug_set_flags(int flags)
{
    _debug_flags = flags;
}

int USBDebug_get_flags(void)
{
    return _debug_flags;
}

bool USBDebug_test_flags(int mask)
{
    return (_debug_flags & mask) != 0;
}

void USBDebug_trace(int mask, const char* format, ...)
{
    // Writes only when any bit of mask is active. No newline is added.
    if (!(_debug_flags & mask)) {
        return;
    }
    va_list args;
    va_start(args, format);
    std::vfprintf(stream(), format, args);
    va_end(args);
}

void USBDebug_dump(int type, const unsigned char* data, int len)
{
    if (!dump_wanted(type)) {
        return;
    }
    FILE* out = stream();
    std::fputs(prefix_of(type), out);
    if (len > 0 && (_debug_flags & DEBUG_HEADERS)) {
        // For a raw dump, a complete control sequence followed by more bytes gets one more decode
        // of what follows, such as a frame that came in the same read as an ACK.
        int used = debug_start(out, data, len);
        if ((type & kRawTypes) && used > 0 && used < len) {
            debug_start(out, data + used, len - used);
        }
    }
    // Bytes are dumped only when the type's own bit is set, so headers-only mode prints just the
    // prefix and the decoded header.
    if (len > 0 && (_debug_flags & type)) {
        dump_bytes(out, data, len);
    }
    std::fputs("\n", out);
    std::fflush(out);
}

}  // extern "C"
