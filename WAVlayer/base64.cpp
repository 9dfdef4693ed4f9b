#include "base64.h"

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

int base64_encode(char* out, const unsigned char* src, int count)
{
    char* p = out;
    *p++ = '\n';
    int lineChars = 0;
    // The padding counts towards the line width like any other character.
    auto put = [&](char c) {
        *p++ = c;
        if (++lineChars == LINE_CHARS) {
            *p++ = '\n';
            lineChars = 0;
        }
    };
    for (int i = 0; i < count; i += 3) {
        const int take = count - i < 3 ? count - i : 3;
        unsigned group = unsigned(src[i]) << 16;
        if (take > 1) {
            group |= unsigned(src[i + 1]) << 8;
        }
        if (take > 2) {
            group |= src[i + 2];
        }
        put(base64_chars[(group >> 18) & 63]);
        put(base64_chars[(group >> 12) & 63]);
        put(take > 1 ? base64_chars[(group >> 6) & 63] : '=');
        put(take > 2 ? base64_chars[group & 63] : '=');
    }
    if (lineChars != 0) {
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

int base64_decoded_length(const char* text, int length)
{
    long characters = 0;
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
        ++characters;
    }
    const long rest = characters % 4;
    return static_cast<int>(characters / 4 * 3 + (rest >= 2 ? rest - 1 : 0));
}
