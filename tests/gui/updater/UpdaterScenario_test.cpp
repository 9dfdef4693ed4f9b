// The update procedure against a fake server, unit and installer: each
// scenario runs the real worker thread and the real dialog, pressing OK
// whenever the procedure waits for it.
#include <wx/filefn.h>
#include <wx/uiaction.h>

#include "UpdaterHost.h"
#include "UpdaterRig.h"

namespace {

// A readable prefix plus 3000 filler bytes makes 3020 bytes, so the cut at 1500 bytes below stops
// a download about halfway; every flashed image is compared against this exact string.
const std::string FIRMWARE = std::string("VTFW firmware image ") + std::string(3000, 'f');
const std::string SOFTWARE = "#!/bin/sh\necho installing\n";

// Stub host for the updater: its callbacks do nothing, the updater gets no parent window, and only
// the device-job check can be steered by a test.
class FakeHost : public UpdaterHost {
public:
    wxWindow* UpdaterParent() override { return nullptr; }
    void EnterUpdating() override {}
    void LeaveUpdating() override {}
    bool IsDeviceJobRunning() override { return jobRunning; }
    void ForgetUnitVersion() override {}
    void CloseForInstaller() override {}
    // Atomic because the test thread flips it while the updater's worker thread polls
    // IsDeviceJobRunning.
    std::atomic<bool> jobRunning{false};
};

// Sets up one updater run on a private temporary folder: server is what the fake server serves,
// bin receives downloads and bundled holds shipped files. The fakes' shared states outlive the
// updater, so a test can set them up before Start and read counters after a reset.
struct UpdateRun {
    UpdateRun()
        : product(root / "server", key),
          server(std::make_shared<FakeServer::Shared>()),
          unit(std::make_shared<FakeUnit::Shared>()),
          installer(std::make_shared<FakeInstaller::Shared>())
    {
        // The fake server serves whatever the product folder holds, so Publish and AddFile calls
        // decide what the updater sees.
        server->folder = product.Path();
        wxFileName::Mkdir(root / "bin", 0700);
        wxFileName::Mkdir(root / "bundled", 0700);
    }

    // The updater's worker and dialog refer to host and the shared fakes, so it is destroyed
    // before any other member.
    ~UpdateRun() { updater.reset(); }

    // Builds a fresh updater from the current folders and key and shows its dialog; a second run
    // on the same object works only after updater.reset().
    void Start()
    {
        UpdaterSettings settings;
        // The run accepts only update info signed with this test key, which the signature
        // scenarios rely on.
        settings.publicKeyHex = key.PublicHex();
        settings.downloadFolder = root / "bin";
        settings.bundledFolder = root / "bundled";
        settings.installerPauseMs = 0;
        settings.host = "fake.example";
        updater =
            std::make_unique<Updater>(settings, std::make_unique<FakeServer>(server), std::make_unique<FakeUnit>(unit),
                                      std::make_unique<FakeInstaller>(installer), &host);
        updater->CreateDialog(nullptr)->Show();
    }

    // Presses OK at every question until the procedure ends; atWait sees
    // each waiting state first.
    int RunToEnd(const std::function<void(int)>& atWait = nullptr)
    {
        Start();
        for (;;) {
            // A failed wait is reported with the state and the full log, but the loop goes on with
            // whatever state it finds.
            EXPECT_TRUE(PumpUntil([this] { return IsWaitingState(updater->GetState()); }))
                << "stuck in state " << updater->GetState() << "\n"
                << LogOf(*updater);
            const int state = updater->GetState();
            // A non-waiting state means the wait timed out; 33 and 34, the final states of every
            // scenario, also wait, but their last press is left to the caller.
            if (!IsWaitingState(state) || state == 33 || state == 34)
                return state;
            if (atWait)
                atWait(state);
            // Clicks OK in the dialog, which the worker thread takes as the answer to its current
            // question.
            Click(updater->GetDialog(), ID_UPDATEOKBUTTON);
        }
    }

    // Path of a file in the download folder, for example bin/vtpro-fw.bin under root.
    wxString Downloaded(const wxString& name) { return root / "bin/" + name; }

    TempFolder root;
    TestKey key;
    ProductFolder product;
    std::shared_ptr<FakeServer::Shared> server;
    std::shared_ptr<FakeUnit::Shared> unit;
    std::shared_ptr<FakeInstaller::Shared> installer;
    FakeHost host;
    std::unique_ptr<Updater> updater;
};

// One table row: the setup run before Start, the state the run must end in, log lines that must
// appear in this order, how many images get flashed and installers started, and an optional hook
// called at each waiting state before OK.
struct Scenario {
    const char* name;
    std::function<void(UpdateRun&)> setup;
    int finalState;
    std::vector<wxString> log;
    size_t flashes;
    size_t installs;
    std::function<void(UpdateRun&, int)> atWait;
};

// Combines the gtest fixture with UpdateRun so that the TEST_F bodies below reach root, product
// and the fakes directly.
class UpdaterScenarioTest : public testing::Test, public UpdateRun {};

// Puts the firmware and installer in the product folder; Publish must follow so that the update
// info names them.
void Files(UpdateRun& t)
{
    t.product.AddFile("vtpro-fw.bin", FIRMWARE);
    t.product.AddFile("vtpro-setup.sh", SOFTWARE);
}

const Scenario SCENARIOS[] = {
    {"everything current",
     [](UpdateRun& t) {
         Files(t);
         // Two numbers set only the unit's firmware entry; 107 and 2 appear in the log as stable
         // V1.07b2 and match the unit, so nothing is offered.
         t.product.Publish(StableKeys(107, 2));
     },
     33,
     {"Click OK to continue update or Cancel to quit...\n", "Connecting to update server fake.example... success\n",
      "Getting latest version info... success\n", "    VTProArranger stable V2.00\n", "    Vortel Pro stable V1.07b2\n",
      "Reading Vortel Pro version info... success\n    Vortel Pro fake unit\n", "Checking versions...\n",
      "    VTProArranger - current\n", "    Vortel Pro - current\n", "Click Cancel to close"},
     0,
     0,
     nullptr},
    {"firmware needs an update",
     [](UpdateRun& t) {
         Files(t);
         // Same files as the first row, but 111 and 9 are newer than the unit, so the firmware is
         // downloaded and flashed once.
         t.product.Publish(StableKeys(111, 9));
     },
     33,
     {"    Vortel Pro - needs update\n", "Checking for bundled or downloaded firmware... not found\n",
      "Getting latest firmware... success\n", "Click OK to update Vortel Pro or Cancel to quit...\n",
      "Running loader...\n", "Loading File\n", "Found unit\n", "Click Cancel to close"},
     1,
     0,
     nullptr},
    {"bad signature",
     [](UpdateRun& t) {
         Files(t);
         const std::string text = t.product.Publish(StableKeys(111, 9));
         // The signature is valid for the text plus a space, not for the text served, so
         // verification fails and nothing is fetched.
         t.product.PublishText(text, t.key.Sign(text + " "));
     },
     33,
     {"Getting latest version info... failed, aborting\n", "    error: update info is not signed by the maker\n",
      "Click Cancel to close"},
     0,
     0,
     nullptr},
    {"signed with another key",
     [](UpdateRun& t) {
         Files(t);
         TestKey other;
         const std::string text = t.product.Publish(StableKeys(111, 9));
         // A correct signature from a key the updater was not given must be refused just like a
         // broken one.
         t.product.PublishText(text, other.Sign(text));
     },
     33,
     {"    error: update info is not signed by the maker\n"},
     0,
     0,
     nullptr},
    {"signature missing",
     [](UpdateRun& t) {
         Files(t);
         t.product.Publish(StableKeys(111, 9));
         wxRemoveFile(t.product.Path() + "/update.txt.sig");
     },
     33,
     {"    error: can't find update info signature file on server\n"},
     0,
     0,
     nullptr},
    {"wrong firmware digest",
     [](UpdateRun& t) {
         Files(t);
         t.product.Publish(StableKeys(111, 9));
         // Publish has already recorded the digest of FIRMWARE, so overwriting the file afterwards
         // makes the download mismatch it.
         WriteFile(t.product.Path() + "/vtpro-fw.bin", FIRMWARE + "tampered");
     },
     33,
     {"Getting latest firmware... failed, aborting\n",
      "    error: firmware file does not match its digest in update info\n", "Click Cancel to close"},
     0,
     0,
     nullptr},
    {"unsafe firmware name",
     [](UpdateRun& t) {
         Files(t);
         auto keys = StableKeys(111, 9);
         // Here the fourth key carries the firmware file name; a name that reaches out of the
         // server folder must stop the run.
         keys[3].second = "../vtpro-fw.bin";
         t.product.Publish(keys);
     },
     33,
     {"    error: unsafe file name in update info: ../vtpro-fw.bin\n"},
     0,
     0,
     nullptr},
    {"beta name of a marker",
     [](UpdateRun& t) {
         Files(t);
         auto keys = StableKeys(111, 9);
         // A name ending in .trust would collide with the marker that flags a download as
         // complete, so it is refused.
         keys.push_back({"BETA_PRO_FIRMWARE", "vtpro-fw.bin.trust"});
         t.product.Publish(keys);
     },
     33,
     {"    error: unsafe file name in update info: vtpro-fw.bin.trust\n"},
     0,
     0,
     nullptr},
    {"no digest for the firmware",
     [](UpdateRun& t) {
         Files(t);
         // false publishes the update info without file digests, so the firmware check fails
         // before any download.
         t.product.Publish(StableKeys(111, 9), false);
     },
     33,
     {"    Vortel Pro - needs update\n", "Checking firmware... failed, aborting\n",
      "    error: update info names no SHA-256 digest for vtpro-fw.bin\n"},
     0,
     0,
     nullptr},
    {"download cut off",
     [](UpdateRun& t) {
         Files(t);
         t.product.Publish(StableKeys(111, 9));
         // The fake server stops after 1500 of the 3020 bytes; the partial file must not survive,
         // which the loop checks after every run.
         t.server->cutAfter = 1500;
     },
     33,
     {"Getting latest firmware... failed, aborting\n", "    error: firmware download cut off\n"},
     0,
     0,
     nullptr},
    {"server refuses",
     [](UpdateRun& t) { t.server->refuseConnect = true; },
     33,
     {"Connecting to update server fake.example... failed, aborting\n", "    error: connection failed\n",
      "Click Cancel to close"},
     0,
     0,
     nullptr},
    {"update info over 8 KiB",
     [](UpdateRun& t) {
         Files(t);
         auto keys = StableKeys(111, 9);
         // The padding alone pushes the update info past 8192 bytes.
         keys.push_back({"PADDING", std::string(8200, 'x')});
         t.product.Publish(keys);
     },
     33,
     {"    error: update info file is larger than 8192 bytes\n"},
     0,
     0,
     nullptr},
    {"version not a whole number",
     [](UpdateRun& t) {
         Files(t);
         auto keys = StableKeys(111, 9);
         // The version is 2.00 instead of a whole number such as 200, which must make parsing
         // fail.
         keys[1].second = "2.00";
         t.product.Publish(keys);
     },
     33,
     {"Getting latest version info... failed, aborting\n", "    error: update info parse error\n"},
     0,
     0,
     nullptr},
    {"unit unplugged",
     [](UpdateRun& t) {
         Files(t);
         t.product.Publish(StableKeys(111, 9));
         // The unit's version can't be read, yet the run still compares the program version and
         // ends normally, with the unit reported as unknown.
         t.unit->connected = false;
     },
     33,
     {"Reading Vortel Pro version info... failed\n", "    error: Not connected\n",
      "    reset device by breaking power then try again\n", "    VTProArranger - current\n",
      "    Vortel Pro - unknown\n", "Click Cancel to close"},
     0,
     0,
     nullptr},
    {"loader fails",
     [](UpdateRun& t) {
         Files(t);
         t.product.Publish(StableKeys(111, 9));
         // This row still expects one entry in flashed next to the load error.
         t.unit->loaderOk = false;
     },
     33,
     {"Running loader...\n", "Found unit\n", " failed, aborting\n", "    error: Load failed\n"},
     1,
     0,
     nullptr},
    {"firmware changed before flashing",
     [](UpdateRun& t) {
         Files(t);
         t.product.Publish(StableKeys(111, 9));
     },
     33,
     {"Running loader...\n", " failed, aborting\n",
      "    error: firmware file does not match its digest in update info\n"},
     0,
     0,
     [](UpdateRun& t, int state) {
         // At the wait in state 19 the firmware has already been downloaded; swapping its bytes
         // there must make the check just before loading fail, so nothing is flashed.
         if (state == 19)
             WriteFile(t.Downloaded("vtpro-fw.bin"), FIRMWARE + "swapped");
     }},
    {"bundled firmware",
     [](UpdateRun& t) {
         Files(t);
         t.product.Publish(StableKeys(111, 9));
         // Only the bundled copy exists, because the server copy is removed, so a flash proves the
         // bundled file was used without any download.
         WriteFile(t.root / "bundled/vtpro-fw.bin", FIRMWARE);
         wxRemoveFile(t.product.Path() + "/vtpro-fw.bin");
     },
     33,
     {"Checking for bundled or downloaded firmware... found\n", "Running loader...\n"},
     1,
     0,
     nullptr},
    {"program needs an update",
     [](UpdateRun& t) {
         Files(t);
         // Four numbers also set the program entry; 201 and 0 are newer than the running program,
         // so the run ends in 34 after starting the installer once.
         t.product.Publish(StableKeys(107, 2, 201, 0));
     },
     34,
     {"    VTProArranger - needs update\n", "Checking for downloaded software... not found\n",
      "Getting latest software... success\n", "Click OK to exit and install VTProArranger or Cancel to quit...\n",
      "Running installer...\n", "Shutting down...\n"},
     0,
     1,
     nullptr},
    {"installer does not start",
     [](UpdateRun& t) {
         Files(t);
         t.product.Publish(StableKeys(107, 2, 201, 0));
         // The fake installer fails to start, so the run ends in 33 with no install counted.
         t.installer->ok = false;
     },
     33,
     {"Running installer...\n", "Installer not started, aborting\n",
      "    error: installer did not start: Exec format error\n", "Click Cancel to close"},
     0,
     0,
     nullptr},
    {"installer changed before starting",
     [](UpdateRun& t) {
         Files(t);
         t.product.Publish(StableKeys(107, 2, 201, 0));
     },
     33,
     {"Running installer...\n", "Installer not started, aborting\n",
      "    error: software file does not match its digest in update info\n"},
     0,
     0,
     [](UpdateRun& t, int state) {
         // Replaces the downloaded installer at state 30, before it is started, so the digest
         // check refuses to run it.
         if (state == 30)
             WriteFile(t.Downloaded("vtpro-setup.sh"), "#!/bin/sh\nrm -rf ~\n");
     }},
    {"this program is the offered beta",
     [](UpdateRun& t) {
         Files(t);
         auto keys = StableKeys(107, 2, 201, 0);
         // Beta keys with version 200 and 0, which the expected log classes as a beta for the
         // running program; a plain OK then installs the current software.
         keys.push_back({"BETA_GUI_SOFTWARE_WIN", "vtpro-beta.sh"});
         keys.push_back({"BETA_GUI_VERSION_U_WIN", "200"});
         keys.push_back({"BETA_GUI_VERSION_L_WIN", "0"});
         t.product.Publish(keys);
     },
     34,
     {"    VTProArranger beta V2.00\n", "    VTProArranger - beta\n",
      "Click OK to install current VTProArranger software or Shift+OK to keep beta version or Cancel to "
      "quit... install current\n",
      "Running installer...\n"},
     0,
     1,
     nullptr},
    {"beta entry without its versions offers none",
     [](UpdateRun& t) {
         Files(t);
         auto keys = StableKeys(107, 2);
         // A beta file with no version keys must be ignored, so the run reports everything
         // current.
         keys.push_back({"BETA_GUI_SOFTWARE_WIN", "vtpro-beta.sh"});
         t.product.Publish(keys);
     },
     33,
     {"    VTProArranger - current\n", "    Vortel Pro - current\n", "Click Cancel to close"},
     0,
     0,
     nullptr},
};

TEST(UpdaterScenarios, EachEndsAsExpected)
{
    // Each row gets its own UpdateRun, so folders, fakes and the updater never carry over between
    // scenarios.
    for (const Scenario& s : SCENARIOS) {
        SCOPED_TRACE(s.name);
        UpdateRun t;
        s.setup(t);
        UpdateRun* self = &t;
        // The hook reaches this run through self; rows without a hook pass an empty function, so
        // RunToEnd skips the call.
        const int state = t.RunToEnd(s.atWait ? std::function<void(int)>([&s, self](int st) { s.atWait(*self, st); })
                                              : std::function<void(int)>());
        EXPECT_EQ(state, s.finalState) << LogOf(*t.updater);
        ExpectInOrder(LogOf(*t.updater), s.log);
        EXPECT_EQ(t.unit->flashed.size(), s.flashes);
        EXPECT_EQ(t.installer->started.size(), s.installs);
        // InstallStarted must be true exactly when the row expects an installer start.
        EXPECT_EQ(t.updater->InstallStarted(), s.installs > 0);
        // Every flashed image must be byte-equal to FIRMWARE, whichever scenario ran.
        for (const std::string& bytes : t.unit->flashedBytes)
            EXPECT_EQ(bytes, FIRMWARE) << "only the maker's firmware is flashed";
        if (s.installs > 0) {
            // The installer must be started from the download folder, and the dialog must have
            // closed for it.
            EXPECT_EQ(t.installer->started[0], std::string(t.Downloaded("vtpro-setup.sh").utf8_str()));
            EXPECT_FALSE(t.updater->GetDialog()->IsShown());
        }
        // Only for rows that end in 33 without flashing: a download left behind with its trust
        // marker must still hold the genuine bytes.
        if (s.flashes == 0 && s.finalState == 33) {
            // Whatever failed left nothing that a later run would trust.
            wxFileName fw(t.Downloaded("vtpro-fw.bin"));
            if (wxFileExists(fw.GetFullPath()) && Updater::Trust(fw, 0)) {
                EXPECT_TRUE(UpdateVerifier::FileMatches(fw.GetFullPath(), Sha256(FIRMWARE)));
            }
        }
        // A partial download file must be removed in every outcome, including the cut-off
        // download.
        EXPECT_FALSE(wxFileExists(t.Downloaded("vtpro-fw.bin~part")));
        // The comma operator asks the worker to stop and then waits for it; its exit value comes
        // back as a pointer and is read as an int, 1 after an installer start and 0 otherwise.
        const int code = static_cast<int>(reinterpret_cast<intptr_t>((t.updater->RequestStop(), t.updater->Wait())));
        EXPECT_EQ(code, s.installs > 0 ? 1 : 0);
    }
}

TEST_F(UpdaterScenarioTest, ACompleteDownloadIsUsedAndOneWithoutMarkerIsFetchedAgain)
{
    Files(*this);
    product.Publish(StableKeys(111, 9));
    // A complete earlier download: the image plus its .trust marker beside it.
    WriteFile(Downloaded("vtpro-fw.bin"), FIRMWARE);
    WriteFile(Downloaded("vtpro-fw.bin.trust"), "path");
    EXPECT_EQ(RunToEnd(), 33);
    ExpectInOrder(LogOf(*updater), {"Checking for bundled or downloaded firmware... found\n", "Running loader...\n"});
    // Only one connection, for the update info, because the firmware came from disk.
    EXPECT_EQ(server->connects, 1) << "no download";
    EXPECT_EQ(unit->flashed.size(), 1u);

    // Destroys the first updater before the marker is removed and RunToEnd builds a new one.
    updater.reset();
    wxRemoveFile(Downloaded("vtpro-fw.bin.trust"));
    EXPECT_EQ(RunToEnd(), 33);
    ExpectInOrder(LogOf(*updater), {"Checking for bundled or downloaded firmware... not found\n",
                                    "Getting latest firmware... success\n"});
    // The server's shared counter spans both runs: 1 from the first run plus 2 from this one,
    // where the firmware was fetched as well as the update info.
    EXPECT_EQ(server->connects, 3);
    // The fresh download is trusted again, so a later run would reuse it.
    EXPECT_TRUE(Updater::Trust(wxFileName(Downloaded("vtpro-fw.bin")), 0));
}

TEST_F(UpdaterScenarioTest, CancelWhileWaitingClosesAndFlashesNothing)
{
    Files(*this);
    product.Publish(StableKeys(111, 9));
    Start();
    for (;;) {
        ASSERT_TRUE(PumpUntil([this] { return IsWaitingState(updater->GetState()); }));
        // State 19 is the wait this test cancels at, reached only after the firmware was fetched.
        if (updater->GetState() == 19)
            break;
        // Reaching 33 first would mean the run ended without ever waiting in state 19.
        ASSERT_NE(updater->GetState(), 33) << LogOf(*updater);
        Click(updater->GetDialog(), ID_UPDATEOKBUTTON);
    }
    // Cancel closes the dialog and the updater at once, and Wait returns a null exit value.
    Click(updater->GetDialog(), wxID_EXIT);
    EXPECT_EQ(updater->GetState(), Updater::STATE_CLOSED);
    EXPECT_FALSE(updater->GetDialog()->IsShown());
    EXPECT_EQ(updater->Wait(), nullptr);
    EXPECT_TRUE(unit->flashed.empty());
}

TEST_F(UpdaterScenarioTest, CloseIsRefusedWhileTheUnitIsProgrammed)
{
    Files(*this);
    product.Publish(StableKeys(111, 9));
    // Keeps the fake unit inside the loader until released, so the test can act while programming
    // runs.
    unit->holdLoader = true;
    Start();
    while (!unit->inLoader) {
        // Stops either at a question, which is answered with OK, or once the unit has entered the
        // loader.
        ASSERT_TRUE(PumpUntil([this] { return IsWaitingState(updater->GetState()) || unit->inLoader; }));
        if (!unit->inLoader)
            Click(updater->GetDialog(), ID_UPDATEOKBUTTON);
    }
    EXPECT_EQ(updater->GetState(), Updater::STATE_LOADER);
    // Closing the dialog is vetoed while loading, and Cancel is ignored, with a log message
    // telling the user to wait.
    EXPECT_FALSE(updater->GetDialog()->Close());
    Click(updater->GetDialog(), wxID_EXIT);
    EXPECT_EQ(updater->GetState(), Updater::STATE_LOADER);
    EXPECT_TRUE(updater->GetDialog()->IsShown());
    EXPECT_NE(LogOf(*updater).find("Please wait: the Vortel Pro is being programmed"), wxString::npos);
    unit->holdLoader = false;
    // After release the run completes and reaches 33; OK there closes the updater.
    ASSERT_TRUE(PumpUntil([this] { return updater->GetState() == 33; }));
    EXPECT_EQ(unit->flashed.size(), 1u);
    Click(updater->GetDialog(), ID_UPDATEOKBUTTON);
    EXPECT_EQ(updater->GetState(), Updater::STATE_CLOSED);
}

TEST_F(UpdaterScenarioTest, CancelStopsADownloadBetweenChunks)
{
    // A 300000-byte image at 10 ms per read keeps the download running long enough to cancel
    // mid-stream; no installer file is needed here.
    product.AddFile("vtpro-fw.bin", std::string(300000, 'f'));
    product.Publish(StableKeys(111, 9));
    server->readDelayMs = 10;
    Start();
    ASSERT_TRUE(PumpUntil([this] { return updater->GetState() == 1; }));
    Click(updater->GetDialog(), ID_UPDATEOKBUTTON);
    // Cancels only once state 16 is reached and more than five reads have happened, that is, in
    // the middle of the download.
    ASSERT_TRUE(PumpUntil([this] { return updater->GetState() == 16 && server->reads > 5; }));
    Click(updater->GetDialog(), wxID_EXIT);
    EXPECT_EQ(updater->GetState(), Updater::STATE_CLOSED);
    const auto start = std::chrono::steady_clock::now();
    // Wait must return within 2 s and fewer than 100 reads must have been made, showing the worker
    // stopped between chunks instead of finishing the file.
    updater->Wait();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_LT(server->reads, 100);
    // Cancel leaves behind neither the image, nor its partial file, nor a marker.
    EXPECT_FALSE(wxFileExists(Downloaded("vtpro-fw.bin")));
    EXPECT_FALSE(wxFileExists(Downloaded("vtpro-fw.bin~part")));
    EXPECT_FALSE(wxFileExists(Downloaded("vtpro-fw.bin.trust")));
}

TEST_F(UpdaterScenarioTest, TheUnitIsNotAskedWhileADeviceJobRuns)
{
    Files(*this);
    product.Publish(StableKeys(107, 2));
    // Claims a device job is running, so the updater must wait before reading the unit's version.
    host.jobRunning = true;
    Start();
    ASSERT_TRUE(PumpUntil([this] { return updater->GetState() == 1; }));
    Click(updater->GetDialog(), ID_UPDATEOKBUTTON);
    ASSERT_TRUE(PumpUntil(
        [this] { return LogOf(*updater).find("Waiting for the running Vortel Pro job to end") != wxString::npos; }));
    // Lets 300 ms pass with a predicate that never holds, to show that state 8 persists while the
    // job runs.
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(updater->GetState(), 8);
    // Ending the job lets the run read the unit and finish in 33.
    host.jobRunning = false;
    ASSERT_TRUE(PumpUntil([this] { return updater->GetState() == 33; }));
    ExpectInOrder(LogOf(*updater), {"Waiting for the running Vortel Pro job to end...\n",
                                    "Reading Vortel Pro version info... success\n"});
}

}  // namespace

namespace {

// Shift is read from the keyboard itself when OK is pressed.
TEST_F(UpdaterScenarioTest, ShiftOkInstallsTheBetaFirmware)
{
    Files(*this);
    // A beta image whose bytes differ from FIRMWARE, so the flashed bytes show which file was
    // chosen.
    product.AddFile("vtpro-fw-beta.bin", FIRMWARE + "beta");
    auto keys = StableKeys(111, 9);
    keys.push_back({"BETA_PRO_FIRMWARE", "vtpro-fw-beta.bin"});
    keys.push_back({"BETA_PRO_VERSION_U", "112"});
    keys.push_back({"BETA_PRO_VERSION_L", "1"});
    product.Publish(keys);
    Start();
    for (;;) {
        ASSERT_TRUE(PumpUntil([this] { return IsWaitingState(updater->GetState()); })) << LogOf(*updater);
        const int state = updater->GetState();
        if (state == 33 || state == 34)
            break;
        // State 13 is the question answered with Shift held; every other wait gets a plain OK.
        if (state != 13) {
            Click(updater->GetDialog(), ID_UPDATEOKBUTTON);
            continue;
        }
        // The X keyboard is shared with other tests: hold Shift only for
        // the press.
        wxUIActionSimulator keyboard;
        keyboard.KeyDown(WXK_SHIFT);
        // OK reads the live keyboard, so the test waits until Shift is seen down before clicking.
        EXPECT_TRUE(PumpUntil([] { return wxGetKeyState(WXK_SHIFT); }, 2000));
        Click(updater->GetDialog(), ID_UPDATEOKBUTTON);
        keyboard.KeyUp(WXK_SHIFT);
        // Waits until Shift is seen up again, so the next press, here or in a later test, is
        // plain.
        EXPECT_TRUE(PumpUntil([] { return !wxGetKeyState(WXK_SHIFT); }, 2000));
    }
    ExpectInOrder(LogOf(*updater),
                  {"    Vortel Pro beta V1.12b1\n",
                   "Click OK to install current Vortel Pro firmware or Shift+OK to install beta version or Cancel "
                   "to quit... install beta\n",
                   "Getting latest firmware... success\n", "Running loader...\n"});
    ASSERT_EQ(unit->flashed.size(), 1u);
    // The beta bytes were flashed, not FIRMWARE.
    EXPECT_EQ(unit->flashedBytes[0], FIRMWARE + "beta");
}

}  // namespace
