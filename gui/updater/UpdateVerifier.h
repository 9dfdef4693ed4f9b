#pragma once

#include <string>

#include <wx/string.h>

// Proves that what came from the update server is the maker's: the detached
// Ed25519 signature of "update.txt", the SHA-256 digests it names for the
// update files, and the plain file names it may use.
class UpdateVerifier {
public:
    static constexpr size_t SIGNATURE_SIZE = 64;

    // Letters, digits, ".", "_", "+" and "-" only; not "." or "..", and not
    // ending in ".trust" (the name of a completion marker).
    static bool IsSafeFileName(const wxString& name);

    // publicKeyHex: the 32-byte raw public key as 64 hexadecimal digits.
    static bool VerifySignature(const std::string& data, const std::string& signature, const std::string& publicKeyHex);

    // The file's digest as 64 lower-case hexadecimal digits; empty when it
    // cannot be read.
    static std::string FileSha256(const wxString& path);

    // Whether text is 64 hexadecimal digits, in either case.
    static bool IsDigest(const wxString& text);

    // Whether the file exists and its digest is the expected one.
    static bool FileMatches(const wxString& path, const wxString& expectedHex);

private:
    static bool HexToBytes(const std::string& hex, unsigned char* out, size_t size);
};
