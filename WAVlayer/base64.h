#pragma once

#include <array>

// Base64 as program files carry sample data: the standard alphabet and
// padding, the text opening with a line feed and broken after every 44
// characters, so a file stays readable in an editor.

// The 64 characters of the alphabet, in value order.
extern const char base64_chars[65];
// Value of each byte in the alphabet; BASE64_SPACE for the white space the
// decoder skips, BASE64_PAD for "=", BASE64_INVALID for anything else.
extern const std::array<signed char, 256> base64_index;

enum : signed char { BASE64_INVALID = -1, BASE64_SPACE = -2, BASE64_PAD = -3 };

// Characters base64_encode writes for count bytes.
long base64_encoded_length(long count);

// Encodes count bytes of src into out (base64_encoded_length(count)
// characters, no terminator) and returns the number of characters written.
int base64_encode(char* out, const unsigned char* src, int count);

// Decodes length characters of text into out, which must hold three bytes
// for every four characters. White space is skipped and decoding stops at
// the first "="; returns the number of bytes written, or -1 when the text
// holds a character outside the alphabet.
int base64_decode(unsigned char* out, const char* text, int length);

// The number of bytes base64_decode would write for the text, or -1 when
// it holds a character outside the alphabet; nothing is decoded.
int base64_decoded_length(const char* text, int length);
