/*
 * Exercises the base64 encoder and decoder through two helpers that size their buffers from the
 * library's own length functions. Encode allocates exactly base64_encoded_length characters and
 * checks that the encoder fills them all. Decode allocates the smallest buffer any text of that
 * size could need and trims it to the returned count. The tests pin down the encoder's line
 * layout, round trips at every tail length, the decoder's tolerance of whitespace and missing
 * padding, and its refusal of foreign characters. They also check that base64_decoded_length
 * predicts the decoder's result, including -1.
 */
#include "base64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Encode(const std::vector<unsigned char>& bytes)
{
    std::string text(static_cast<size_t>(base64_encoded_length(static_cast<long>(bytes.size()))), '\0');
    const int length = base64_encode(text.data(), bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(static_cast<size_t>(length), text.size());
    return text;
}

// Decodes into a buffer sized exactly as the decoder asks, so any write
// past it shows under AddressSanitizer.
int Decode(const std::string& text, std::vector<unsigned char>& out)
{
    // Three bytes per four characters, plus three for a trailing partial group; e.g. 12 characters
    // give 12 bytes. On -1 the buffer keeps that size.
    out.assign(text.size() / 4 * 3 + 3, 0);
    const int length = base64_decode(out.data(), text.data(), static_cast<int>(text.size()));
    if (length >= 0) {
        out.resize(static_cast<size_t>(length));
    }
    return length;
}

std::vector<unsigned char> Bytes(size_t count)
{
    std::vector<unsigned char> bytes(count);
    for (size_t i = 0; i < count; ++i) {
        // A fixed pattern, 1, 8, 15, …, wrapping at 256, so the expected texts below stay
        // constant.
        bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    }
    return bytes;
}

TEST(Base64, LinesBreakAfterFortyFourCharacters)
{
    const std::string line44 = "AQgPFh0kKzI5QEdOVVxjanF4f4aNlJuiqbC3vsXM09rh";
    struct Case {
        size_t bytes;
        std::string text;
    } cases[] = {
        {0, "\n"},
        {1, "\nAQ==\n"},
        {3, "\nAQgP\n"},
        {33, "\n" + line44 + "\n"},
        {34, "\n" + line44 + "\n6A==\n"},
        {35, "\n" + line44 + "\n6O8=\n"},
        {66, "\n" + line44 + "\n6O/2/QQLEhkgJy41PENKUVhfZm10e4KJkJeepayzusHI\n"},
    };
    // Per the cases, the output starts with a newline and every line ends with one, including a
    // short last line. 33 bytes fill one 44-character line, and an empty input gives only the
    // newline.
    for (const Case& c : cases) {
        EXPECT_EQ(Encode(Bytes(c.bytes)), c.text) << c.bytes << " bytes";
    }
}

TEST(Base64, PaddingCountsTowardsTheLineWidth)
{
    // 43 bytes end with padding on a short second line; 65 bytes fill two
    // lines exactly, the last character being padding, and get no empty
    // third line.
    const std::string text = Encode(Bytes(43));
    // 43 = 33 + 10 bytes: the second line holds four groups, 16 characters, and 10 mod 3 = 1
    // leaves two padding characters.
    ASSERT_EQ(text.size(), 1u + 44 + 1 + 16 + 1);
    EXPECT_EQ(text.substr(text.size() - 3), "==\n");
    const std::string full = Encode(Bytes(65));
    // 65 = 33 + 32 bytes: 11 groups make 44 characters, and 32 mod 3 = 2 leaves one padding
    // character in the last place.
    ASSERT_EQ(full.size(), 1u + 44 + 1 + 44 + 1);
    EXPECT_EQ(full[1 + 44 + 1 + 43], '=');
}

TEST(Base64, DecodesWhatItEncodesForEveryTailLength)
{
    // A fixed seed gives the same data on every run. The counts cover each remainder mod 3, both
    // sides of the 33-byte line boundary, and inputs long enough to span many lines.
    std::mt19937 random(7);
    for (size_t count : {0, 1, 2, 3, 4, 32, 33, 34, 35, 1000, 65537}) {
        std::vector<unsigned char> bytes(count);
        for (auto& b : bytes) {
            b = static_cast<unsigned char>(random());
        }
        std::vector<unsigned char> back;
        ASSERT_EQ(Decode(Encode(bytes), back), static_cast<int>(count));
        EXPECT_EQ(back, bytes) << count << " bytes";
    }
}

TEST(Base64, ReadsOtherLayoutsAndStopsAtThePadding)
{
    const std::vector<unsigned char> hello = {'H', 'e', 'l', 'l', 'o', '!', '?'};
    const char* texts[] = {
        "SGVsbG8hPw==",     "\r\nSGVs\r\nbG8h\r\nPw==\r\n", " S G V s b G 8 h P w = = ",
        "\tSGVsbG8h\v\fPw", "SGVsbG8hPw=ignored*&%",        "SGVsbG8hPw==\nAAAA",
    };
    // Per these texts, the decoder skips carriage returns, newlines, spaces, tabs, vertical tabs
    // and form feeds. It accepts missing padding and ignores everything from the first padding
    // character on.
    for (const char* text : texts) {
        std::vector<unsigned char> back;
        ASSERT_EQ(Decode(text, back), 7) << text;
        EXPECT_EQ(back, hello) << text;
    }
}

TEST(Base64, RefusesCharactersOutsideTheAlphabet)
{
    for (const char* text : {"SGVs*G8h", "SGVs-G8h", "SGVs_G8h", "SGVs\x80G8h", "SGVs\0G8h"}) {
        std::vector<unsigned char> back;
        // Every text is eight characters long. Passing that length keeps the embedded NUL, which
        // must be refused rather than end the text. The - and _ of the URL-safe alphabet are
        // refused too.
        EXPECT_EQ(Decode(std::string(text, 8), back), -1) << text;
    }
}

TEST(Base64, DecodedLengthIsWhatTheDecoderWrites)
{
    const char* texts[] = {
        "",
        "\n",
        "A",
        "AQ",
        "AQ==",
        "AQg",
        "AQgP",
        "SGVsbG8hPw==",
        "\r\nSGVs\r\nbG8h\r\nPw==\r\n",
        " S G V s b G 8 h P w = = ",
        "SGVsbG8hPw=ignored*&%",
        "SGVs*G8h",
        "SGVs-G8h",
    };
    for (const char* text : texts) {
        std::vector<unsigned char> back;
        const int length = static_cast<int>(std::strlen(text));
        // The length function must match a real decode, giving 7 for the tolerated layouts and -1
        // for the refused texts.
        EXPECT_EQ(base64_decoded_length(text, length), Decode(text, back)) << text;
    }
    for (size_t count = 0; count < 100; ++count) {
        const std::string text = Encode(Bytes(count));
        // Counts 0 to 99 cover every tail length and both sides of the line breaks at 33 and 66
        // bytes.
        EXPECT_EQ(base64_decoded_length(text.data(), static_cast<int>(text.size())), static_cast<int>(count));
    }
}

}  // namespace
