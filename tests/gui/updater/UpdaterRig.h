/*
 * Shared helpers for the updater tests. TestKey is an Ed25519 key pair that signs update.txt, and
 * there are file and SHA-256 helpers, a temporary folder, and a product folder that writes update
 * files, their digests and the signed update.txt. The fake server, unit and installer keep their
 * state in a Shared struct held through shared_ptr, so a test can set faults and read results
 * after handing a fake over. PumpUntil, Click, LogOf and ExpectInOrder drive the dialog from the
 * GUI thread and check its log.
 */
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <openssl/evp.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "GUIIds.h"
#include "InstallerStarter.h"
#include "UnitAccess.h"
#include "UpdateServer.h"
#include "UpdateVerifier.h"
#include "Updater.h"
#include "UpdaterDialog.h"

// A key pair of our own standing in for the maker's.
class TestKey {
public:
    TestKey()
    {
        // Generates a fresh Ed25519 key pair with OpenSSL for each instance, so a signature from
        // one instance fails against another's public key.
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(ctx);
        EVP_PKEY_keygen(ctx, &m_key);
        EVP_PKEY_CTX_free(ctx);
    }
    ~TestKey() { EVP_PKEY_free(m_key); }
    TestKey(const TestKey&) = delete;
    TestKey& operator=(const TestKey&) = delete;

    std::string PublicHex() const
    {
        unsigned char raw[32];
        size_t size = sizeof raw;
        // Ed25519 public keys are 32 bytes, so the result is 64 lowercase hex digits.
        EVP_PKEY_get_raw_public_key(m_key, raw, &size);
        static const char digits[] = "0123456789abcdef";
        std::string hex;
        // Each byte gives two digits, high nibble first: 0x5c gives "5c".
        for (size_t i = 0; i < size; ++i) {
            hex += digits[raw[i] >> 4];
            hex += digits[raw[i] & 15];
        }
        return hex;
    }

    std::string Sign(const std::string& data) const
    {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        // Ed25519 takes no separate digest, so the digest type is null and the one-shot
        // EVP_DigestSign is used.
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, m_key);
        std::string signature(64, '\0');
        size_t size = signature.size();
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(&signature[0]), &size,
                       reinterpret_cast<const unsigned char*>(data.data()), data.size());
        EVP_MD_CTX_free(ctx);
        // Trims the 64-byte buffer to the length OpenSSL reports.
        signature.resize(size);
        return signature;
    }

private:
    EVP_PKEY* m_key = nullptr;
};

inline void WriteFile(const wxString& path, const std::string& bytes)
{
    wxFFile out(path, "wb");
    // On failure this ASSERT returns only from this void function; the failure is recorded and the
    // calling test carries on.
    ASSERT_TRUE(out.IsOpened()) << path;
    out.Write(bytes.data(), bytes.size());
}

inline std::string ReadFile(const wxString& path)
{
    std::string bytes;
    wxFFile in(path, "rb");
    // A file that cannot be opened reads as an empty string.
    if (!in.IsOpened())
        return bytes;
    bytes.resize(static_cast<size_t>(in.Length()));
    in.Read(&bytes[0], bytes.size());
    return bytes;
}

inline std::string Sha256(const std::string& bytes)
{
    unsigned char digest[32];
    unsigned int size = 0;
    // Returns 64 lowercase hex digits, in the same form PublicHex uses.
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    return hex;
}

// A fresh folder for the life of the object.
class TempFolder {
public:
    TempFolder()
    {
        // CreateTempFileName makes a file with a unique name. That file is removed and a folder
        // created at the same path, giving a folder no other test uses.
        m_path = wxFileName::CreateTempFileName("vtpro-updater");
        wxRemoveFile(m_path);
        wxFileName::Mkdir(m_path, 0700);
    }
    // Removes the folder together with everything in it.
    ~TempFolder() { wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    wxString Path() const { return m_path; }
    // Joins with '/': root / "bin" gives the path of bin inside the folder.
    wxString operator/(const wxString& name) const { return m_path + "/" + name; }

private:
    wxString m_path;
};

// The product folder as the maker fills it: update files, "update.txt"
// with a digest key for each file it names, and the signature.
class ProductFolder {
public:
    // The key is kept by reference, so it must outlive this object.
    ProductFolder(const wxString& path, const TestKey& key) : m_path(path), m_key(key)
    {
        // wxPATH_MKDIR_FULL also creates missing parents, such as ftp/products.
        wxFileName::Mkdir(path, 0700, wxPATH_MKDIR_FULL);
    }

    void AddFile(const wxString& name, const std::string& bytes)
    {
        WriteFile(m_path + "/" + name, bytes);
        // Adding a name again replaces its digest, so each file gets a single digest line.
        m_digests[std::string(name.utf8_str())] = Sha256(bytes);
    }

    // The keys in order, then the digest of every file added (unless
    // digests is false); signed with the key.
    std::string Publish(const std::vector<std::pair<std::string, std::string>>& keys, bool digests = true)
    {
        std::string text;
        for (const auto& kv : keys)
            text += kv.first + " " + kv.second + "\r\n";
        if (digests)
            for (const auto& d : m_digests)
                text += "SHA256_" + d.first + "\t" + d.second + "\n";
        // The signature covers the text exactly as written. Returning the text lets a test sign it
        // again and tamper with the result.
        PublishText(text, m_key.Sign(text));
        return text;
    }

    void PublishText(const std::string& text, const std::string& signature)
    {
        // Writes the text and the raw signature bytes as update.txt and update.txt.sig, replacing
        // any earlier ones.
        WriteFile(m_path + "/update.txt", text);
        WriteFile(m_path + "/update.txt.sig", signature);
    }

    wxString Path() const { return m_path; }

private:
    wxString m_path;
    const TestKey& m_key;
    std::map<std::string, std::string> m_digests;
};

// The usual update.txt: this program current, the given firmware as the
// stable one, no betas.
inline std::vector<std::pair<std::string, std::string>> StableKeys(int unitVersion, int unitBeta, int guiVersion = 200,
                                                                   int guiBeta = 0)
{
    // The GUI version defaults to 200 with beta 0, which the tests treat as current, while 201
    // makes the program need an update.
    return {
        {"STABLE_GUI_SOFTWARE_WIN", "vtpro-setup.sh"},         {"STABLE_GUI_VERSION_U_WIN", std::to_string(guiVersion)},
        {"STABLE_GUI_VERSION_L_WIN", std::to_string(guiBeta)}, {"STABLE_PRO_FIRMWARE", "vtpro-fw.bin"},
        {"STABLE_PRO_VERSION_U", std::to_string(unitVersion)}, {"STABLE_PRO_VERSION_L", std::to_string(unitBeta)}};
}

// The product folder served from memory of the disk, with faults to order.
class FakeServer : public UpdateServer {
public:
    struct Shared {
        wxString folder;
        bool refuseConnect = false;
        long cutAfter = -1;  // bytes of an update file served before it stops
        // Atomic counters so a test can read them while the updater's thread updates them.
        std::atomic<int> connects{0};
        std::atomic<int> reads{0};
        std::atomic<int> readDelayMs{0};
    };

    explicit FakeServer(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}

    bool Connect(wxString& error) override
    {
        ++m_shared->connects;
        if (m_shared->refuseConnect) {
            error = "connection failed";
            return false;
        }
        return true;
    }
    long FileSize(const wxString& name) override
    {
        const wxString path = m_shared->folder + "/" + name;
        return wxFileExists(path) ? static_cast<long>(wxFileName::GetSize(path).GetValue()) : -1;
    }
    bool Open(const wxString& name) override
    {
        m_bytes = ReadFile(m_shared->folder + "/" + name);
        m_pos = 0;
        // update.txt and update.txt.sig are never cut. Any other file stops after cutAfter bytes
        // when cutAfter is set.
        m_limit = name.StartsWith("update.txt") || m_shared->cutAfter < 0
                      ? m_bytes.size()
                      : std::min(m_bytes.size(), static_cast<size_t>(m_shared->cutAfter));
        // A missing file reads as empty, and Open returns false.
        return wxFileExists(m_shared->folder + "/" + name);
    }
    size_t Read(char* buffer, size_t size) override
    {
        ++m_shared->reads;
        if (m_shared->readDelayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_shared->readDelayMs.load()));
        // Hands out at most 1000 bytes a call. A 2048-byte file comes as 1000, 1000, 48 and then
        // 0; with cutAfter 1500 it comes as 1000, 500 and then 0.
        const size_t n = std::min({size, m_limit - m_pos, static_cast<size_t>(1000)});
        std::copy(m_bytes.data() + m_pos, m_bytes.data() + m_pos + n, buffer);
        m_pos += n;
        return n;
    }
    void CloseFile() override { m_bytes.clear(); }
    void Disconnect() override { m_bytes.clear(); }

private:
    std::shared_ptr<Shared> m_shared;
    std::string m_bytes;
    size_t m_pos = 0;
    size_t m_limit = 0;
};

// A unit with a version; an upgrade records the file it was given and the
// bytes in it at that moment, and reports the new version afterwards.
class FakeUnit : public UnitAccess {
public:
    // While holdLoader is set, UpgradeFirmware stays between its 50 and 100 percent reports.
    // inLoader is true for the whole call, so a test can act in the middle of a flash.
    struct Shared {
        bool connected = true;
        int version = 107;
        int beta = 2;
        bool loaderOk = true;
        std::vector<std::string> flashed;
        std::vector<std::string> flashedBytes;
        std::atomic<bool> holdLoader{false};
        std::atomic<bool> inLoader{false};
    };

    explicit FakeUnit(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}

    bool GetSoftwareVersion(std::string& text, int& version, int& beta) override
    {
        if (!m_shared->connected)
            return false;
        text = "Vortel Pro fake unit";
        version = m_shared->version;
        beta = m_shared->beta;
        return true;
    }
    bool UpgradeFirmware(const std::string& path, ZantUSBMessageCallback message, ZantUSBProgressCallback progress,
                         ZantUSBDoneCallback done, void* user) override
    {
        // A disconnected unit fails at once, without calling any callback.
        if (!m_shared->connected)
            return false;
        m_shared->inLoader = true;
        m_shared->flashed.push_back(path);
        // The bytes are read at the time of the call, so later changes to the file don't alter
        // what was recorded.
        m_shared->flashedBytes.push_back(ReadFile(path));
        message(user, "Loading File");
        progress(user, 50);
        while (m_shared->holdLoader)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        progress(user, 100);
        message(user, "Found unit");
        // done reports loaderOk, so a test can make the loader fail while every callback still
        // runs.
        done(user, m_shared->loaderOk);
        m_shared->inLoader = false;
        return true;
    }
    std::string LastError() override { return m_shared->connected ? "No error" : "Not connected"; }

private:
    std::shared_ptr<Shared> m_shared;
};

class FakeInstaller : public InstallerStarter {
public:
    // With ok false, Start fails with the error a non-executable file gives; otherwise each path
    // started is recorded.
    struct Shared {
        bool ok = true;
        std::vector<std::string> started;
    };
    explicit FakeInstaller(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}
    bool Start(const wxString& path, wxString& error) override
    {
        if (!m_shared->ok) {
            error = "installer did not start: Exec format error";
            return false;
        }
        m_shared->started.push_back(std::string(path.utf8_str()));
        return true;
    }

private:
    std::shared_ptr<Shared> m_shared;
};

// Runs the GUI thread's events until done() or the time is up.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 20000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // Yield handles pending events, wxWakeUpIdle makes idle handlers run, and the short sleep
        // gives other threads time to post events.
        wxTheApp->Yield(true);
        wxWakeUpIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One more Yield handles events posted just as done became true.
    wxTheApp->Yield(true);
    return true;
}

inline bool IsWaitingState(int state)
{
    // The states RunAgainst treats as waiting for the user.
    return state == 1 || state == 13 || state == 19 || state == 24 || state == 30 || state == 33 || state == 34;
}

inline void Click(UpdaterDialog* dialog, int id)
{
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    // Sends the button event straight to the button's own handlers. As a command event it then
    // reaches the dialog, as a real press's would.
    button->ProcessWindowEvent(event);
}

inline wxString LogOf(Updater& updater)
{
    return updater.GetDialog()->m_UpdateLogText->GetValue();
}

// Expects the texts in the log in this order.
inline void ExpectInOrder(const wxString& log, const std::vector<wxString>& texts)
{
    size_t from = 0;
    for (const wxString& text : texts) {
        // Each search starts after the previous match, so the texts must appear in this order
        // without overlapping. For example, in the log "ab" the list {"b","a"} fails, because "a"
        // is searched for from position 2.
        const size_t at = log.find(text, from);
        EXPECT_NE(at, wxString::npos) << "missing after position " << from << ": \"" << text << "\"\nlog:\n" << log;
        // Stops at the first missing text, so one gap does not cause a failure for every text
        // after it.
        if (at == wxString::npos)
            return;
        from = at + text.length();
    }
}
