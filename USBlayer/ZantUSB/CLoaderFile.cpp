/*
 * Reads and validates a loader firmware file. LoadFile reads the 36-byte header and checks its
 * magic, check word and image size. It then confirms the file holds enough bytes, reads the image,
 * and keeps it only if the image's word XOR matches the header's image check. Header fields are
 * little-endian values at fixed offsets, read through Word.
 */
#include "CLoaderFile.h"

#include <sys/stat.h>

#include "LittleEndian.h"

CLoaderFile::CLoaderFile() = default;

CLoaderFile::~CLoaderFile() = default;

uint32_t CLoaderFile::Word(int offset) const
{
    // An offset that would read past the header gives 0 instead of stray bytes; Word(33), for
    // example, returns 0.
    if (offset < 0 || offset + 4 > HEADER_SIZE) {
        return 0;
    }
    return ReadLE32(m_Header + offset);
}

uint16_t CLoaderFile::DataChecksum() const
{
    return ReadLE16(m_Header + 28);
}

uint32_t CLoaderFile::XorWords(const unsigned char* data, uint32_t len)
{
    uint32_t check = 0;
    // Trailing bytes short of a whole word are ignored: with len 6, only the first word is XORed.
    for (uint32_t i = 0; i + 4 <= len; i += 4) {
        check ^= ReadLE32(data + i);
    }
    return check;
}

bool CLoaderFile::LoadHeader(FILE* f)
{
    return f != nullptr && std::fread(m_Header, 1, HEADER_SIZE, f) == static_cast<size_t>(HEADER_SIZE);
}

bool CLoaderFile::CheckHeader() const
{
    if (Word(0) != KIND_MAGIC) {
        return false;
    }
    // The 16-bit checksum at offset 28 is widened and folded in with the other words. The check
    // compared against it lives at offset 32.
    const uint32_t expected =
        KIND_MAGIC ^ Word(4) ^ Word(8) ^ Word(12) ^ Word(16) ^ Word(20) ^ Word(24) ^ DataChecksum();
    if (HeaderCheck() != expected) {
        return false;
    }
    const uint32_t size = FileSize();
    return size > 0 && size % 4 == 0 && size <= MAX_IMAGE_SIZE;
}

long long CLoaderFile::BytesLeft(FILE* f)
{
    struct stat info {};
    if (fstat(fileno(f), &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    const long at = std::ftell(f);
    if (at < 0) {
        return -1;
    }
    return static_cast<long long>(info.st_size) - at;
}

int CLoaderFile::LoadFile(FILE* f)
{
    if (!LoadHeader(f)) {
        return SHORT_HEADER;
    }
    if (!CheckHeader()) {
        return BAD_HEADER;
    }
    // Dropping the old image first means any failure below leaves Image() null.
    m_pImage.reset();
    const uint32_t size = FileSize();
    const long long left = BytesLeft(f);
    // A result of -1 (not a regular file, or no position) skips this precheck, and the fread count
    // decides instead.
    if (left >= 0 && left < static_cast<long long>(size)) {
        return SHORT_IMAGE;
    }
    std::unique_ptr<unsigned char[]> image(new unsigned char[size]);
    if (std::fread(image.get(), 1, size, f) != size) {
        return SHORT_IMAGE;
    }
    if (XorWords(image.get(), size) != ImageCheck()) {
        return BAD_IMAGE;
    }
    m_pImage = std::move(image);
    return LOADED;
}
