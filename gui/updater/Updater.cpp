/*
 * Runs the update procedure as a numbered state machine split between a worker thread and
 * GUI-thread event handlers that share one atomic state. Entry picks up the six worker states,
 * runs the slow server or unit call, and moves the state on with a compare-and-exchange; Step,
 * driven by idle events, reports each result, asks questions and chooses the next state. The OK
 * button advances the waiting states, and a close moves any state to STATE_CLOSED. Downloads land
 * under a "~part" name, get a ".trust" marker only when complete, and are checked against their
 * signed SHA-256 digest before they are flashed or started.
 */
#include "Updater.h"

#include "UpdateInfoText.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <vector>

#include <wx/button.h>
#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "FtpUpdateServer.h"
#include "GUIIds.h"
#include "InstallerStarter.h"
#include "TempPath.h"
#include "UnitAccess.h"
#include "UpdateServer.h"
#include "UpdateVerifier.h"
#include "UpdaterDialog.h"
#include "UpdaterHost.h"
#include "VTProUtils.h"
#include "ZantUSBUnitAccess.h"

wxDEFINE_EVENT(wxEVT_UPDATE_NOTIFY, wxNotifyEvent);

namespace {

// Server file names, the key prefix under which update.txt names a file's digest (e.g. "SHA256_"
// plus the file's name), the temporary download suffix, and the download read size in bytes.
const char* const INFO_FILE = "update.txt";
const char* const SIGNATURE_FILE = "update.txt.sig";
const char* const DIGEST_PREFIX = "SHA256_";
const char* const PART_SUFFIX = "~part";
const size_t CHUNK = 8192;

// The states the worker thread acts on; each is left by Work to the next number, which the GUI
// side handles. Every other state belongs to the GUI or waits for the user.
bool IsWorkerState(int state)
{
    return state == 3 || state == 6 || state == 9 || state == 16 || state == 21 || state == 27;
}

}  // namespace

// Since CreateDialog pushes this handler onto the dialog, the dialog's close, idle, button and
// timer events arrive here; the worker's notify events are queued to this handler directly and
// told apart by their ids.
wxBEGIN_EVENT_TABLE(Updater, wxEvtHandler) EVT_CLOSE(Updater::OnCloseDialog) EVT_IDLE(Updater::OnIdle)
    EVT_TIMER(ID_UPDATER_PULSE_TIMER, Updater::OnPulseTimer)
        wx__DECLARE_EVT1(wxEVT_UPDATE_NOTIFY, ID_UPDATER_NOTIFY_STRING, wxNotifyEventHandler(Updater::OnNotifyString))
            wx__DECLARE_EVT1(wxEVT_UPDATE_NOTIFY, ID_UPDATER_NOTIFY_INT, wxNotifyEventHandler(Updater::OnNotifyInt))
                EVT_BUTTON(ID_UPDATEOKBUTTON, Updater::OnUPDATEOKBUTTONClick)
                    EVT_BUTTON(wxID_EXIT, Updater::OnUPDATECANCELBUTTONClick) wxEND_EVENT_TABLE()

                        Updater::Updater(const UpdaterSettings& settings, std::unique_ptr<UpdateServer> server,
                                         std::unique_ptr<UnitAccess> unit, std::unique_ptr<InstallerStarter> installer,
                                         UpdaterHost* host)
    : wxThread(wxTHREAD_JOINABLE),
      m_settings(settings),
      m_server(std::move(server)),
      m_unit(std::move(unit)),
      m_installer(std::move(installer)),
      m_host(host),
      m_pulseTimer(this, ID_UPDATER_PULSE_TIMER)
{
    // Both file names start as the folder only; StepUpdateInfo or Decide fills in the names later.
    // The worker starts last, once the folders are set, and sits in WaitForStateChange, because
    // state 0 is not a worker state.
    const wxString folder = m_settings.downloadFolder.empty() ? TempPath::CreateDir("bin") : m_settings.downloadFolder;
    m_softwareFile.AssignDir(folder);
    m_firmwareFile.AssignDir(folder);
    if (Create() != wxTHREAD_NO_ERROR || Run() != wxTHREAD_NO_ERROR)
        wxLogError("The updater could not start its worker thread.");
}

// Delegating constructor that supplies the FTP server, the device access and the installer, and
// defaults an empty bundled folder to "bin" under the resources directory before the settings are
// copied into the member.
Updater::Updater(const UpdaterSettings& settings, UpdaterHost* host)
    : Updater(
          [&settings] {
              UpdaterSettings s = settings;
              if (s.bundledFolder.empty())
                  s.bundledFolder = wxStandardPaths::Get().GetResourcesDir() + "/bin";
              return s;
          }(),
          std::make_unique<FtpUpdateServer>(settings), std::make_unique<ZantUSBUnitAccess>(),
          std::make_unique<InstallerStarter>(), host)
{}

// The worker is stopped and joined before the timer and dialog go, so no worker step can queue
// events onto a half-destroyed object. The handler is popped before the dialog is destroyed, so
// the dialog no longer dispatches to this object.
Updater::~Updater()
{
    RequestStop();
    Wait();
    m_pulseTimer.Stop();
    if (m_dialog) {
        m_dialog->RemoveEventHandler(this);
        m_dialog->Destroy();
    }
}

UpdaterDialog* Updater::CreateDialog(wxWindow* parent)
{
    // Only creates the dialog; pushing this handler onto it is what routes its buttons, close and
    // idle events into Step and the handlers below.
    m_dialog = new UpdaterDialog(parent, ID_UPDATERDIALOG, _("Vortel Pro Software Update"), wxDefaultPosition,
                                 wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    m_dialog->PushEventHandler(this);
    return m_dialog;
}

int Updater::ShowModal(wxFrame* parent)
{
    return CreateDialog(parent)->ShowModal();
}

void Updater::RequestStop()
{
    // Both flags are set before waking: the stop flag ends Entry's loop and CopyStream's chunk
    // loop, and the closed state stops the GUI side from stepping further.
    m_stopRequested.store(true, std::memory_order_release);
    m_state.store(STATE_CLOSED, std::memory_order_release);
    {
        // Taking and dropping the lock ensures a waiter in WaitForStateChange has either not yet
        // tested its predicate or is already blocked, so the notify cannot be lost between the
        // test and the wait.
        std::lock_guard<std::mutex> lock(m_wakeLock);
    }
    m_wake.notify_all();
}

bool Updater::TestDestroy()
{
    return m_stopRequested.load(std::memory_order_acquire);
}

// ---------------------------------------------------------------------------
// update.txt

void Updater::ParseUpdateInfo(const std::string& text, UpdateInfo& info)
{
    UpdateInfoText::Parse(text, info);
}

bool Updater::ReadNumber(const UpdateInfo& info, const wxString& key, int& value)
{
    return UpdateInfoText::ReadNumber(info, key, value);
}

bool Updater::Trust(const wxFileName& file, int op)
{
    const wxString path = file.GetFullPath();
    const wxString marker = path + ".trust";
    if (op == 1 && wxFileExists(marker))
        wxRemoveFile(marker);
    if (op == 2 && wxFileExists(path)) {
        wxFFile out(marker, "wb");
        if (out.IsOpened())
            out.Write("path", 4);
    }
    return wxFileExists(path) && wxFileExists(marker);
}

// ---------------------------------------------------------------------------
// Worker

wxThread::ExitCode Updater::Entry()
{
    // Work results travel in m_ok, which the GUI side reads after the state moves on.
    m_ok = true;
    while (!TestDestroy()) {
        int state = m_state.load(std::memory_order_acquire);
        if (!IsWorkerState(state)) {
            WaitForStateChange(state);
            continue;
        }
        // Work runs outside any lock; the GUI may move the state to STATE_CLOSED during a long
        // step.
        const int next = Work(state);
        // A close moved the state on meanwhile; it stays closed.
        m_state.compare_exchange_strong(state, next, std::memory_order_acq_rel);
        // Wakes the GUI loop so OnIdle runs Step promptly for the state the worker just entered.
        wxWakeUpIdle();
    }
    // The return value is whether the installer was started, as a thread exit code (0 or 1).
    m_server->Disconnect();
    return reinterpret_cast<ExitCode>(static_cast<intptr_t>(m_installStarted.load(std::memory_order_acquire)));
}

void Updater::WaitForStateChange(int state)
{
    std::unique_lock<std::mutex> lock(m_wakeLock);
    // Woken by MoveState or RequestStop; the predicate also covers spurious wakeups.
    m_wake.wait(lock, [this, state] { return TestDestroy() || m_state.load(std::memory_order_acquire) != state; });
}

int Updater::Work(int state)
{
    // Each case leaves its outcome in m_ok and m_errorText, and returns the state one above it,
    // which the GUI side reports. For example, 16 downloads the firmware and hands 17 to
    // DownloadChecked.
    switch (state) {
        case 3:
            Connect();
            return 4;
        case 6:
            m_ok = ReadUpdateInfo();
            return 7;
        case 9:
            GetUnitVersion();
            return 10;
        case 16:
            Get("firmware", m_firmwareFile);
            return 17;
        case 21:
            RunLoader();
            return 22;
        case 27:
            Get("software", m_softwareFile);
            return 28;
        default:
            return state;
    }
}

bool Updater::Connect()
{
    m_ok = m_server->Connect(m_errorText);
    return m_ok;
}

bool Updater::ReadUpdateInfo()
{
    // The signature is read only if update.txt was read. The connection is closed in either case,
    // because Get reconnects for each download.
    const bool ok =
        ReadServerFile(INFO_FILE, INFO_LIMIT, m_infoText, "update info") &&
        ReadServerFile(SIGNATURE_FILE, UpdateVerifier::SIGNATURE_SIZE, m_infoSignature, "update info signature");
    m_server->Disconnect();
    return ok;
}

bool Updater::ReadServerFile(const wxString& name, size_t limit, std::string& out, const wxString& what)
{
    out.clear();
    // FileSize returns a negative length when the file is missing. The length is kept in m_length
    // for the later read loop.
    m_length = m_server->FileSize(name);
    if (m_length < 0) {
        m_errorText = wxString::Format("can't find %s file on server", what);
        return false;
    }
    // A longer file is refused, not cut: a cut one would read as valid.
    if (static_cast<unsigned long>(m_length) > limit) {
        m_errorText = wxString::Format("%s file is larger than %zu bytes", what, limit);
        return false;
    }
    if (!m_server->Open(name)) {
        m_errorText = wxString::Format("can't read %s file", what);
        return false;
    }
    // The buffer holds up to the limit, and m_length is already checked to fit. For the signature,
    // a 64-byte file is read into a 65-byte buffer.
    std::vector<char> buffer(limit + 1, 0);
    size_t got = 0;
    // Read may return fewer bytes than asked, so it loops until the announced length is reached or
    // a read returns zero.
    while (got < static_cast<size_t>(m_length)) {
        const size_t n = m_server->Read(buffer.data() + got, static_cast<size_t>(m_length) - got);
        if (n == 0)
            break;
        got += n;
    }
    m_server->CloseFile();
    if (got < static_cast<size_t>(m_length)) {
        m_errorText = wxString::Format("%s file cut off", what);
        return false;
    }
    out.assign(buffer.data(), got);
    return true;
}

bool Updater::Get(const wxString& what, const wxFileName& local)
{
    // Each download opens its own connection, since ReadUpdateInfo closed the earlier one.
    if (!Connect())
        return false;
    m_ok = false;
    const wxString name = local.GetFullName();
    m_length = m_server->FileSize(name);
    if (m_length < 0) {
        m_errorText = wxString::Format("can't find %s file on server", what);
        return false;
    }
    if (!m_server->Open(name)) {
        m_errorText = wxString::Format("can't read server %s file", what);
        return false;
    }
    // Dropping the marker before anything is written means an interrupted download cannot be
    // mistaken for a complete file by Present on a later run.
    Trust(local, 1);
    const wxString part = local.GetFullPath() + PART_SUFFIX;
    // Data goes to "<name>~part", so the real name only ever holds a fully copied file. The part
    // is removed on any failure.
    const bool copied = CopyStream(what, m_length, part);
    m_server->Disconnect();
    if (!copied) {
        wxRemoveFile(part);
        return false;
    }
    if (!wxRenameFile(part, local.GetFullPath(), true)) {
        wxRemoveFile(part);
        m_errorText = wxString::Format("can't create local %s file", what);
        return false;
    }
    // The marker is written only after the rename succeeds. m_ok is whether both the file and its
    // marker now exist.
    m_ok = Trust(local, 2);
    if (!m_ok)
        m_errorText = wxString::Format("can't mark local %s file complete", what);
    return m_ok;
}

bool Updater::CopyStream(const wxString& what, long length, const wxString& target)
{
    wxFile out;
    // The file is created or overwritten with owner read and write only, so it is not executable
    // until RunInstaller checks it and sets its mode.
    if (!out.Create(target, true, wxS_IRUSR | wxS_IWUSR)) {
        m_errorText = wxString::Format("can't create local %s file", what);
        return false;
    }
    std::vector<char> buffer(CHUNK + 1, 0);
    long remaining = length;
    while (remaining > 0) {
        // Checking the stop flag between chunks lets a close end a long download within one read.
        if (TestDestroy()) {
            m_errorText = wxString::Format("%s download cancelled", what);
            return false;
        }
        // Reads at most CHUNK bytes and never past the announced length, so the last chunk is
        // short.
        const size_t want = std::min(static_cast<size_t>(remaining), CHUNK);
        const size_t n = m_server->Read(buffer.data(), want);
        if (n == 0) {
            m_errorText = wxString::Format("%s download cut off", what);
            return false;
        }
        if (out.Write(buffer.data(), n) != n) {
            m_errorText = wxString::Format("can't write local %s file", what);
            return false;
        }
        remaining -= static_cast<long>(n);
        // Percent of the length copied so far. With a length of 20000, the first 8192-byte chunk
        // gives 100*8192/20000 = 40. A zero length never enters the loop, so there is no division
        // by zero.
        PostProgressEvent(static_cast<int>(100 * (length - remaining) / length));
    }
    if (!out.Close()) {
        m_errorText = wxString::Format("can't write local %s file", what);
        return false;
    }
    return true;
}

void Updater::GetUnitVersion()
{
    std::string text;
    int version = 0;
    int beta = 0;
    // On failure m_deviceVersion keeps its earlier value, initially -1, which CheckVersions
    // reports as unknown. The firmware steps are then skipped.
    m_ok = m_unit->GetSoftwareVersion(text, version, beta);
    if (m_ok) {
        m_deviceText = wxString::FromAscii(text.c_str());
        m_deviceVersion = version;
        m_deviceBeta = beta;
    } else {
        m_errorText = wxString::FromAscii(m_unit->LastError().c_str());
    }
}

void Updater::RunLoader()
{
    // Cleared before the loader starts, so a done flag left from an earlier run cannot end this
    // run's wait.
    m_loaderDone.store(false, std::memory_order_release);
    const wxString path = m_firmwareFile.GetFullPath();
    // Checked once more here, as late as can be: what is flashed is what was
    // proven.
    if (!UpdateVerifier::FileMatches(path, m_firmwareDigest)) {
        Trust(m_firmwareFile, 1);
        m_ok = false;
        m_errorText = "firmware file does not match its digest in update info";
        return;
    }
    // The done callback leaves the loader's own outcome in m_ok.
    m_ok = false;
    // this is passed as the context that each static callback casts back to Updater.
    const bool ran = m_unit->UpgradeFirmware(std::string(path.fn_str()), LoaderMessageCallback, LoaderProgressCallback,
                                             LoaderTerminatedCallback, this);
    if (ran) {
        // Polls the done flag every 100 ms, at most 100 times, so the worker waits about ten
        // seconds after UpgradeFirmware returns.
        for (int i = 0; i < 100 && !m_loaderDone.load(std::memory_order_acquire); ++i)
            wxMilliSleep(100);
    }
    // Success needs the loader to start, report its end, and report ok through
    // LoaderTerminatedCallback.
    m_ok = ran && m_loaderDone.load(std::memory_order_acquire) && m_ok;
    if (!m_ok) {
        const std::string error = m_unit->LastError();
        // An empty error or the library's "No error" text gives no reason, so a generic message is
        // shown instead.
        m_errorText =
            error.empty() || error == "No error" ? wxString("Load failed") : wxString::FromAscii(error.c_str());
    }
}

void Updater::LoaderMessageCallback(void* updater, const char* text)
{
    static_cast<Updater*>(updater)->PostMessageEvent(wxString::FromAscii(text ? text : ""));
}

void Updater::LoaderProgressCallback(void* updater, int percent)
{
    static_cast<Updater*>(updater)->PostProgressEvent(percent);
}

void Updater::LoaderTerminatedCallback(void* updater, bool ok)
{
    auto* self = static_cast<Updater*>(updater);
    // Written before the done flag's release store, so the worker's acquire load of the flag also
    // sees this outcome.
    self->m_ok = ok;
    self->m_loaderDone.store(true, std::memory_order_release);
}

void Updater::PostMessageEvent(const wxString& text)
{
    wxNotifyEvent event(wxEVT_UPDATE_NOTIFY, ID_UPDATER_NOTIFY_STRING);
    // Copies the text into a new string before the event is cloned and queued to the GUI thread.
    event.SetString(wxString(text.wc_str()));
    // wxQueueEvent takes ownership of the clone and is callable from any thread, including the
    // worker and the loader's callbacks.
    wxQueueEvent(static_cast<wxEvtHandler*>(this), event.Clone());
}

void Updater::PostProgressEvent(int percent)
{
    wxNotifyEvent event(wxEVT_UPDATE_NOTIFY, ID_UPDATER_NOTIFY_INT);
    event.SetInt(percent);
    wxQueueEvent(static_cast<wxEvtHandler*>(this), event.Clone());
}

// ---------------------------------------------------------------------------
// GUI thread

void Updater::AppendText(const wxString& text)
{
    // Events may arrive before CreateDialog or after the dialog is gone; text is then dropped.
    if (m_dialog && m_dialog->m_UpdateLogText)
        m_dialog->m_UpdateLogText->AppendText(text);
}

void Updater::Fail()
{
    // Completes a step line that ended with "..." and adds the reason from m_errorText.
    AppendText(" failed, aborting\n");
    AppendText(wxString::Format("    error: %s\n", m_errorText));
}

bool Updater::MoveState(int from, int to)
{
    // Moves only from the expected state. It fails if the other thread moved the state first, e.g.
    // a close during a worker step. Waking happens either way.
    const bool moved = m_state.compare_exchange_strong(from, to, std::memory_order_acq_rel);
    {
        std::lock_guard<std::mutex> lock(m_wakeLock);
    }
    m_wake.notify_all();
    return moved;
}

void Updater::OnIdle(wxIdleEvent& event)
{
    // Skipped so the dialog's own idle handling still runs.
    event.Skip();
    const int before = GetState();
    Step();
    // More idle events are asked for only while Step makes progress. A waiting state does not spin
    // the idle loop.
    if (GetState() != before)
        event.RequestMore();
}

bool Updater::WaitingForDeviceJob()
{
    // Returns true while the host reports a running device job, leaving the state unchanged, so
    // Step tries again on a later idle event. The note is written once.
    if (!m_host || !m_host->IsDeviceJobRunning())
        return false;
    if (!m_waitNoted)
        AppendText("Waiting for the running Vortel Pro job to end...\n");
    m_waitNoted = true;
    return true;
}

void Updater::Step()
{
    // Odd-looking gaps in the numbering are worker states, states waiting for OK, and
    // STATE_CLOSED; these fall to the default case. Every handled case either writes text and
    // moves one step, or gets its next state from a helper.
    const int state = GetState();
    int next = state;
    switch (state) {
        case 0:
            AppendText(
                "This will check the software versions of both your Vortel Pro and this VTProArranger "
                "utility.  Some stages may take several minutes to complete.  Please ensure your computer "
                "is connected to the Internet and the Vortel Pro is running and connected to your PC.\n"
                "Click OK to continue update or Cancel to quit...\n");
            next = 1;
            break;
        case 2:
            AppendText(wxString::Format("Connecting to update server %s...", m_settings.host));
            m_pulseTimer.Start(200);
            next = 3;
            break;
        case 4:
            if (m_ok) {
                AppendText(" success\n");
                next = 5;
            } else {
                Fail();
                next = 32;
            }
            break;
        case 5:
            AppendText("Getting latest version info...");
            next = 6;
            break;
        case 7:
            next = StepUpdateInfo();
            break;
        case 8:
            if (WaitingForDeviceJob())
                return;
            AppendText("Reading Vortel Pro version info...");
            next = 9;
            break;
        case 10:
            next = StepUnitVersion();
            break;
        case 11:
            CheckVersions();
            // A negative device version means the unit could not be read, so the firmware prompt
            // is skipped for the program prompt.
            next = m_deviceVersion < 0 ? 23 : 12;
            break;
        case 12:
            next = FirmwarePrompt();
            break;
        case 14:
            next = FirmwareDecision();
            break;
        case 15:
            AppendText("Getting latest firmware...");
            next = 16;
            break;
        case 17:
            next = DownloadChecked(m_firmwareFile, m_firmwareDigest, "firmware", 18);
            break;
        case 18:
            AppendText("Click OK to update Vortel Pro or Cancel to quit...\n");
            next = 19;
            break;
        case 20:
            if (WaitingForDeviceJob())
                return;
            AppendText("Running loader...\n");
            // The worker flashes in STATE_LOADER, during which OnCloseDialog refuses vetoable
            // closes.
            next = STATE_LOADER;
            break;
        case 22:
            next = LoaderDone();
            break;
        case 23:
            next = ProgramPrompt();
            break;
        case 25:
            next = ProgramDecision();
            break;
        case 26:
            AppendText("Getting latest software...");
            next = 27;
            break;
        case 28:
            next = DownloadChecked(m_softwareFile, m_softwareDigest, "software", 29);
            break;
        case 29:
            AppendText("Click OK to exit and install VTProArranger or Cancel to quit...\n");
            next = 30;
            break;
        case 31:
            next = RunInstaller();
            break;
        case 32:
            AppendText("Click Cancel to close");
            next = 33;
            break;
        default:
            // States that wait for OK, for the worker, or the end.
            return;
    }
    // The state is moved only from the value read at the top, so a close made meanwhile is kept.
    if (next != state)
        MoveState(state, next);
}

int Updater::StepUpdateInfo()
{
    // m_ok comes from ReadUpdateInfo in the worker.
    if (!m_ok) {
        Fail();
        return 32;
    }
    // The signature is checked over the exact bytes received, before anything in them is parsed or
    // used.
    if (!UpdateVerifier::VerifySignature(m_infoText, m_infoSignature, m_settings.publicKeyHex)) {
        m_errorText = "update info is not signed by the maker";
        Fail();
        return 32;
    }
    ParseUpdateInfo(m_infoText, m_updateInfo);
    const wxString software = m_updateInfo["STABLE_GUI_SOFTWARE_WIN"];
    const wxString firmware = m_updateInfo["STABLE_PRO_FIRMWARE"];
    const bool numbers = ReadNumber(m_updateInfo, "STABLE_GUI_VERSION_U_WIN", m_stableGuiVersion) &&
                         ReadNumber(m_updateInfo, "STABLE_GUI_VERSION_L_WIN", m_stableGuiBeta) &&
                         ReadNumber(m_updateInfo, "STABLE_PRO_VERSION_U", m_stableUnitVersion) &&
                         ReadNumber(m_updateInfo, "STABLE_PRO_VERSION_L", m_stableUnitBeta);
    // All four stable numbers and both stable file names are required. The beta entries are
    // optional.
    if (!numbers || software.empty() || firmware.empty()) {
        m_errorText = "update info parse error";
        Fail();
        return 32;
    }
    // Each name that may be joined to the download folder is checked first, so update.txt cannot
    // point outside that folder or at a ".trust" marker. An absent or empty beta name is allowed.
    for (const char* key :
         {"STABLE_GUI_SOFTWARE_WIN", "STABLE_PRO_FIRMWARE", "BETA_GUI_SOFTWARE_WIN", "BETA_PRO_FIRMWARE"}) {
        const auto it = m_updateInfo.find(key);
        if (it != m_updateInfo.end() && !it->second.empty() && !UpdateVerifier::IsSafeFileName(it->second)) {
            m_errorText = wxString::Format("unsafe file name in update info: %s", it->second);
            Fail();
            return 32;
        }
    }
    m_softwareFile.SetFullName(software);
    m_firmwareFile.SetFullName(firmware);
    AppendText(" success\n");
    AppendText(wxString::Format("    VTProArranger stable V%s\n",
                                VTProUtils::Version2String(m_stableGuiVersion, m_stableGuiBeta)));
    AppendText(wxString::Format("    Vortel Pro stable V%s\n",
                                VTProUtils::Version2String(m_stableUnitVersion, m_stableUnitBeta)));
    // A beta is offered only when its file name and both version numbers are present and readable.
    m_hasBetaGui = !m_updateInfo["BETA_GUI_SOFTWARE_WIN"].empty() &&
                   ReadNumber(m_updateInfo, "BETA_GUI_VERSION_U_WIN", m_betaGuiVersion) &&
                   ReadNumber(m_updateInfo, "BETA_GUI_VERSION_L_WIN", m_betaGuiBeta);
    m_hasBetaUnit = !m_updateInfo["BETA_PRO_FIRMWARE"].empty() &&
                    ReadNumber(m_updateInfo, "BETA_PRO_VERSION_U", m_betaUnitVersion) &&
                    ReadNumber(m_updateInfo, "BETA_PRO_VERSION_L", m_betaUnitBeta);
    if (m_hasBetaGui)
        AppendText(wxString::Format("    VTProArranger beta V%s\n",
                                    VTProUtils::Version2String(m_betaGuiVersion, m_betaGuiBeta)));
    if (m_hasBetaUnit)
        AppendText(wxString::Format("    Vortel Pro beta V%s\n",
                                    VTProUtils::Version2String(m_betaUnitVersion, m_betaUnitBeta)));
    return 8;
}

int Updater::StepUnitVersion()
{
    if (m_ok) {
        AppendText(wxString::Format(" success\n    %s\n", m_deviceText));
    } else {
        AppendText(" failed\n");
        AppendText(wxString::Format("    error: %s\n", m_errorText));
        AppendText("    reset device by breaking power then try again\n");
    }
    return 11;
}

void Updater::CheckVersions()
{
    AppendText("Checking versions...\n");
    // Status 1 is the stable release, -1 the beta, and 0 anything else, which needs an update. The
    // same coding is used for the unit.
    if (m_stableGuiVersion == GUI_VERSION && m_stableGuiBeta == GUI_BETA)
        m_guiStatus = 1;
    else if (m_hasBetaGui && m_betaGuiVersion == GUI_VERSION && m_betaGuiBeta == GUI_BETA)
        m_guiStatus = -1;
    else
        m_guiStatus = 0;
    if (m_deviceVersion == m_stableUnitVersion && m_deviceBeta == m_stableUnitBeta)
        m_unitStatus = 1;
    else if (m_hasBetaUnit && m_deviceVersion == m_betaUnitVersion && m_deviceBeta == m_betaUnitBeta)
        m_unitStatus = -1;
    else
        m_unitStatus = 0;
    auto statusText = [](int status) {
        return status == 1 ? "- current\n" : status == -1 ? "- beta\n" : "- needs update\n";
    };
    AppendText("    VTProArranger ");
    AppendText(statusText(m_guiStatus));
    AppendText("    Vortel Pro ");
    if (m_deviceVersion < 0) {
        AppendText("- unknown\n");
        // An unknown unit version counts as current, so no firmware is offered.
        m_unitStatus = 1;
    } else {
        AppendText(statusText(m_unitStatus));
    }
}

int Updater::FirmwarePrompt()
{
    // Returns 13 to wait for OK or Shift+OK, 14 to go straight to the decision when only the
    // stable firmware applies, and 23 to move on to the program when the unit is current and there
    // is no beta.
    if (m_unitStatus == 0 && m_hasBetaUnit) {
        AppendText(
            "Click OK to install current Vortel Pro firmware or Shift+OK to install beta version or "
            "Cancel to quit...");
        return 13;
    }
    if (m_unitStatus == 0)
        return 14;
    if (m_unitStatus == -1) {
        AppendText(
            "Click OK to install current Vortel Pro firmware or Shift+OK to keep beta version or "
            "Cancel to quit...");
        return 13;
    }
    if (m_hasBetaUnit) {
        AppendText(
            "Click OK to keep current Vortel Pro firmware or Shift+OK to install beta version or "
            "Cancel to quit...");
        return 13;
    }
    return 23;
}

int Updater::ProgramPrompt()
{
    // Same choices as FirmwarePrompt: 24 waits for OK, 25 decides at once, and 32 ends when
    // nothing can change.
    if (m_guiStatus == 0 && m_hasBetaGui) {
        AppendText(
            "Click OK to install current VTProArranger software or Shift+OK to install beta version or "
            "Cancel to quit...");
        return 24;
    }
    if (m_guiStatus == 0)
        return 25;
    if (m_guiStatus == -1) {
        AppendText(
            "Click OK to install current VTProArranger software or Shift+OK to keep beta version or "
            "Cancel to quit...");
        return 24;
    }
    if (m_hasBetaGui) {
        AppendText(
            "Click OK to keep current VTProArranger software or Shift+OK to install beta version or "
            "Cancel to quit...");
        return 24;
    }
    return 32;
}

// The firmware and the program decision: keep what is installed (keep) or
// go on to check the chosen file (check).
int Updater::Decide(int status, bool hasBeta, wxFileName& file, const wxString& betaKey, int keep, int check)
{
    // Outcomes by status and Shift: 0 with no beta checks the stable file; without Shift, 1 keeps
    // and 0 or -1 install the stable file; with Shift, -1 keeps the beta and 0 or 1 switch the
    // file name to the beta's. m_shiftDown is set in the OK handler right after the state moves,
    // and Step reads it on a later idle event on the same thread.
    if (status == 0 && !hasBeta)
        return check;
    if (!m_shiftDown) {
        AppendText(status == 1 ? " keep current\n" : " install current\n");
        return status == 1 ? keep : check;
    }
    if (status == -1) {
        AppendText(" keep beta\n");
        return keep;
    }
    AppendText(" install beta\n");
    file.SetFullName(m_updateInfo[betaKey]);
    return check;
}

bool Updater::ChooseFile(wxFileName& file, wxString& digest, const wxString& what)
{
    // Looks up the digest under "SHA256_" plus the chosen file's name, which may be the beta name
    // set by Decide.
    digest = m_updateInfo[DIGEST_PREFIX + file.GetFullName()];
    if (UpdateVerifier::IsDigest(digest))
        return true;
    // Printed only on failure, so Fail's " failed" completes this line.
    AppendText(wxString::Format("Checking %s...", what));
    m_errorText = wxString::Format("update info names no SHA-256 digest for %s", file.GetFullName());
    Fail();
    return false;
}

bool Updater::Present(const wxFileName& file, const wxString& digest)
{
    // A file counts as present only with its completion marker and a matching digest. A leftover
    // or altered file leads to a fresh download.
    return Trust(file, 0) && UpdateVerifier::FileMatches(file.GetFullPath(), digest);
}

int Updater::FirmwareDecision()
{
    // 0 is the sentinel for going on to check the file, which is why no real state 0 is returned
    // here.
    const int next = Decide(m_unitStatus, m_hasBetaUnit, m_firmwareFile, "BETA_PRO_FIRMWARE", 23, 0);
    return next == 0 ? FirmwareCheck() : next;
}

int Updater::FirmwareCheck()
{
    if (!ChooseFile(m_firmwareFile, m_firmwareDigest, "firmware"))
        return 32;
    AppendText("Checking for bundled or downloaded firmware...");
    // A bundled copy overwrites the download path and is marked complete. Present still checks its
    // digest, so a bundled file that does not match leads to a download (15).
    const wxString bundled = m_settings.bundledFolder + wxFILE_SEP_PATH + m_firmwareFile.GetFullName();
    if (!m_settings.bundledFolder.empty() && wxFileExists(bundled) &&
        wxCopyFile(bundled, m_firmwareFile.GetFullPath(), true))
        Trust(m_firmwareFile, 2);
    const bool present = Present(m_firmwareFile, m_firmwareDigest);
    if (!present)
        AppendText(" not");
    AppendText(" found\n");
    return present ? 18 : 15;
}

int Updater::ProgramDecision()
{
    const int next = Decide(m_guiStatus, m_hasBetaGui, m_softwareFile, "BETA_GUI_SOFTWARE_WIN", 32, 0);
    return next == 0 ? ProgramCheck() : next;
}

int Updater::ProgramCheck()
{
    if (!ChooseFile(m_softwareFile, m_softwareDigest, "software"))
        return 32;
    AppendText("Checking for downloaded software...");
    const bool present = Present(m_softwareFile, m_softwareDigest);
    if (!present)
        AppendText(" not");
    AppendText(" found\n");
    return present ? 29 : 26;
}

int Updater::DownloadChecked(const wxFileName& file, const wxString& digest, const wxString& what, int good)
{
    if (m_ok && !UpdateVerifier::FileMatches(file.GetFullPath(), digest)) {
        // Not the maker's file: the next run downloads it again.
        Trust(file, 1);
        m_ok = false;
        m_errorText = wxString::Format("%s file does not match its digest in update info", what);
    }
    if (!m_ok) {
        Fail();
        return 32;
    }
    AppendText(" success\n");
    // The marker must still exist after the digest check. Otherwise the procedure ends rather than
    // using the file.
    return Trust(file, 0) ? good : 32;
}

int Updater::LoaderDone()
{
    // 23 goes on to the program after the firmware. m_ok was left by RunLoader.
    if (m_ok)
        return 23;
    Fail();
    return 32;
}

int Updater::RunInstaller()
{
    AppendText("Running installer...\n");
    const wxString path = m_softwareFile.GetFullPath();
    wxString error;
    bool started = false;
    // Checked again right before starting, because the file on disk may have changed since
    // DownloadChecked.
    if (!UpdateVerifier::FileMatches(path, m_softwareDigest)) {
        error = "software file does not match its digest in update info";
    } else {
        // A download arrives without execute permission; it may run now that
        // it is proven to be the maker's. The folder is the user's own.
        chmod(path.fn_str(), S_IRWXU);
        started = m_installer->Start(path, error);
    }
    if (!started) {
        m_errorText = error;
        AppendText("Installer not started, aborting\n");
        AppendText(wxString::Format("    error: %s\n", m_errorText));
        return 32;
    }
    AppendText("Shutting down...\n");
    // The pause comes from the settings and runs before the installer-started flag is set and the
    // dialog is closed.
    wxMilliSleep(m_settings.installerPauseMs);
    m_installStarted.store(true, std::memory_order_release);
    // The close handler moves the state to STATE_CLOSED. Either that or the returned value leaves
    // the procedure closed.
    if (m_dialog)
        m_dialog->Close();
    return STATE_CLOSED;
}

void Updater::OnCloseDialog(wxCloseEvent& event)
{
    // Loops because the worker may move the state between the read and the compare-and-exchange;
    // it retries until this handler sets the closed state or the state is already closed.
    for (;;) {
        int state = GetState();
        // Only a close that can be vetoed is refused. A forced close still stops the procedure.
        if (state == STATE_LOADER && event.CanVeto()) {
            // Cutting the loader off would leave the unit without firmware.
            if (!m_closeRefusalNoted)
                AppendText("\nPlease wait: the Vortel Pro is being programmed and must not be interrupted.\n");
            m_closeRefusalNoted = true;
            event.Veto();
            return;
        }
        m_pulseTimer.Stop();
        m_stopRequested.store(true, std::memory_order_release);
        if (MoveState(state, STATE_CLOSED) || state == STATE_CLOSED)
            break;
    }
    // Skipped so the dialog's default close handling goes on.
    event.Skip();
}

void Updater::OnPulseTimer(wxTimerEvent&)
{
    const int state = GetState();
    // In the download and loader states the gauge shows real percentages from PostProgressEvent,
    // so it is not pulsed.
    if (state == 16 || state == 21 || state == 27 || !m_dialog)
        return;
    m_dialog->m_UpdateGauge->Pulse();
}

void Updater::OnNotifyString(wxNotifyEvent& event)
{
    AppendText(wxString::Format("%s\n", event.GetString()));
}

void Updater::OnNotifyInt(wxNotifyEvent& event)
{
    if (m_dialog)
        m_dialog->m_UpdateGauge->SetValue(std::max(0, std::min(100, event.GetInt())));
}

void Updater::OnUPDATEOKBUTTONClick(wxCommandEvent&)
{
    const int state = GetState();
    switch (state) {
        // These are the states that wait for OK. Each moves one step up to the state that Step or
        // the worker handles, e.g. 13 to 14.
        case 1:
        case 13:
        case 19:
        case 24:
        case 30:
            MoveState(state, state + 1);
            break;
        case 33:
            // 33 is the final state after a failure or an end; OK then closes like Cancel.
            if (m_dialog)
                m_dialog->Close();
            break;
        default:
            break;
    }
    // Read after the move. Decide runs later from an idle event on this same thread, so it sees
    // this value.
    m_shiftDown = wxGetKeyState(WXK_SHIFT);
}

void Updater::OnUPDATECANCELBUTTONClick(wxCommandEvent&)
{
    // Closing goes through OnCloseDialog, which may refuse while the loader runs.
    if (m_dialog)
        m_dialog->Close();
}
