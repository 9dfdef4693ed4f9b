// The updater's pieces that need no thread: update.txt, the checks of what
// was downloaded, the completion markers, the settings and the prompt.
#include <map>

#include <wx/config.h>

#include "MessageBoxRecorder.h"
#include "Preferences.h"
#include "UpdateCheck.h"
#include "UpdaterRig.h"
#include "UpdaterHost.h"
#include "UpdaterSettings.h"

namespace {

// Copies the pairs into a std::map, so two results compare equal whatever order UpdateInfo keeps
// its pairs in.
std::map<wxString, wxString> Sorted(const Updater::UpdateInfo& info)
{
    std::map<wxString, wxString> sorted;
    for (const auto& kv : info)
        sorted[kv.first] = kv.second;
    return sorted;
}

TEST(UpdateInfoTest, PairsReadTheSameWhateverTheSpacing)
{
    Updater::UpdateInfo lf, crlf;
    // Both texts hold the same three pairs. One uses LF and single spaces; the other uses CRLF,
    // tabs, runs of spaces, blank lines, a different order and no final newline.
    Updater::ParseUpdateInfo("A 1\nB two\nEXTRA x\n", lf);
    Updater::ParseUpdateInfo("\r\n  EXTRA\tx\r\nB  two\r\n\r\nA\t1", crlf);
    EXPECT_EQ(Sorted(lf), Sorted(crlf));
    EXPECT_EQ(lf["B"], "two");

    Updater::UpdateInfo info;
    // Tokens alternate key and value. K is set twice and keeps the later value, and LAST, left
    // without a value, gets an empty one.
    Updater::ParseUpdateInfo("K first K second LAST", info);
    EXPECT_EQ(info["K"], "second");
    ASSERT_EQ(info.count("LAST"), 1u);
    EXPECT_EQ(info["LAST"], "");
    // Parsing into a filled info clears it first, so empty text leaves nothing behind.
    Updater::ParseUpdateInfo("", info);
    EXPECT_TRUE(info.empty());
}

TEST(UpdateInfoTest, NumbersAreWholeDecimalTokens)
{
    // Only plain base-ten integers that fit in an int are accepted. A decimal point, a hex prefix,
    // trailing letters, empty text or a value above 2147483647 is refused.
    const struct {
        const char* token;
        bool valid;
        int value;
    } cases[] = {{"200", true, 200},
                 {"0", true, 0},
                 {"-1", true, -1},
                 {"2.00", false, 0},
                 {"0x10", false, 0},
                 {"12a", false, 0},
                 {"", false, 0},
                 {"99999999999", false, 0},
                 {"2147483647", true, 2147483647}};
    for (const auto& c : cases) {
        Updater::UpdateInfo info;
        info["N"] = c.token;
        // Preset to -7; the value is compared only when the token is valid, since a refused token
        // promises nothing about it.
        int value = -7;
        EXPECT_EQ(Updater::ReadNumber(info, "N", value), c.valid) << c.token;
        if (c.valid) {
            EXPECT_EQ(value, c.value) << c.token;
        }
    }
    int value = 0;
    // A key that is absent is refused as well.
    EXPECT_FALSE(Updater::ReadNumber(Updater::UpdateInfo(), "N", value));
}

TEST(UpdateVerifierTest, OnlyPlainNamesAreSafe)
{
    // These cases allow letters, digits, '.', '-', '_' and '+', and a leading dot. They refuse
    // empty names, '.', '..', either path separator, spaces, tabs, ';', '~' and non-ASCII letters.
    // A name ending in .trust, the completion marker's suffix, is refused, while .trust in the
    // middle is fine.
    const struct {
        const char* name;
        bool safe;
    } cases[] = {{"vtpro-2.01_b+1.bin", true},
                 {"Setup.EXE", true},
                 {"a", true},
                 {".hidden", true},
                 {"", false},
                 {".", false},
                 {"..", false},
                 {"../x", false},
                 {"a/b", false},
                 {"a\\b", false},
                 {"/abs", false},
                 {"a b", false},
                 {"x.trust", false},
                 {"x.trust.bin", true},
                 {"a~part", false},
                 {"na\xc3\xafve", false},
                 {"a\tb", false},
                 {"semi;colon", false}};
    for (const auto& c : cases)
        EXPECT_EQ(UpdateVerifier::IsSafeFileName(wxString::FromUTF8(c.name)), c.safe) << c.name;
}

TEST(UpdateVerifierTest, SignatureProvesTheExactTextAndKey)
{
    TestKey key;
    TestKey other;
    const std::string text = "STABLE_PRO_FIRMWARE fw.bin\n";
    const std::string signature = key.Sign(text);
    // Only the exact text with the signer's full public key verifies. Each of these fails: a
    // trailing space, another key, a signature cut to 63 bytes, one flipped bit, a key missing its
    // first byte of hex, or a key made of non-hex letters.
    EXPECT_TRUE(UpdateVerifier::VerifySignature(text, signature, key.PublicHex()));
    EXPECT_FALSE(UpdateVerifier::VerifySignature(text + " ", signature, key.PublicHex()));
    EXPECT_FALSE(UpdateVerifier::VerifySignature(text, signature, other.PublicHex()));
    EXPECT_FALSE(UpdateVerifier::VerifySignature(text, signature.substr(0, 63), key.PublicHex()));
    std::string flipped = signature;
    flipped[10] ^= 1;
    EXPECT_FALSE(UpdateVerifier::VerifySignature(text, flipped, key.PublicHex()));
    EXPECT_FALSE(UpdateVerifier::VerifySignature(text, signature, key.PublicHex().substr(2)));
    EXPECT_FALSE(UpdateVerifier::VerifySignature(text, signature, std::string(64, 'z')));
    // The program's own key is a real point, not a placeholder.
    EXPECT_FALSE(UpdateVerifier::VerifySignature(text, signature, UpdaterSettings::MAKER_PUBLIC_KEY));
}

TEST(UpdateVerifierTest, DigestsOfFiles)
{
    TempFolder dir;
    WriteFile(dir / "abc", "abc");
    // The SHA-256 of the three bytes abc, a standard test value.
    const std::string abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    EXPECT_EQ(UpdateVerifier::FileSha256(dir / "abc"), abc);
    // The comparison ignores hex case, and a digest one character short does not match.
    EXPECT_TRUE(UpdateVerifier::FileMatches(dir / "abc", wxString(abc).Upper()));
    EXPECT_FALSE(UpdateVerifier::FileMatches(dir / "abc", Sha256("abd")));
    EXPECT_FALSE(UpdateVerifier::FileMatches(dir / "abc", abc.substr(1)));
    // A missing file has an empty digest and matches nothing.
    EXPECT_EQ(UpdateVerifier::FileSha256(dir / "missing"), "");
    EXPECT_FALSE(UpdateVerifier::FileMatches(dir / "missing", abc));
}

TEST(TrustTest, MarkerTellsACompleteDownload)
{
    TempFolder dir;
    const wxFileName file(dir / "fw.bin");
    // The second argument selects the action, as traced here. 2 writes fw.bin.trust beside an
    // existing file, or nothing if the file is absent. 0 reports whether that marker is present. 1
    // removes the marker and returns false, leaving the file itself.
    EXPECT_FALSE(Updater::Trust(file, 2)) << "no marker without the file";
    EXPECT_FALSE(wxFileExists(dir / "fw.bin.trust"));
    WriteFile(file.GetFullPath(), "image");
    EXPECT_FALSE(Updater::Trust(file, 0));
    EXPECT_TRUE(Updater::Trust(file, 2));
    EXPECT_EQ(ReadFile(dir / "fw.bin.trust"), "path");
    EXPECT_TRUE(Updater::Trust(file, 0));
    EXPECT_FALSE(Updater::Trust(file, 1));
    EXPECT_FALSE(wxFileExists(dir / "fw.bin.trust"));
    EXPECT_TRUE(wxFileExists(file.GetFullPath()));
}

TEST(UpdaterSettingsTest, AnUnconfiguredProgramNamesNoRealHost)
{
    Preferences preferences;
    // With these keys deleted the defaults apply: a host under the reserved .example domain, port
    // 21 and the /products/vtpro folder.
    for (const char* key : {UpdaterSettings::KEY_HOST, UpdaterSettings::KEY_PORT, UpdaterSettings::KEY_FOLDER,
                            UpdaterSettings::KEY_USER, UpdaterSettings::KEY_PASSWORD})
        preferences.Delete(key);
    UpdaterSettings settings = UpdaterSettings::Load(preferences);
    EXPECT_TRUE(settings.host.EndsWith(".example"));
    EXPECT_EQ(settings.port, 21);
    EXPECT_EQ(settings.folder, "/products/vtpro");
    EXPECT_EQ(settings.user.length(), 7u);
    EXPECT_EQ(settings.password.length(), 7u);

    preferences.WriteString(UpdaterSettings::KEY_HOST, "127.0.0.1");
    preferences.WriteInt(UpdaterSettings::KEY_PORT, 2121);
    preferences.WriteString(UpdaterSettings::KEY_PASSWORD, "secret1");
    settings = UpdaterSettings::Load(preferences);
    EXPECT_EQ(settings.host, "127.0.0.1");
    EXPECT_EQ(settings.port, 2121);
    EXPECT_EQ(settings.password, "secret1");
    // A port of 70000, beyond the TCP range, falls back to 21.
    preferences.WriteInt(UpdaterSettings::KEY_PORT, 70000);
    EXPECT_EQ(UpdaterSettings::Load(preferences).port, 21);
    // The keys written here are deleted again, so later tests find the defaults.
    for (const char* key : {UpdaterSettings::KEY_HOST, UpdaterSettings::KEY_PORT, UpdaterSettings::KEY_PASSWORD})
        preferences.Delete(key);
}

TEST(UpdateCheckTest, PromptsOncePerRunForOldFirmwareOnly)
{
    const struct {
        int version;
        bool due;
    } cases[] = {{-1, false}, {0, false}, {1, true}, {101, true}, {102, false}, {200, false}};
    for (const auto& c : cases) {
        bool prompted = false;
        EXPECT_EQ(UpdateCheck::PromptDue(c.version, prompted), c.due) << c.version;
        EXPECT_FALSE(UpdateCheck::PromptDue(c.version, prompted)) << "second time " << c.version;
    }
}

}  // namespace

namespace {

class RecordingHost : public UpdaterHost {
public:
    // Records each notification from the updater in order, and reports no device job as running.
    wxWindow* UpdaterParent() override { return nullptr; }
    void EnterUpdating() override { calls.push_back("enter"); }
    void LeaveUpdating() override { calls.push_back("leave"); }
    bool IsDeviceJobRunning() override { return false; }
    void ForgetUnitVersion() override { calls.push_back("forget"); }
    void CloseForInstaller() override { calls.push_back("close"); }
    std::vector<std::string> calls;
};

TEST(UpdateCheckTest, RunHoldsDeviceJobsBackAndForgetsTheUnitVersion)
{
    RecordingHost host;
    Preferences preferences;
    MessageBoxRecorder answer;
    // Run returns false after exactly one message box, and calls enter, forget and leave in that
    // order, so the unit's version is forgotten while updating is entered.
    EXPECT_FALSE(UpdateCheck::Run(host, preferences));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"enter", "forget", "leave"}));
    ASSERT_EQ(answer.Boxes().size(), 1u);
    EXPECT_EQ(answer.Boxes()[0].title, "Vortel Pro Software Update");
}

TEST(UpdateCheckTest, AsksBeforeUpdating)
{
    RecordingHost host;
    MessageBoxRecorder answer;
    // The box's title and message are captured by the recorder, so no real dialog waits for an
    // answer.
    UpdateCheck::AskToUpdate(host);
    ASSERT_EQ(answer.Boxes().size(), 1u);
    EXPECT_EQ(answer.Boxes()[0].title, "Software Update");
    EXPECT_EQ(answer.Boxes()[0].message, "Vortel Pro software update needed\nUpdate now?");
}

}  // namespace
