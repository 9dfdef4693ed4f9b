/*
 * Declares the controller that owns the program's long-lived helpers (preferences, grid table,
 * sound player, device, job clock, USB handler and the command and result objects) and the shared
 * state they act on. The friend classes read and write its fields and private members directly, so
 * those members are the state that commands, tree events, the loader, job results and the
 * loop-group editor share. The USB handler reaches it only through USBHandlerOwner, and the
 * updater only through UpdaterHost. Mode, busy state, gauges and finished device jobs all come
 * back into the controller through those two interfaces.
 */
#pragma once

#include <cstdio>
#include <memory>

#include <wx/event.h>
#include <wx/filename.h>
#include <wx/timer.h>

#include "ControllerRules.h"
#include "SteadyJobClock.h"
#include "TempPath.h"
#include "USBHandlerOwner.h"
#include "UpdaterHost.h"
#include "ZantUSBDevice.h"

// Forward declarations keep the heavy pane and helper headers out of every file that includes this
// one; only pointers and unique_ptrs to these types appear below.
class ClientPane;
class ComposerLoader;
class ContextMenuCommands;
class ProgramCommands;
class TreeEvents;
class CProgramFile;
class ControlsPane;
class DnDHandler;
class GroupSetupPane;
class JobResults;
class LoopGroupEditor;
class LoopPlayer;
class MainFrame;
class PCArrangerPane;
class PCBrowserPane;
class Preferences;
class ProBrowserPane;
class ProgramGridTable;
class ProgramSaver;
class ProgramSetupPane;
class USBHandler;
class wxBitmapButton;
class wxGauge;
class wxGenericDirCtrl;
class wxGrid;
class wxGridEvent;
class wxGridRangeSelectEvent;
class wxHelpEvent;
class wxSpinEvent;
class wxLEDNumberCtrl;
class wxLog;
class wxPanel;
class wxRadioButton;
class wxSpinButton;
class wxSplashScreen;
class wxStaticBitmap;
class wxStaticText;
class wxStatusBar;
class wxTipWindow;
class wxToolBar;
class wxTreeCtrl;
class wxTreeEvent;
class wxUpdateUIEvent;

// The program's one event handler with logic: it sits on the main frame's
// handler chain (under the drag-and-drop handler and the device job queue),
// starts the program in stages from idle events, gates what the user may do
// by its mode and busy state, and drives the status line and the LEDs.
// The views only build widgets; the controller takes them on its first idle
// event. GUI thread only.
class GUIController : public wxEvtHandler, public USBHandlerOwner, public UpdaterHost {
    // The class macro gives the toolkit's run-time class information, and the event table declared
    // next maps identifiers to the On handlers in the source file.
    wxDECLARE_CLASS(GUIController);
    wxDECLARE_EVENT_TABLE();
    // Friendship opens every member, private ones included, to these command objects, which do the
    // work behind the public On handlers.
    friend class ContextMenuCommands;
    friend class ProgramCommands;
    friend class TreeEvents;

public:
    explicit GUIController(MainFrame* frame);
    // Defined out of line because the unique_ptr members point to types that are incomplete here,
    // and their deleters need the full types.
    ~GUIController() override;

    // Copying is deleted; the object takes part in the frame's handler chain by address and owns
    // its helpers through unique_ptrs.
    GUIController(const GUIController&) = delete;
    GUIController& operator=(const GUIController&) = delete;

    bool ProcessEvent(wxEvent& event) override;

    // Start-up stages.
    void InitOutlets();
    void InitColoursAndFonts();
    void InitWidgets();
    void Init();

    // Modes.
    void SetMode(int mode, bool on);
    bool IsStandbyMode() const { return m_mode == ControllerRules::MODE_STANDBY; }
    bool IsPrimeSaveMode() const { return m_mode == ControllerRules::MODE_PRIMESAVE; }
    bool IsEditCustomGroupMode() const { return m_mode == ControllerRules::MODE_EDITCUSTOMGROUP; }
    void Cancel();

    // Questions and messages to the user, through the prompt provider.
    void Say(const wxString& title, const wxString& text);
    bool Confirm(const wxString& title, long style, const wxString& text);

    CProgramFile* GetProgram();
    void SetProgram(CProgramFile* program);

    // LOAD and SAVE, the cache of unit programs and the sample player.
    void DoLOADBUTTONClick();
    TempPath& GetTempPathW(CProgramFile* program);
    TempPath& GetTempPathW(CSampleInfo* loop, const wxString& source);
    void GetTempPaths(wxArrayString& paths, CProgramFile* program, const wxString& source);
    // Job results call this once a playlist's program file has been replaced, because the cached
    // loop WAVs made from the old file no longer match it.
    void DeleteTempWAVs(int program, const wxString& source);
    void Play(const wxString& path);
    // While a SAVE job works on the composer's program nothing may replace or
    // edit it; RefuseWhileHeld says so in the status bar.
    bool IsProgramHeldByJob() const;
    void RefuseWhileHeld();

    // Status line, busy states and LEDs.
    void UpdateStatus();
    void RestartLEDsTimer();
    void CheckConnected();
    void UpdateLoopLEDs();
    void Update7SegLEDs();
    void UpdateButtonLEDs();
    void SetCheckToolBitmaps(int toolId);

    // Loop groups, as far as showing one goes.
    int GetBeatQuarters(int loop, int group) const;
    void SetCustomBeatQuarters(int loop, int quarters);
    int CountBeatQuarters(int group) const;
    void ShowLoopBeats(int loop, int group);
    void ShowTotalBeats(int group);
    void UpdateLoopGroup(int group, const int* quarters);
    void UpdateLoopBeats(int loop);
    void SetLoopGroup(int group);
    void ShowBPMInfo(const wxString& path, int* mask = nullptr);

    // The About page with every placeholder filled.
    wxString AboutPageText() const;
    // Whether the flash playlist holds the program.
    bool FlashTreeHolds(int program) const;
    // Busy is a nesting count, not a flag, so nested busy sections keep the controller busy until
    // the outermost one ends; job results clear it with SetBusy(BUSY_NONE) only when this is true.
    bool IsBusy() const { return m_busyNesting > 0; }

    // USBHandlerOwner.
    int GetMode() const override { return m_mode; }
    void SetBusy(int busyCode) override;
    void SetUSBStatusText(const wxString& text) override;
    int GetUSBGauge() const override;
    void SetUSBGauge(int percent) override;
    void PulseUSBGauge() override;
    bool FlashTreeHasRoot() const override;
    void EmptyFlashTree() override;
    int GetEditedProgramNumber() const override;
    int GetUnitVersion() const override { return m_unitVersion; }
    // Replaces the initial 96000 once a device job reports the unit's rate.
    void SetUnitSampleRate(float rate) override { m_unitSampleRate = rate; }
    // JobResults::Handle takes program reads and sends, sample-info, erase, custom-group and
    // protect jobs, and returns false for any other job id.
    void HandleUSBResult(USBThread& job) override;

    // UpdaterHost.
    wxWindow* UpdaterParent() override;
    void EnterUpdating() override;
    void LeaveUpdating() override;
    bool IsDeviceJobRunning() override;
    void ForgetUnitVersion() override;
    void CloseForInstaller() override;

    // Check for Updates as if chosen from the Help menu.
    void DoMENUUPDATESClick();
    // Menu and tool commands, context-menu commands and tree events; the
    // work is done by the three command objects below.
    void OnTOOLNEWPROGRAMClick(wxCommandEvent& event);
    void OnMENUCREATEClick(wxCommandEvent& event);
    void OnTOOLPROTECTClick(wxCommandEvent& event);
    void OnTOOLREFRESHClick(wxCommandEvent& event);
    void OnMENUGUIMANUALClick(wxCommandEvent& event);
    void OnMENUPROMANUALClick(wxCommandEvent& event);
    void OnMENUVISITClick(wxCommandEvent& event);
    void OnTOOLHELPClick(wxCommandEvent& event);
    void OnTOOLPASTEClick(wxCommandEvent& event);
    void OnTOOLCUTClick(wxCommandEvent& event);
    void OnTOOLCOPYClick(wxCommandEvent& event);
    void OnMENUUpdate(wxUpdateUIEvent& event);
    void OnHelp(wxHelpEvent& event);
    void OnToolEnter(wxCommandEvent& event);
    void OnPLAYLISTMENUIMPORTClick(wxCommandEvent& event);
    void OnPLAYLISTMENUCREATEClick(wxCommandEvent& event);
    void OnPLAYLISTMENUDELETEClick(wxCommandEvent& event);
    void OnPLAYLISTMENURENAMEClick(wxCommandEvent& event);
    void OnPROGRAMMENUIMPORTClick(wxCommandEvent& event);
    void OnPROGRAMMENUDUPLICATEClick(wxCommandEvent& event);
    void OnPROGRAMMENURENUMBERClick(wxCommandEvent& event);
    void OnPROGRAMMENUPROTECTClick(wxCommandEvent& event);
    void OnPROGRAMMENUDELETEClick(wxCommandEvent& event);
    void OnSAMPLEMENUIMPORTClick(wxCommandEvent& event);
    void OnSAMPLEMENUAUTOPLAYClick(wxCommandEvent& event);
    void OnSAMPLEMENULOOPMODEClick(wxCommandEvent& event);
    void OnSAMPLEMENUVOLUMEClick(wxCommandEvent& event);
    void OnSAMPLEMENUDELETEClick(wxCommandEvent& event);
    void OnSAMPLEMENURENAMEClick(wxCommandEvent& event);
    void OnDIRMENUDELETEClick(wxCommandEvent& event);
    void OnDIRMENURENAMEClick(wxCommandEvent& event);
    void OnPROBROWSERSelChanged(wxTreeEvent& event);
    void OnPROBROWSERExpChanged(wxTreeEvent& event);
    void OnPROBROWSERLabelEdit(wxTreeEvent& event);
    void OnPROBROWSERItemRightClick(wxTreeEvent& event);
    void OnPCARRANGERSelChanged(wxTreeEvent& event);
    void OnPCARRANGERLabelEdit(wxTreeEvent& event);
    void OnPCARRANGERItemRightClick(wxTreeEvent& event);
    void OnTOOLDELETEClick(wxCommandEvent& event);
    void OnTOOLSAVEASClick(wxCommandEvent& event);
    void DoMENUCREATEClick();
    void DoDIRMENUDELETEClick();
    void DoSAMPLEMENUDELETEClick();
    void DoPROGRAMMENUDELETEClick();
    void DoPLAYLISTMENUDELETEClick();

    // Widget outlets, taken from the views on the first idle event.
    wxToolBar* m_toolBar = nullptr;
    wxStatusBar* m_statusBar = nullptr;
    ClientPane* m_clientPane = nullptr;
    ProBrowserPane* m_proBrowserPane = nullptr;
    wxTreeCtrl* m_proBrowser = nullptr;
    wxPanel* m_pcPanel = nullptr;
    PCBrowserPane* m_pcBrowserPane = nullptr;
    wxGenericDirCtrl* m_pcBrowser = nullptr;
    PCArrangerPane* m_pcArrangerPane = nullptr;
    wxTreeCtrl* m_pcArranger = nullptr;
    GroupSetupPane* m_groupSetupPane = nullptr;
    // The six-element arrays hold one widget per loop, indexed by loop number 0 to 5.
    wxStaticText* m_BeatsText[6] = {};
    wxStaticBitmap* m_LoopPad[6] = {};
    wxStaticBitmap* m_LoopLED[6] = {};
    wxStaticBitmap* m_LoopInvalid[6] = {};
    wxSpinButton* m_LoopSpinner[6] = {};
    wxStaticText* m_GroupNameText = nullptr;
    wxStaticText* m_GroupTotalText = nullptr;
    // One radio button per loop group, 1 to 3.
    wxRadioButton* m_GroupRadio[3] = {};
    wxStaticText* m_MaximumText = nullptr;
    wxStaticText* m_MaximumBeatsText = nullptr;
    wxPanel* m_programPanel = nullptr;
    ProgramSetupPane* m_programSetupPane = nullptr;
    wxGrid* m_programGrid = nullptr;
    ControlsPane* m_controlsPane = nullptr;
    wxLEDNumberCtrl* m_programNumberLED = nullptr;
    wxSpinButton* m_programNumberSpinner = nullptr;
    wxBitmapButton* m_loadButton = nullptr;
    wxBitmapButton* m_saveButton = nullptr;
    wxGauge* m_usbGauge = nullptr;
    wxGauge* m_flashGauge = nullptr;

    MainFrame* m_frame;
    wxSplashScreen* m_splash = nullptr;
    wxTipWindow* m_tipWindow = nullptr;
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<ProgramGridTable> m_gridTable;
    wxFileName m_playlistRoot;
    TempPaths m_tempPaths;
    wxTimer m_ledsTimer;
    unsigned m_ledTick = 0;
    std::unique_ptr<LoopPlayer> m_sound;
    // Starts outside every named mode, so none of the Is tests hold until SetMode runs.
    int m_mode = ControllerRules::MODE_UNINITIALISED;
    int m_busy = 0;
    int m_loopMask = 0;
    int m_focusId = 0;
    bool m_flashTreeActive = false;
    // Starts at -1, which lies outside the program numbers.
    int m_loadedProgram = -1;
    // The custom group's loop lengths in quarter beats, one per loop; SetCustomBeatQuarters writes
    // them.
    int m_customBeatQuarters[6];
    // Indexed by program number 0 to 98; job results ignore any number outside that range before
    // writing, and they toggle the protect tool when the number matches the composer's program.
    bool m_protected[99] = {};
    // Starts at -1 until a device job reads the unit's version; GetUnitVersion returns this value
    // to the USB handler.
    int m_unitVersion = -1;
    int m_unitBeta = -1;
    // The unit's sample rate as the device jobs last read it; the library's
    // stand-in until then.
    float m_unitSampleRate = 96000.0f;
    std::unique_ptr<DnDHandler> m_dndHandler;
    // Members are built in declaration order and destroyed in reverse, so the device and clock
    // exist before the USB handler and the helpers below and outlive them; moving these lines
    // changes that order.
    ZantUSBDevice m_device;
    SteadyJobClock m_clock;
    std::unique_ptr<USBHandler> m_usbHandler;
    std::unique_ptr<LoopGroupEditor> m_loopGroups;
    std::unique_ptr<ComposerLoader> m_loader;
    std::unique_ptr<ProgramSaver> m_saver;
    std::unique_ptr<JobResults> m_jobResults;
    std::unique_ptr<ProgramCommands> m_programCommands;
    std::unique_ptr<ContextMenuCommands> m_contextMenuCommands;
    std::unique_ptr<TreeEvents> m_treeEvents;

private:
    // These three friends also reach the private start-up and widget helpers declared below.
    friend class ComposerLoader;
    friend class JobResults;
    friend class LoopGroupEditor;

    void OpenLog();
    void ShowSplash();
    // m_handlersPushed records whether the push has happened, so pushing and popping stay paired.
    void PushHandlers();
    void PopHandlers();
    void WaitForRunningJob();
    void ApplyEnableRow(const ControllerRules::EnableRow& row);
    void EnableTool(int id, bool on);
    void ToggleTool(int id, bool on);
    void SetStatusField(int field, const wxString& text);
    void ShowSoundUnavailable();
    void AskForUpdate();

    // Result handlers of the start-up reads.
    void OnUSBGetProgramList(USBThread& job);
    void OnUSBGetSoftwareVersion(USBThread& job);
    void OnUSBGetProgramProtect(USBThread& job);
    void OnUSBGetCustomLoopGroup(USBThread& job);
    void OnUSBGetFlashUsage(USBThread& job);

    void OnIdle(wxIdleEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnCloseSplash(wxCloseEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnLEDsTimer(wxTimerEvent& event);
    void OnMENUEXITClick(wxCommandEvent& event);
    void OnMENUCANCELClick(wxCommandEvent& event);
    void OnMENUABOUTClick(wxCommandEvent& event);
    void OnMENUUPDATESClick(wxCommandEvent& event);
    void OnSAVEBUTTONLeftDown(wxMouseEvent& event);
    void OnPROGRAMGRIDUpdate(wxUpdateUIEvent& event);
    void OnLOADBUTTONClick(wxCommandEvent& event);
    void OnSAVEBUTTONClick(wxCommandEvent& event);
    void OnPROGRAMNUMBERSPINNERUpdated(wxSpinEvent& event);
    void OnLOOPSPINNERUpdated(wxSpinEvent& event);
    void OnGROUPRADIOSelected(wxCommandEvent& event);
    void OnTOOLEDITCUSTOMGROUPClick(wxCommandEvent& event);
    void OnDEFAULTGROUP1RESETClick(wxCommandEvent& event);
    void OnLOOPPANELLeftDown(wxMouseEvent& event);
    void OnPROGRAMGRIDRangeSelect(wxGridRangeSelectEvent& event);
    void OnTOOLPLAYClick(wxCommandEvent& event);
    void OnTOOLLOOPClick(wxCommandEvent& event);

    FILE* m_logFile = nullptr;
    wxLog* m_previousLog = nullptr;
    bool m_handlersPushed = false;
    // The counter that IsBusy tests against zero.
    int m_busyNesting = 0;
    // Marks the idle event on which the outlets are taken from the views.
    bool m_firstIdle = true;
    bool m_warnUpdate = true;
    // The mode Check for Updates returns to.
    int m_modeBeforeUpdating = 0;
    bool m_firstSize = true;
    bool m_soundReasonShown = false;
    // The LOAD and SAVE lamps as last shown: bit 0 LOAD, bit 1 SAVE.
    int m_shownLamps = -1;
    wxEvent* m_lastEvent = nullptr;
    ConnectionPoll m_connectionPoll;
};
