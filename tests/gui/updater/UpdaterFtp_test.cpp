// The whole procedure over FTP from a local server, with the emulated unit
// behind the device library and real installers.
#include <cstdlib>

#include <wx/filefn.h>

#include "FirmwareWriter.h"
#include "LocalFtpServer.h"
#include "UpdaterRig.h"
#include "ZantUSB.h"

namespace {

const char* const USER = "vtprtst";
const char* const PASSWORD = "T3st!pw";

class UpdaterFtpTest : public testing::Test {
public:
    // Start leaves the settings' folder at its default, which the settings test shows is
    // /products/vtpro, so the server rooted at root/ftp serves exactly this product folder.
    UpdaterFtpTest() : product(root / "ftp/products/vtpro", key), firmware(2048, 111, 9)
    {
        // root/bin is the download folder Start hands to the updater.
        wxFileName::Mkdir(root / "bin", 0700);
        const std::vector<uint8_t> bytes = firmware.bytes();
        firmwareBytes.assign(bytes.begin(), bytes.end());
    }

    void SetUp() override
    {
        // Device-library state is cleaned before each test, and the emulated unit is pointed at a
        // folder inside this test's own root.
        ZantUSBCleanUp();
        setenv("VTPRO_EMULATED_UNIT", std::string((root / "unit").utf8_str()).c_str(), 1);
        setenv("VTPRO_LINK_TIME_SCALE", "0.05", 1);
    }

    void TearDown() override
    {
        // Releases the updater before the device library is cleaned up and the variables are
        // removed, so the next test finds none of them.
        updater.reset();
        ZantUSBCleanUp();
        unsetenv("VTPRO_EMULATED_UNIT");
        unsetenv("VTPRO_LINK_TIME_SCALE");
    }

    void Start(int port)
    {
        UpdaterSettings settings;
        settings.host = "127.0.0.1";
        settings.port = port;
        settings.user = USER;
        settings.password = PASSWORD;
        // Two seconds keeps the silent-server case well inside the thirty seconds RefusedUpdates
        // allows.
        settings.timeoutSeconds = 2;
        settings.publicKeyHex = key.PublicHex();
        settings.downloadFolder = root / "bin";
        settings.bundledFolder = root / "bundled";
        settings.installerPauseMs = 0;
        updater = std::make_unique<Updater>(settings, nullptr);
        updater->CreateDialog(nullptr)->Show();
        // Every percent notified is recorded in order. Skip lets the event go on to its other
        // handlers, and FullFirmwareUpdate relies on this when it finds the gauge at 100.
        updater->Bind(
            wxEVT_UPDATE_NOTIFY,
            [this](wxNotifyEvent& event) {
                percents.push_back(event.GetInt());
                event.Skip();
            },
            ID_UPDATER_NOTIFY_INT);
    }

    // Presses OK whenever asked until the procedure ends.
    int RunToEnd(const std::vector<std::string>& cut = {})
    {
        // The server exists only for this call, so it is stopped once the procedure has ended.
        LocalFtpServer server(std::string((root / "ftp").utf8_str()), USER, PASSWORD, cut);
        EXPECT_GT(server.Port(), 0) << "the local FTP server did not start";
        return RunAgainst(server.Port());
    }

    int RunAgainst(int port)
    {
        Start(port);
        for (;;) {
            // Waits up to a minute for each stop. On a timeout the expectation reports the state
            // and the log, and the state reached is still examined below.
            EXPECT_TRUE(PumpUntil([this] { return IsWaitingState(updater->GetState()); }, 60000))
                << "stuck in state " << updater->GetState() << "\n"
                << LogOf(*updater);
            const int state = updater->GetState();
            // States 33 and 34 end the run although they count as waiting states, and so does any
            // state that is not a waiting one. Every other waiting state is answered with OK.
            if (!IsWaitingState(state) || state == 33 || state == 34)
                return state;
            Click(updater->GetDialog(), ID_UPDATEOKBUTTON);
        }
    }

    std::string UnitVersion()
    {
        std::string text;
        int version = 0;
        int beta = 0;
        EXPECT_TRUE(ZantUSBGetSoftwareVersion(text, version, beta)) << ZantUSBGetLastError();
        // For example, version 107 and beta 2 give "107.2".
        return std::to_string(version) + "." + std::to_string(beta);
    }

    // A program that leaves a mark when it runs.
    std::string Script() const
    {
        // The file named ran exists only if this script was executed, so tests check for it to
        // tell whether an installer was started.
        return "#!/bin/sh\necho started > '" + std::string((root / "ran").utf8_str()) + "'\n";
    }

    // Members are built in declaration order: root must come before product, which uses its path,
    // and key must come before product, which keeps a reference to it.
    TempFolder root;
    TestKey key;
    ProductFolder product;
    FirmwareWriter firmware;
    std::string firmwareBytes;
    std::unique_ptr<Updater> updater;
    std::vector<int> percents;
};

TEST_F(UpdaterFtpTest, FullFirmwareUpdate)
{
    // The emulated unit starts at 107.2, below the 111.9 published next. The GUI version defaults
    // to 200, which counts as current, so only the firmware needs updating.
    EXPECT_EQ(UnitVersion(), "107.2");
    product.AddFile("vtpro-fw.bin", firmwareBytes);
    product.AddFile("vtpro-setup.sh", Script());
    product.Publish(StableKeys(111, 9));
    EXPECT_EQ(RunToEnd(), 33);
    const wxString log = LogOf(*updater);
    ExpectInOrder(
        log,
        {"Connecting to update server 127.0.0.1... success\n", "Getting latest version info... success\n",
         "    Vortel Pro stable V1.11b9\n",
         "Reading Vortel Pro version info... success\n    Vortel Pro emulated unit\n", "    VTProArranger - current\n",
         "    Vortel Pro - needs update\n", "Checking for bundled or downloaded firmware... not found\n",
         "Getting latest firmware... success\n", "Click OK to update Vortel Pro or Cancel to quit...\n",
         "Running loader...\n", "Loading File " + (root / "bin/vtpro-fw.bin") + "\n", "File Loaded successfully\n",
         "Sending start message\n", "Sending 2 data blocks\n", "Programming Flash...\n", "Resetting device...\n",
         "Found unit: Vortel Pro emulated unit\n", "Sample rate = 96000.0\n", "Click Cancel to close"});
    // The password from the settings must never be written into the log.
    EXPECT_EQ(log.find(PASSWORD), wxString::npos);
    // The download's percents, then the loader's.
    const std::vector<int> loader = {2, 4, 6, 8, 10, 51, 90, 94, 97, 100};
    ASSERT_GT(percents.size(), loader.size());
    // The percents before the loader's ten belong to the download. For example, fourteen recorded
    // means four download percents, each larger than the one before, with the fourth equal to 100.
    const size_t download = percents.size() - loader.size();
    EXPECT_EQ(std::vector<int>(percents.begin() + static_cast<long>(download), percents.end()), loader);
    EXPECT_EQ(percents[download - 1], 100);
    for (size_t i = 1; i < download; ++i)
        EXPECT_LT(percents[i - 1], percents[i]);
    EXPECT_EQ(updater->GetDialog()->m_UpdateGauge->GetValue(), 100);
    EXPECT_EQ(ReadFile(root / "bin/vtpro-fw.bin"), firmwareBytes);
    // Trust with 0 reports whether the completion marker is present, as TrustTest shows, so a
    // completed download must have left it.
    EXPECT_TRUE(Updater::Trust(wxFileName(root / "bin/vtpro-fw.bin"), 0));
    EXPECT_EQ(UnitVersion(), "111.9");
    // Only firmware was updated, so the installer script never ran.
    EXPECT_FALSE(wxFileExists(root / "ran"));
}

TEST_F(UpdaterFtpTest, NoUpdateNeeded)
{
    product.AddFile("vtpro-fw.bin", firmwareBytes);
    product.AddFile("vtpro-setup.sh", Script());
    // The published versions equal the unit's 107.2, so the run stops without fetching any
    // firmware.
    product.Publish(StableKeys(107, 2));
    EXPECT_EQ(RunToEnd(), 33);
    ExpectInOrder(LogOf(*updater),
                  {"    VTProArranger - current\n", "    Vortel Pro - current\n", "Click Cancel to close"});
    EXPECT_EQ(LogOf(*updater).find("Getting latest firmware"), wxString::npos);
    EXPECT_FALSE(wxFileExists(root / "bin/vtpro-fw.bin"));
    EXPECT_EQ(UnitVersion(), "107.2");
}

// Each refused with its message; the unit keeps its firmware and nothing
// is started.
TEST_F(UpdaterFtpTest, RefusedUpdates)
{
    const struct {
        const char* name;
        std::function<void(UpdaterFtpTest&)> setup;
        std::vector<std::string> cut;
        bool silentServer;
        std::vector<wxString> log;
    } cases[] = {
        {"bad signature",
         [](UpdaterFtpTest& t) {
             // GUI version 201 is newer than this program, so in every case both the firmware and
             // the program have something to fetch.
             const std::string text = t.product.Publish(StableKeys(111, 9, 201, 0));
             std::string signature = t.key.Sign(text);
             // One bit of the first byte is flipped after signing, so the text is intact but the
             // signature no longer matches it.
             signature[0] ^= 0x40;
             t.product.PublishText(text, signature);
         },
         {},
         false,
         {"Getting latest version info... failed, aborting\n", "    error: update info is not signed by the maker\n"}},
        {"wrong digest",
         [](UpdaterFtpTest& t) {
             t.product.Publish(StableKeys(111, 9, 201, 0));
             FirmwareWriter other(2048, 66, 6);
             const std::vector<uint8_t> bytes = other.bytes();
             // The digest line was written for the real image, so replacing the file afterwards
             // leaves update.txt validly signed but naming the wrong digest.
             WriteFile(t.product.Path() + "/vtpro-fw.bin", std::string(bytes.begin(), bytes.end()));
         },
         {},
         false,
         {"Getting latest firmware... failed, aborting\n",
          "    error: firmware file does not match its digest in update info\n"}},
        {"unsafe file name",
         [](UpdaterFtpTest& t) {
             auto keys = StableKeys(111, 9, 201, 0);
             // keys[0] is STABLE_GUI_SOFTWARE_WIN, so the installer's name climbs out of the
             // download folder.
             keys[0].second = "../../../../tmp/vtpro-setup.sh";
             t.product.Publish(keys);
         },
         {},
         false,
         {"    error: unsafe file name in update info: ../../../../tmp/vtpro-setup.sh\n"}},
        {"cut-off download",
         [](UpdaterFtpTest& t) { t.product.Publish(StableKeys(111, 9, 201, 0)); },
         {"vtpro-fw.bin"},
         false,
         {"Getting latest firmware... failed, aborting\n", "    error: firmware download cut off\n"}},
        {"server does not answer",
         [](UpdaterFtpTest& t) { t.product.Publish(StableKeys(111, 9, 201, 0)); },
         {},
         true,
         {"Connecting to update server 127.0.0.1... failed, aborting\n", "    error: connection failed\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The download folder is emptied and both files rewritten for each case, because an
        // earlier case may have left a download or overwritten the firmware.
        wxFileName::Rmdir(root / "bin", wxPATH_RMDIR_RECURSIVE);
        wxFileName::Mkdir(root / "bin", 0700);
        product.AddFile("vtpro-fw.bin", firmwareBytes);
        product.AddFile("vtpro-setup.sh", Script());
        c.setup(*this);
        int state;
        const auto start = std::chrono::steady_clock::now();
        if (c.silentServer) {
            // The silent server lives only inside this branch, for as long as the run against it
            // lasts.
            SilentServer silent;
            state = RunAgainst(silent.Port());
        } else {
            state = RunToEnd(c.cut);
        }
        // Each refusal must arrive within thirty seconds, including the connection timeout.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
        EXPECT_EQ(state, 33);
        ExpectInOrder(LogOf(*updater), c.log);
        ExpectInOrder(LogOf(*updater), {"Click Cancel to close"});
        EXPECT_EQ(LogOf(*updater).find("Running loader"), wxString::npos);
        // No refused case may leave a completion marker for the firmware.
        EXPECT_FALSE(Updater::Trust(wxFileName(root / "bin/vtpro-fw.bin"), 0));
        // The updater is released before the unit is read directly.
        updater.reset();
        EXPECT_EQ(UnitVersion(), "107.2");
        EXPECT_FALSE(wxFileExists(root / "ran"));
    }
}

TEST_F(UpdaterFtpTest, InstallerHandOver)
{
    product.AddFile("vtpro-fw.bin", firmwareBytes);
    product.AddFile("vtpro-setup.sh", Script());
    // The unit's firmware 107.2 is current and the program's 201 is newer, so the run goes on to
    // the installer.
    product.Publish(StableKeys(107, 2, 201, 0));
    EXPECT_EQ(RunToEnd(), Updater::STATE_CLOSED);
    ExpectInOrder(LogOf(*updater), {"    VTProArranger - needs update\n", "Getting latest software... success\n",
                                    "Click OK to exit and install VTProArranger or Cancel to quit...\n",
                                    "Running installer...\n", "Shutting down...\n"});
    EXPECT_TRUE(updater->InstallStarted());
    // After handing over to the installer, the updater thread exits with 1;
    // InstallerThatCannotStart expects null instead.
    EXPECT_EQ(updater->Wait(), reinterpret_cast<wxThread::ExitCode>(1));
    // The script runs on its own, so the test waits up to ten seconds for its mark.
    EXPECT_TRUE(PumpUntil([this] { return wxFileExists(root / "ran"); }, 10000));
    EXPECT_EQ(ReadFile(root / "ran"), "started\n");
}

TEST_F(UpdaterFtpTest, InstallerThatCannotStartKeepsTheProgramOpen)
{
    product.AddFile("vtpro-fw.bin", firmwareBytes);
    // Text with no #! line cannot be executed, so starting it fails with the system's Exec format
    // error.
    product.AddFile("vtpro-setup.sh", "this is not a program\n");
    product.Publish(StableKeys(107, 2, 201, 0));
    EXPECT_EQ(RunToEnd(), 33);
    ExpectInOrder(
        LogOf(*updater),
        {"Getting latest software... success\n", "Running installer...\n", "Installer not started, aborting\n",
         "    error: installer did not start: Exec format error\n", "Click Cancel to close"});
    EXPECT_FALSE(updater->InstallStarted());
    EXPECT_TRUE(updater->GetDialog()->IsShown());
    // The run stops at 33 with the dialog still open, so the thread is asked to stop before the
    // test waits for it.
    updater->RequestStop();
    EXPECT_EQ(updater->Wait(), nullptr);
}

}  // namespace
