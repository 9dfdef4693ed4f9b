/*
 * Builds the payload of each firmware loader stage from one loaded firmware file. The caller sets
 * the stage and then calls serialise. The start stage opens and checks the file and sends no
 * payload. The later stages send the erase sectors, the start address, the length and the
 * checksum, and the data stage sends the image one block per call until Data returns 0. Each stage
 * reports a message and a fixed progress point, with the data stage scaling from 12 to 90 by bytes
 * sent.
 */
#include "LoaderFileSerialisable.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>

#include "USBDebug.h"
#include "USBDelegate.h"
#include "USBErrors.h"
#include "USBMessageTable.h"

namespace {

// Progress points of the stages before the data; the data then runs from
// DATA_FIRST to DATA_FIRST + DATA_SPAN.
constexpr int PROGRESS_STARTED = 2;
constexpr int PROGRESS_ERASE = 4;
constexpr int PROGRESS_ADDRESS = 6;
constexpr int PROGRESS_LENGTH = 8;
constexpr int PROGRESS_CHECKSUM = 10;
constexpr int DATA_FIRST = 12;
constexpr int DATA_SPAN = 78;

// Lets the unique_ptr in Start close the file on every return, load failures included.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

LoaderFileSerialisable::LoaderFileSerialisable(const LoaderParams& params) : m_params(params) {}

// vsnprintf cuts longer text to 99 characters plus a terminator, so the callback and Message
// always get a terminated string.
void LoaderFileSerialisable::message_callback(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(m_message, sizeof m_message, format, args);
    va_end(args);
    if (m_params.message != nullptr) {
        m_params.message(m_params.messageUser, m_message);
    }
    USBDebug_trace(DEBUG_PROGRESS, "Loader message: %s\n", m_message);
}

void LoaderFileSerialisable::progress_callback(int percent)
{
    // Kept so that progress() returns the last point reported.
    m_progress = percent;
    // Set first, so the caller's callback and a poller read the same value.
    USBDelegate::progress = percent;
    if (m_params.progress != nullptr) {
        m_params.progress(m_params.progressUser, percent);
    }
    USBDebug_trace(DEBUG_PROGRESS, "Loader progress = %d\n", percent);
}

// Builds the current stage's payload and returns its byte count or a negative error; a stage that
// is not listed here gives no payload.
int LoaderFileSerialisable::serialise(unsigned char* dst)
{
    int n = 0;
    switch (m_stage) {
        case USB_START_SOFTWARE_LOADER:
            n = Start();
            break;
        case USB_LOADER_ERASE_FLASH_SECTOR:
            n = Erase(dst);
            break;
        case USB_SET_LOADER_START_ADDRESS:
            message_callback("Setting start address = 0x%08X", m_file.StartAddress());
            progress_callback(PROGRESS_ADDRESS);
            n = Word(dst, m_file.StartAddress());
            break;
        case USB_SET_LOADER_LENGTH:
            message_callback("Setting data length = %u", m_file.FileSize());
            progress_callback(PROGRESS_LENGTH);
            n = Word(dst, m_file.FileSize());
            break;
        case USB_SEND_LOADER_CHECKSUM:
            n = Checksum(dst);
            break;
        case USB_SET_LOADER_DATA:
            n = Data(dst);
            break;
        default:
            return 0;
    }
    // Traced only when the stage built its payload without an error.
    if (n >= 0) {
        USBDebug_trace(DEBUG_PROGRESS, "REQ_LOADER: stage=%d cum=%u total=%u\n", m_stage, m_sent, m_file.FileSize());
    }
    return n;
}

// Turns CLoaderFile's load result into an error code; any result not listed becomes
// BAD_DATA_CHECKSUM.
int LoaderFileSerialisable::ResultCode(int loaded)
{
    switch (loaded) {
        case CLoaderFile::LOADED:
            return 0;
        case CLoaderFile::SHORT_HEADER:
            return USB_ERROR(FAILED_TO_READ_HEADER);
        case CLoaderFile::BAD_HEADER:
            return USB_ERROR(BAD_HEADER_CHECKSUM);
        case CLoaderFile::SHORT_IMAGE:
            return USB_ERROR(FAILED_TO_READ_DATA);
        default:
            return USB_ERROR(BAD_DATA_CHECKSUM);
    }
}

// Sends no payload bytes: returns 0 once the file has loaded, or an error before any progress is
// reported.
int LoaderFileSerialisable::Start()
{
    // A null path reaches fopen as an empty string and appears the same way in the message.
    const char* path = m_params.path != nullptr ? m_params.path : "";
    message_callback("Loading File %s", path);
    std::unique_ptr<FILE, FileCloser> f(std::fopen(path, "rb"));
    if (!f) {
        return USB_ERROR(FAILED_TO_OPEN_FILE);
    }
    // Reset before loading, so that a fresh start sends the new image from its first byte.
    m_sent = 0;
    const int result = ResultCode(m_file.LoadFile(f.get()));
    if (result < 0) {
        return result;
    }
    message_callback("File Loaded successfully");
    message_callback("Sending start message");
    progress_callback(PROGRESS_STARTED);
    return 0;
}

// Writes one byte for each sector set among the mask's low seven bits, with bit 7 set alongside
// that sector's bit: mask 0x05 gives 0x81 then 0x84, and n is 2. Mask bits from 7 up are never
// sent.
int LoaderFileSerialisable::Erase(unsigned char* dst)
{
    const uint32_t mask = m_file.SectorMask();
    int n = 0;
    for (int i = 0; i < SECTORS; ++i) {
        if (mask & (1u << i)) {
            dst[n++] = static_cast<unsigned char>(0x80 | (1 << i));
        }
    }
    message_callback("Setting to erase %d sectors (0x%02X)", n, mask & 0x7F);
    progress_callback(PROGRESS_ERASE);
    return n;
}

// Least significant byte first: 0x12345678 goes out as 78 56 34 12.
int LoaderFileSerialisable::Word(unsigned char* dst, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        dst[i] = static_cast<unsigned char>(value >> (8 * i));
    }
    return 4;
}

int LoaderFileSerialisable::Checksum(unsigned char* dst)
{
    const uint16_t sum = m_file.DataChecksum();
    message_callback("Sending data checksum = 0x%04X", sum);
    progress_callback(PROGRESS_CHECKSUM);
    // Low byte first: 0xABCD goes out as CD AB.
    dst[0] = static_cast<unsigned char>(sum & 0xFF);
    dst[1] = static_cast<unsigned char>(sum >> 8);
    return 2;
}

// Sends the next block of up to BLOCK_SIZE bytes and advances m_sent. It returns 0 when there is
// no image or every byte is out, and that same check keeps total from being zero in the division
// below.
int LoaderFileSerialisable::Data(unsigned char* dst)
{
    const uint32_t total = m_file.FileSize();
    if (m_file.Image() == nullptr || m_sent >= total) {
        return 0;
    }
    if (m_sent == 0) {
        // A rounded-up block count: 2500 bytes give 2499 / 1024 + 1 = 3 blocks.
        message_callback("Sending %u data blocks", (total - 1) / BLOCK_SIZE + 1);
    }
    const uint32_t left = total - m_sent;
    // Only the last block can be short; with 2500 bytes it holds 452.
    const uint32_t size = left < BLOCK_SIZE ? left : static_cast<uint32_t>(BLOCK_SIZE);
    std::copy_n(m_file.Image() + m_sent, size, dst);
    // m_sent grows before progress is reported, so the point counts this block: after the first
    // block of 2500 bytes it is 12 + 1024 * 78 / 2500 = 43, and the last block reaches 90.
    m_sent += size;
    // 64-bit, so a large image cannot overflow the product.
    progress_callback(DATA_FIRST + static_cast<int>(static_cast<uint64_t>(m_sent) * DATA_SPAN / total));
    return static_cast<int>(size);
}
