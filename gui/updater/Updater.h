#pragma once

#include "UpdateInfoText.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include <wx/event.h>
#include <wx/filename.h>
#include <wx/hashmap.h>
#include <wx/thread.h>
#include <wx/timer.h>

#include "UpdaterSettings.h"

class InstallerStarter;
class UnitAccess;
class UpdateServer;
class UpdaterDialog;
class UpdaterHost;
class wxFrame;
class wxWindow;

wxDECLARE_EVENT(wxEVT_UPDATE_NOTIFY, wxNotifyEvent);

// The update procedure: a worker thread for every slow step (the server, the
// unit) and an event handler on the update dialog's chain that drives the
// dialog from the GUI thread. The two halves hand the work over through one
// state number: each side moves it only out of its own states, with a
// compare-and-exchange, so a close set by the GUI is never overwritten.
//
// Nothing downloaded is used unless it is proven to be the maker's:
// "update.txt" must carry the maker's Ed25519 signature ("update.txt.sig",
// 64 bytes), and names a SHA-256 digest for each update file under the key
// "SHA256_" followed by the file's name. Each file is checked again right
// before it is flashed or started.
class Updater : public wxThread, public wxEvtHandler {
public:
    using UpdateInfo = UpdateInfoText::Map;

    // This program's own version, against which the server's is compared.
    static const int GUI_VERSION = 200;
    static const int GUI_BETA = 0;
    static const size_t INFO_LIMIT = 8192;

    enum State {
        STATE_CLOSED = 34,
        STATE_LOADER = 21,
    };

    // Starts the worker at once. host may be null (no device jobs to wait
    // for, nothing to close).
    Updater(const UpdaterSettings& settings, std::unique_ptr<UpdateServer> server, std::unique_ptr<UnitAccess> unit,
            std::unique_ptr<InstallerStarter> installer, UpdaterHost* host);
    // With the FTP server, the device library and the real installer start.
    Updater(const UpdaterSettings& settings, UpdaterHost* host);
    ~Updater() override;

    int ShowModal(wxFrame* parent);
    // The dialog the updater drives, created and put on its chain without
    // being shown (ShowModal does both).
    UpdaterDialog* CreateDialog(wxWindow* parent);
    UpdaterDialog* GetDialog() const { return m_dialog; }

    int GetState() const { return m_state.load(std::memory_order_acquire); }
    bool InstallStarted() const { return m_installStarted.load(std::memory_order_acquire); }
    // Ends the procedure as a close would (tests and shutdown).
    void RequestStop();

    bool TestDestroy() override;

    // KEY VALUE pairs separated by runs of white space; a later key replaces
    // an earlier one, a last key alone gets the empty value.
    static void ParseUpdateInfo(const std::string& text, UpdateInfo& info);
    // A whole decimal token that fits an int.
    static bool ReadNumber(const UpdateInfo& info, const wxString& key, int& value);

    // Op 1 deletes the file's completion marker, op 2 writes it when the
    // file exists, op 0 changes nothing; then whether both exist.
    static bool Trust(const wxFileName& file, int op);

    static void LoaderMessageCallback(void* updater, const char* text);
    static void LoaderProgressCallback(void* updater, int percent);
    static void LoaderTerminatedCallback(void* updater, bool ok);

protected:
    ExitCode Entry() override;

private:
    // Worker side.
    int Work(int state);
    bool Connect();
    bool ReadUpdateInfo();
    bool ReadServerFile(const wxString& name, size_t limit, std::string& out, const wxString& what);
    bool Get(const wxString& what, const wxFileName& local);
    bool CopyStream(const wxString& what, long length, const wxString& target);
    void GetUnitVersion();
    void RunLoader();
    void WaitForStateChange(int state);
    void PostMessageEvent(const wxString& text);
    void PostProgressEvent(int percent);

    // GUI side.
    void AppendText(const wxString& text);
    void Fail();
    bool MoveState(int from, int to);
    void Step();
    int StepUpdateInfo();
    int StepUnitVersion();
    void CheckVersions();
    int FirmwarePrompt();
    int FirmwareDecision();
    int FirmwareCheck();
    int DownloadChecked(const wxFileName& file, const wxString& digest, const wxString& what, int good);
    int LoaderDone();
    int ProgramPrompt();
    int ProgramDecision();
    int ProgramCheck();
    int RunInstaller();
    bool WaitingForDeviceJob();
    bool ChooseFile(wxFileName& file, wxString& digest, const wxString& key);
    bool Present(const wxFileName& file, const wxString& digest);
    int Decide(int status, bool hasBeta, wxFileName& file, const wxString& betaKey, int keep, int check);

    void OnCloseDialog(wxCloseEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnPulseTimer(wxTimerEvent& event);
    void OnNotifyString(wxNotifyEvent& event);
    void OnNotifyInt(wxNotifyEvent& event);
    void OnUPDATEOKBUTTONClick(wxCommandEvent& event);
    void OnUPDATECANCELBUTTONClick(wxCommandEvent& event);

    UpdaterSettings m_settings;
    std::unique_ptr<UpdateServer> m_server;
    std::unique_ptr<UnitAccess> m_unit;
    std::unique_ptr<InstallerStarter> m_installer;
    UpdaterHost* m_host;

    std::atomic<bool> m_loaderDone{false};
    bool m_ok = true;
    UpdaterDialog* m_dialog = nullptr;
    wxTimer m_pulseTimer;
    std::atomic<int> m_state{0};
    bool m_shiftDown = false;
    long m_length = -1;
    wxString m_errorText;
    std::string m_infoText;
    std::string m_infoSignature;
    UpdateInfo m_updateInfo;
    int m_stableGuiVersion = 0, m_stableGuiBeta = 0;
    int m_stableUnitVersion = 0, m_stableUnitBeta = 0;
    int m_betaGuiVersion = 0, m_betaGuiBeta = 0;
    int m_betaUnitVersion = 0, m_betaUnitBeta = 0;
    bool m_hasBetaGui = false, m_hasBetaUnit = false;
    wxString m_deviceText;
    int m_deviceVersion = -1, m_deviceBeta = -1;
    int m_guiStatus = 0, m_unitStatus = 0;
    wxFileName m_softwareFile, m_firmwareFile;
    wxString m_softwareDigest, m_firmwareDigest;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_installStarted{false};
    bool m_waitNoted = false;
    bool m_closeRefusalNoted = false;

    std::mutex m_wakeLock;
    std::condition_variable m_wake;

    wxDECLARE_EVENT_TABLE();
};
