#include "base64.h"

#include <cstdint>
#include <cstring>

namespace {

const int LINE_CHARS = 44;

constexpr std::array<signed char, 256> MakeIndex()
{
    std::array<signed char, 256> index{};
    for (auto& value : index) {
        value = BASE64_INVALID;
    }
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int value = 0; value < 64; ++value) {
        index[static_cast<unsigned char>(alphabet[value])] = static_cast<signed char>(value);
    }
    const char spaces[] = "\t\n\v\f\r ";
    for (int i = 0; spaces[i] != '\0'; ++i) {
        index[static_cast<unsigned char>(spaces[i])] = BASE64_SPACE;
    }
    index['='] = BASE64_PAD;
    return index;
}

}  // namespace

const char base64_chars[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const std::array<signed char, 256> base64_index = MakeIndex();

long base64_encoded_length(long count)
{
    const long chars = (count + 2) / 3 * 4;
    return 1 + chars + (chars + LINE_CHARS - 1) / LINE_CHARS;
}

namespace {

// Four characters for up to three bytes; take counts the bytes present,
// the missing ones padded with "=".
char* EncodeGroup(char* p, const unsigned char* src, int take)
{
    unsigned group = unsigned(src[0]) << 16;
    if (take > 1) {
        group |= unsigned(src[1]) << 8;
    }
    if (take > 2) {
        group |= src[2];
    }
    p[0] = base64_chars[(group >> 18) & 63];
    p[1] = base64_chars[(group >> 12) & 63];
    p[2] = take > 1 ? base64_chars[(group >> 6) & 63] : '=';
    p[3] = take > 2 ? base64_chars[group & 63] : '=';
    return p + 4;
}

}  // namespace

int base64_encode(char* out, const unsigned char* src, int count)
{
    const int LINE_BYTES = LINE_CHARS / 4 * 3;
    char* p = out;
    *p++ = '\n';
    int i = 0;
    // Whole lines first, without a per-character count: a loop's data runs
    // to millions of characters.
    for (; count - i >= LINE_BYTES; i += LINE_BYTES) {
        for (int k = 0; k < LINE_BYTES; k += 3) {
            p = EncodeGroup(p, src + i + k, 3);
        }
        *p++ = '\n';
    }
    // The last, shorter line, padding included, ends with a line feed.
    if (i < count) {
        for (; i < count; i += 3) {
            p = EncodeGroup(p, src + i, count - i < 3 ? count - i : 3);
        }
        *p++ = '\n';
    }
    return static_cast<int>(p - out);
}

int base64_decode(unsigned char* out, const char* text, int length)
{
    unsigned char* p = out;
    unsigned group = 0;
    int have = 0;
    for (int i = 0; i < length; ++i) {
        const signed char value = base64_index[static_cast<unsigned char>(text[i])];
        if (value == BASE64_SPACE) {
            continue;
        }
        if (value == BASE64_PAD) {
            break;
        }
        if (value == BASE64_INVALID) {
            return -1;
        }
        group = (group << 6) | unsigned(value);
        if (++have == 4) {
            *p++ = static_cast<unsigned char>(group >> 16);
            *p++ = static_cast<unsigned char>(group >> 8);
            *p++ = static_cast<unsigned char>(group);
            group = 0;
            have = 0;
        }
    }
    // A final group of k characters carries k - 1 whole bytes.
    if (have >= 2) {
        group <<= 6 * (4 - have);
        *p++ = static_cast<unsigned char>(group >> 16);
        if (have == 3) {
            *p++ = static_cast<unsigned char>(group >> 8);
        }
    }
    return static_cast<int>(p - out);
}

namespace {

// Whether a byte is in the alphabet (1) or not (0), and in bad whether it
// is neither in the alphabet nor white space the decoder skips. Plain
// arithmetic on bytes, so that the loop below runs on many bytes at once.
inline unsigned char InAlphabet(unsigned char c, unsigned char& bad)
{
    const unsigned char letter = static_cast<unsigned char>((c & 0xDF) - 'A') < 26;
    const unsigned char digit = static_cast<unsigned char>(c - '0') < 10;
    const unsigned char sign = (c == '+') | (c == '/');
    const unsigned char space = (static_cast<unsigned char>(c - '\t') < 5) | (c == ' ');
    const unsigned char alphabet = letter | digit | sign;
    bad |= static_cast<unsigned char>(!(alphabet | space));
    return alphabet;
}

}  // namespace

int base64_decoded_length(const char* text, int length)
{
    // Decoding stops at the first "=", so only what comes before it counts.
    const void* pad = std::memchr(text, '=', static_cast<size_t>(length));
    const size_t end = pad ? static_cast<size_t>(static_cast<const char*>(pad) - text) : static_cast<size_t>(length);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    uint64_t characters = 0;
    unsigned char bad = 0;
    // Blocks short enough for a byte-wide count.
    const size_t BLOCK = 255;
    for (size_t start = 0; start < end; start += BLOCK) {
        const size_t stop = start + BLOCK < end ? start + BLOCK : end;
        unsigned char count = 0;
        for (size_t i = start; i < stop; ++i) {
            count = static_cast<unsigned char>(count + InAlphabet(bytes[i], bad));
        }
        characters += count;
    }
    if (bad) {
        return -1;
    }
    const uint64_t rest = characters % 4;
    return static_cast<int>(characters / 4 * 3 + (rest >= 2 ? rest - 1 : 0));
}
