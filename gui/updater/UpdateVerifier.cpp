/*
 * Checks downloaded update files. A file name must be plain, a signature must be a valid Ed25519
 * signature over the data under a hex-encoded 32-byte key, and a file's SHA-256 must equal an
 * expected hex digest. OpenSSL objects and files are held in unique_ptrs with deleters, so every
 * early return frees them.
 */
#include "UpdateVerifier.h"

#include <cstdio>
#include <memory>

#include <openssl/evp.h>

namespace {

struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct FileClose {
    void operator()(FILE* f) const { std::fclose(f); }
};

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

// Allows only ASCII letters, digits and . _ + -, so no name can carry a path separator; ".", ".."
// and names ending ".trust" are refused.
bool UpdateVerifier::IsSafeFileName(const wxString& name)
{
    if (name.empty() || name == "." || name == ".." || name.EndsWith(".trust"))
        return false;
    for (wxUniChar c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '+' || c == '-';
        if (!plain)
            return false;
    }
    return true;
}

// Needs exactly 2*size hex digits of either case: "0aFF" with size 2 gives 10 and 255. On failure,
// out may already be partly written.
bool UpdateVerifier::HexToBytes(const std::string& hex, unsigned char* out, size_t size)
{
    if (hex.size() != size * 2)
        return false;
    for (size_t i = 0; i < size; ++i) {
        const int hi = HexValue(hex[2 * i]);
        const int lo = HexValue(hex[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out[i] = static_cast<unsigned char>(hi * 16 + lo);
    }
    return true;
}

// The signature is SIGNATURE_SIZE raw bytes, not hex. Ed25519 signs the whole message, so the init
// call takes no digest and EVP_DigestVerify checks the data in a single call.
bool UpdateVerifier::VerifySignature(const std::string& data, const std::string& signature,
                                     const std::string& publicKeyHex)
{
    unsigned char raw[32];
    if (signature.size() != SIGNATURE_SIZE || !HexToBytes(publicKeyHex, raw, sizeof raw))
        return false;
    std::unique_ptr<EVP_PKEY, PkeyFree> key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, raw, sizeof raw));
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                            reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
}

// Hashes the file in 8 KiB chunks and returns 64 lowercase hex characters. Any open, read or
// hashing failure returns an empty string.
std::string UpdateVerifier::FileSha256(const wxString& path)
{
    std::unique_ptr<FILE, FileClose> file(std::fopen(path.fn_str(), "rb"));
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    if (!file || !ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
        return std::string();
    unsigned char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        if (EVP_DigestUpdate(ctx.get(), buffer, n) != 1)
            return std::string();
    if (std::ferror(file.get()))
        return std::string();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &size) != 1)
        return std::string();
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    return hex;
}

bool UpdateVerifier::IsDigest(const wxString& text)
{
    if (text.length() != 64)
        return false;
    for (wxUniChar c : text)
        if (!c.IsAscii() || HexValue(static_cast<char>(c)) < 0)
            return false;
    return true;
}

// A malformed expected digest fails before the file is read. The case-insensitive compare lets an
// upper-case digest match.
bool UpdateVerifier::FileMatches(const wxString& path, const wxString& expectedHex)
{
    if (!IsDigest(expectedHex))
        return false;
    const std::string actual = FileSha256(path);
    return !actual.empty() && wxString(actual).IsSameAs(expectedHex, false);
}
