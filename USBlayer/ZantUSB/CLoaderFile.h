#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

// A firmware file for the unit's loader: a 36-byte little-endian header, then
// the image. The file is checked whole before a single byte goes to the unit.
class CLoaderFile {
public:
    static constexpr int HEADER_SIZE = 36;
    static constexpr uint32_t KIND_MAGIC = 0x00030235;
    // Far above any image the unit's seven code sectors can hold; a header
    // claiming more is damaged, and nothing that size is ever allocated.
    static constexpr uint32_t MAX_IMAGE_SIZE = 4u * 1024u * 1024u;

    // LoadFile's results.
    enum Result : int { LOADED = 0, BAD_HEADER = 1, BAD_IMAGE = 2, SHORT_HEADER = 3, SHORT_IMAGE = 4 };

    CLoaderFile();
    virtual ~CLoaderFile();
    CLoaderFile(const CLoaderFile&) = delete;
    CLoaderFile& operator=(const CLoaderFile&) = delete;

    // True when all 36 header bytes were read.
    bool LoadHeader(FILE* f);
    // The kind magic, the header check word, and an image size the loader can
    // send word by word (above zero, a multiple of 4, at most MAX_IMAGE_SIZE).
    bool CheckHeader() const;
    // One of Result. The image is read only once the header passed and the
    // file was seen to hold the whole image.
    int LoadFile(FILE* f);

    uint32_t Word(int offset) const;
    uint32_t FileSize() const { return Word(12); }
    uint32_t SectorMask() const { return Word(16); }
    uint32_t StartAddress() const { return Word(20); }
    uint32_t ImageCheck() const { return Word(24); }
    uint16_t DataChecksum() const;
    uint32_t HeaderCheck() const { return Word(32); }

    const unsigned char* Image() const { return m_pImage.get(); }
    const unsigned char* Header() const { return m_Header; }

    // The XOR of the little-endian 32-bit words of len bytes (len a multiple
    // of 4).
    static uint32_t XorWords(const unsigned char* data, uint32_t len);

private:
    // Bytes left in f after its position, or -1 when f cannot tell.
    static long long BytesLeft(FILE* f);

    std::unique_ptr<unsigned char[]> m_pImage;
    unsigned char m_Header[HEADER_SIZE] = {};
};
