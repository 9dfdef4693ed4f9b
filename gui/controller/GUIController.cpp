/*
 * Runs the main window of the arranger: the controller is pushed onto the frame as an event
 * handler, ahead of a drag-and-drop handler and a USB handler, and the event table routes menus,
 * tools, spinners, radios, grid and tree events to small objects (program commands, context-menu
 * commands, tree events, loader, saver, loop-group editor) that do the work. Startup takes two
 * idle steps after the constructor: the first caches widget pointers and sets colours and widget
 * styles, the second installs drop targets, enters Standby and closes the splash. Later idle steps
 * service the USB queue, whose finished jobs come back through HandleUSBResult. A 250 ms timer
 * redraws the loop LEDs, the number display and the button lamps from mode, busy code and tick
 * count, and polls the connection. Closing saves preferences, waits for a running device job,
 * releases the device library and destroys the frame.
 */
#include "GUIController.h"

#include "UpdateCheck.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/dirctrl.h>
#include <wx/ffile.h>
#include <wx/fs_inet.h>
#include <wx/gauge.h>
#include <wx/grid.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/socket.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/splash.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/tipwin.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include "AboutDialog.h"
#include "BusyCode.h"
#include "ClientPane.h"
#include "ComposerLoader.h"
#include "ComposerConstants.h"
#include "ContextMenuCommands.h"
#include "ControlsPane.h"
#include "DirDropTarget.h"
#include "DnDHandler.h"
#include "GUIIds.h"
#include "GroupSetupPane.h"
#include "JobResults.h"
#include "LoopDropTarget.h"
#include "LoopGroupEditor.h"
#include "MainFrame.h"
#include "MainFrameImages.h"
#include "PCArrangerPane.h"
#include "PCBrowserPane.h"
#include "PCDirUtils.h"
#include "PlaylistDropTarget.h"
#include "PreferenceKeys.h"
#include "Preferences.h"
#include "ProBrowserPane.h"
#include "ProgramCommands.h"
#include "ProgramGridDropTarget.h"
#include "ProTreeUtils.h"
#include "ProgramGridTable.h"
#include "ProgramSaver.h"
#include "ProgramSetupPane.h"
#include "PromptProvider.h"
#include "ResourceDir.h"
#include "SdlLoopPlayer.h"
#include "TransparentStaticText.h"
#include "TreeEvents.h"
#include "USBGetCustomLoopGroupThread.h"
#include "USBGetFlashUsageThread.h"
#include "USBGetProgramListThread.h"
#include "USBGetProgramProtectThread.h"
#include "USBGetSoftwareVersionThread.h"
#include "USBHandler.h"
#include "VTProUtils.h"
#include "ZantUSB.h"
#include "wxLEDNumberCtrl.h"

namespace {

// The program's own version and the device library's, times 100.
constexpr int GUI_VERSION = 200;
constexpr int USB_VERSION = 107;
// Length of one LED tick; m_ledTick counts these ticks, so blink phases and the connection poll in
// CheckConnected are paced in steps of this length.
constexpr int LED_PERIOD_MS = 250;
constexpr int MAX_CUSTOM_QUARTERS = 168;

// Put into the splash text and into the about page's %GUI_PLATFORM% placeholder.
const char* const PLATFORM = "Linux";
// Paths are passed to GroupSetupPane::GetBitmapResource; the muted bitmap is the dark loop LED set
// by InitWidgets and UpdateLoopLEDs, the playing bitmap is the lit one.
const char* const MUTED_LED = "../Resources/bitmaps/muted.xpm";
const char* const PLAYING_LED = "../Resources/bitmaps/playing.xpm";
// Bitmap labels for the LOAD and SAVE buttons, chosen by UpdateButtonLEDs through
// ControlsPane::GetBitmapResource.
const char* const LAMP_ON = "../Resources/bitmaps/circle_active.xpm";
const char* const LAMP_OFF = "../Resources/bitmaps/circle_passive.xpm";

// The four toolbar bitmaps of one check tool: normal and disabled images for the pressed state and
// for the released state, named relative to the toolbar resource folder that ToolImage adds.
struct ToolImages {
    int id;
    const char* down;
    const char* downOff;
    const char* up;
    const char* upOff;
};

// SetCheckToolBitmaps looks a tool id up here; a tool not listed keeps whatever bitmaps it has.
const ToolImages CHECK_TOOLS[] = {
    {ID_TOOLPROTECT, "zs_protect.xpm", "zs_protect__off.xpm", "zs_unprotect.xpm", "zs_unprotect__off.xpm"},
    {ID_TOOLPLAY, "zs_play.xpm", "zs_play__off.xpm", "zs_stop.xpm", "zs_stop__off.xpm"},
    {ID_TOOLLOOP, "zs_loop.xpm", "zs_loop__off.xpm", "zs_noloop.xpm", "zs_noloop__off.xpm"},
};

// Prefixes the toolbar resource folder, so "zs_play.xpm" is loaded from
// "../Resources/toolbar/zs_play.xpm".
wxBitmap ToolImage(const char* file)
{
    return MainFrameImages::GetBitmapResource(wxString("../Resources/toolbar/") + file);
}

// Every window below root, depth first.
void CollectStaticTexts(wxWindow* root, std::vector<wxStaticText*>& texts)
{
    // The recursion also descends into the children of a static text, so texts nested in inner
    // panels of any depth are collected, in depth-first order.
    for (wxWindow* child : root->GetChildren()) {
        // dynamic_cast yields null for any other window class; such windows are not collected but
        // are still walked at the next call.
        if (auto* text = dynamic_cast<wxStaticText*>(child)) {
            texts.push_back(text);
        }
        CollectStaticTexts(child, texts);
    }
}

}  // namespace

// Gives the class wxWidgets runtime type information, with wxEvtHandler as its base.
wxIMPLEMENT_CLASS(GUIController, wxEvtHandler);

// The commands and events of features still to come are routed to one
// handler that says so, so every menu item and tool already answers.
wxBEGIN_EVENT_TABLE(GUIController, wxEvtHandler) EVT_CLOSE(GUIController::OnCloseWindow) EVT_SIZE(
    GUIController::OnSize) EVT_IDLE(GUIController::OnIdle) EVT_TIMER(ID_LEDS_TIMER,
                                                                     GUIController::
                                                                         OnLEDsTimer) EVT_MENU(wxID_EXIT,
                                                                                               GUIController::
                                                                                                   OnMENUEXITClick)
    EVT_MENU(ID_MENUCANCEL, GUIController::OnMENUCANCELClick) EVT_MENU(
        wxID_ABOUT,
        GUIController::OnMENUABOUTClick) EVT_MENU(ID_MENUCREATE,
                                                  GUIController::OnMENUCREATEClick) EVT_MENU(ID_LOADBUTTON,
                                                                                             GUIController::
                                                                                                 OnLOADBUTTONClick)
        EVT_MENU(ID_SAVEBUTTON, GUIController::OnSAVEBUTTONClick) EVT_MENU(
            ID_MENUGUIMANUAL,
            GUIController::OnMENUGUIMANUALClick) EVT_MENU(ID_MENUPROMANUAL,
                                                          GUIController::
                                                              OnMENUPROMANUALClick) EVT_MENU(ID_MENUVISIT,
                                                                                             GUIController::
                                                                                                 OnMENUVISITClick)
            EVT_MENU(ID_MENUUPDATES, GUIController::OnMENUUPDATESClick) EVT_MENU(ID_TOOLNEWPROGRAM, GUIController::OnTOOLNEWPROGRAMClick) EVT_MENU(
                ID_TOOLSAVEAS,
                GUIController::OnTOOLSAVEASClick) EVT_MENU(ID_TOOLEDITCUSTOMGROUP,
                                                           GUIController::OnTOOLEDITCUSTOMGROUPClick)
                EVT_MENU(ID_DEFAULTGROUP1RESET, GUIController::OnDEFAULTGROUP1RESETClick) EVT_MENU(ID_TOOLPROTECT, GUIController::OnTOOLPROTECTClick) EVT_MENU(
                    wxID_CUT,
                    GUIController::OnTOOLCUTClick) EVT_MENU(wxID_COPY, GUIController::OnTOOLCOPYClick)
                    EVT_MENU(wxID_PASTE, GUIController::OnTOOLPASTEClick) EVT_MENU(wxID_DELETE, GUIController::OnTOOLDELETEClick) EVT_MENU(
                        ID_TOOLPLAY,
                        GUIController::OnTOOLPLAYClick) EVT_MENU(ID_TOOLLOOP, GUIController::OnTOOLLOOPClick)
                        EVT_MENU(wxID_REFRESH, GUIController::OnTOOLREFRESHClick) EVT_MENU(
                            wxID_HELP_CONTEXT,
                            GUIController::
                                OnTOOLHELPClick) EVT_MENU(ID_PLAYLISTMENUIMPORT,
                                                          GUIController::
                                                              OnPLAYLISTMENUIMPORTClick)
                            EVT_MENU(ID_PLAYLISTMENUCREATE, GUIController::OnPLAYLISTMENUCREATEClick) EVT_MENU(
                                ID_PLAYLISTMENUDELETE,
                                GUIController::
                                    OnPLAYLISTMENUDELETEClick) EVT_MENU(ID_PLAYLISTMENURENAME, GUIController::OnPLAYLISTMENURENAMEClick)
                                EVT_MENU(ID_PROGRAMMENUIMPORT, GUIController::OnPROGRAMMENUIMPORTClick) EVT_MENU(
                                    ID_PROGRAMMENUDUPLICATE,
                                    GUIController::
                                        OnPROGRAMMENUDUPLICATEClick) EVT_MENU(ID_PROGRAMMENURENUMBER,
                                                                              GUIController::
                                                                                  OnPROGRAMMENURENUMBERClick)
                                    EVT_MENU(ID_PROGRAMMENUPROTECT, GUIController::OnPROGRAMMENUPROTECTClick) EVT_MENU(
                                        ID_PROGRAMMENUDELETE,
                                        GUIController::
                                            OnPROGRAMMENUDELETEClick) EVT_MENU(ID_SAMPLEMENUIMPORT, GUIController::OnSAMPLEMENUIMPORTClick)
                                        EVT_MENU(ID_SAMPLEMENUAUTOPLAY, GUIController::OnSAMPLEMENUAUTOPLAYClick) EVT_MENU_RANGE(
                                            ID_SAMPLEMENULOOPMODECYCLIC, ID_SAMPLEMENULOOPMODEONESHOT,
                                            GUIController::OnSAMPLEMENULOOPMODEClick) EVT_MENU_RANGE(ID_SAMPLEMENUVOLUMEPLUS6,
                                                                                                     ID_SAMPLEMENUVOLUMEMINUS15,
                                                                                                     GUIController::
                                                                                                         OnSAMPLEMENUVOLUMEClick)
                                            EVT_MENU(ID_SAMPLEMENUDELETE, GUIController::OnSAMPLEMENUDELETEClick) EVT_MENU(
                                                ID_SAMPLEMENURENAME,
                                                GUIController::
                                                    OnSAMPLEMENURENAMEClick) EVT_MENU(ID_DIRMENUDELETE, GUIController::OnDIRMENUDELETEClick)
                                                EVT_MENU(ID_DIRMENURENAME, GUIController::OnDIRMENURENAMEClick) EVT_BUTTON(
                                                    ID_LOADBUTTON,
                                                    GUIController::
                                                        OnLOADBUTTONClick) EVT_BUTTON(ID_SAVEBUTTON, GUIController::OnSAVEBUTTONClick)
                                                    EVT_RADIOBUTTON(ID_GROUPRADIO1, GUIController::OnGROUPRADIOSelected) EVT_RADIOBUTTON(
                                                        ID_GROUPRADIO2,
                                                        GUIController::
                                                            OnGROUPRADIOSelected) EVT_RADIOBUTTON(ID_GROUPRADIO3,
                                                                                                  GUIController::
                                                                                                      OnGROUPRADIOSelected)
                                                        EVT_SPIN(ID_PROGRAMNUMBERSPINNER, GUIController::OnPROGRAMNUMBERSPINNERUpdated) EVT_SPIN(
                                                            ID_LOOPSPINNERA,
                                                            GUIController::
                                                                OnLOOPSPINNERUpdated) EVT_SPIN(ID_LOOPSPINNERB, GUIController::OnLOOPSPINNERUpdated)
                                                            EVT_SPIN(ID_LOOPSPINNERC, GUIController::OnLOOPSPINNERUpdated) EVT_SPIN(
                                                                ID_LOOPSPINNERD,
                                                                GUIController::
                                                                    OnLOOPSPINNERUpdated) EVT_SPIN(ID_LOOPSPINNERE, GUIController::OnLOOPSPINNERUpdated)
                                                                EVT_SPIN(ID_LOOPSPINNERF, GUIController::OnLOOPSPINNERUpdated) EVT_GRID_CMD_RANGE_SELECTED(
                                                                    ID_PROGRAMGRID,
                                                                    GUIController::
                                                                        OnPROGRAMGRIDRangeSelect) EVT_HELP(wxID_ANY, GUIController::OnHelp)
                                                                    EVT_TOOL_ENTER(ID_TOOLBAR, GUIController::OnToolEnter) EVT_UPDATE_UI(
                                                                        ID_TOOLEDITCUSTOMGROUP,
                                                                        GUIController::
                                                                            OnMENUUpdate) EVT_UPDATE_UI(ID_DEFAULTGROUP1RESET, GUIController::OnMENUUpdate)
                                                                        EVT_UPDATE_UI(ID_TOOLPROTECT, GUIController::OnMENUUpdate) EVT_UPDATE_UI(
                                                                            wxID_CUT,
                                                                            GUIController::
                                                                                OnMENUUpdate) EVT_UPDATE_UI(wxID_COPY, GUIController::OnMENUUpdate)
                                                                            EVT_UPDATE_UI(wxID_PASTE, GUIController::OnMENUUpdate) EVT_UPDATE_UI(
                                                                                wxID_DELETE,
                                                                                GUIController::
                                                                                    OnMENUUpdate) EVT_UPDATE_UI(ID_TOOLPLAY, GUIController::OnMENUUpdate)
                                                                                EVT_UPDATE_UI(ID_TOOLLOOP, GUIController::OnMENUUpdate) EVT_UPDATE_UI(
                                                                                    wxID_REFRESH,
                                                                                    GUIController::
                                                                                        OnMENUUpdate) EVT_TREE_SEL_CHANGED(ID_PROBROWSER, GUIController::OnPROBROWSERSelChanged)
                                                                                    EVT_TREE_ITEM_EXPANDED(
                                                                                        ID_PROBROWSER,
                                                                                        GUIController::
                                                                                            OnPROBROWSERExpChanged)
                                                                                        EVT_TREE_ITEM_COLLAPSED(
                                                                                            ID_PROBROWSER,
                                                                                            GUIController::
                                                                                                OnPROBROWSERExpChanged)
                                                                                            EVT_TREE_BEGIN_LABEL_EDIT(
                                                                                                ID_PROBROWSER,
                                                                                                GUIController::
                                                                                                    OnPROBROWSERLabelEdit)
                                                                                                EVT_TREE_END_LABEL_EDIT(
                                                                                                    ID_PROBROWSER,
                                                                                                    GUIController::
                                                                                                        OnPROBROWSERLabelEdit)
                                                                                                    EVT_TREE_ITEM_RIGHT_CLICK(
                                                                                                        ID_PROBROWSER,
                                                                                                        GUIController::
                                                                                                            OnPROBROWSERItemRightClick)
                                                                                                        EVT_TREE_SEL_CHANGED(
                                                                                                            ID_PCARRANGER,
                                                                                                            GUIController::
                                                                                                                OnPCARRANGERSelChanged)
                                                                                                            EVT_TREE_BEGIN_LABEL_EDIT(
                                                                                                                ID_PCARRANGER,
                                                                                                                GUIController::
                                                                                                                    OnPCARRANGERLabelEdit)
                                                                                                                EVT_TREE_END_LABEL_EDIT(
                                                                                                                    ID_PCARRANGER,
                                                                                                                    GUIController::
                                                                                                                        OnPCARRANGERLabelEdit)
                                                                                                                    EVT_TREE_ITEM_RIGHT_CLICK(
                                                                                                                        ID_PCARRANGER,
                                                                                                                        GUIController::
                                                                                                                            OnPCARRANGERItemRightClick)
                                                                                                                        EVT_UPDATE_UI(
                                                                                                                            ID_PROGRAMGRID,
                                                                                                                            GUIController::
                                                                                                                                OnPROGRAMGRIDUpdate)
                                                                                                                            wxEND_EVENT_TABLE()

                                                                                                                                GUIController::
                                                                                                                                    GUIController(
                                                                                                                                        MainFrame*
                                                                                                                                            frame)
    : m_frame(frame), m_ledsTimer(this, ID_LEDS_TIMER), m_sound(std::make_unique<SdlLoopPlayer>())
{
    // Lets wxFileSystem open http: locations; the check keeps a second construction from adding
    // another handler of the same kind.
    if (!wxFileSystem::HasHandlerForPath(wxT("http://localhost/"))) {
        wxFileSystem::AddHandler(new wxInternetFSHandler);
    }
    // Paired with wxSocketBase::Shutdown in the destructor.
    wxSocketBase::Initialize();
    // Runs before any helper is made, so messages logged while they are built already go to the
    // file target.
    OpenLog();

    // The custom group begins with the six default group 1 lengths; OnUSBGetCustomLoopGroup
    // overwrites them with the unit's once that job returns, and Init shows them as group 1.
    std::copy(DEFAULT_GROUP1_BEAT_QUARTERS, DEFAULT_GROUP1_BEAT_QUARTERS + 6, m_customBeatQuarters);
    m_preferences = std::make_unique<Preferences>();
    m_gridTable = std::make_unique<ProgramGridTable>();
    m_playlistRoot = ProTreeUtils::PlaylistRoot();

    // The drag-and-drop and USB handlers must exist before PushHandlers puts them on the frame;
    // the USB handler is given references to m_device and m_clock, and every helper receives the
    // controller to call back into it.
    m_dndHandler = std::make_unique<DnDHandler>(this);
    m_usbHandler = std::make_unique<USBHandler>(*this, m_device, m_clock);
    m_loopGroups = std::make_unique<LoopGroupEditor>(*this);
    m_loader = std::make_unique<ComposerLoader>(*this);
    m_saver = std::make_unique<ProgramSaver>(*this);
    m_jobResults = std::make_unique<JobResults>(*this);

    m_programCommands = std::make_unique<ProgramCommands>(*this);
    m_contextMenuCommands = std::make_unique<ContextMenuCommands>(*this);
    m_treeEvents = std::make_unique<TreeEvents>(*this);
    // The last handler pushed is asked first, so frame events reach the USB handler, then the
    // drag-and-drop handler, then this controller.
    PushHandlers();
    // The splash comes last; it sets the busy state, which OnIdle clears after Init.
    ShowSplash();
}

GUIController::~GUIController()
{
    // Stopped first, so no tick reaches OnLEDsTimer while members are being released.
    m_ledsTimer.Stop();
    // Does nothing when OnCloseWindow has already popped the handlers, since m_handlersPushed is
    // then false.
    PopHandlers();
    // A help tip still open outlives the controller and must not clear it.
    if (m_tipWindow != nullptr) {
        m_tipWindow->SetTipWindowPtr(nullptr);
    }
    // The grid may still show the table; it must not keep a pointer to it.
    if (m_programGrid != nullptr && m_programGrid->GetTable() == m_gridTable.get()) {
        // The grid does not own the table (false), so m_gridTable still deletes it below.
        m_programGrid->SetTable(nullptr, false);
    }
    // The USB handler is released before the other helpers; as WaitForRunningJob notes, its end
    // joins a running job's thread and deletes queued jobs.
    m_usbHandler.reset();
    m_dndHandler.reset();
    m_gridTable.reset();
    m_preferences.reset();
    // Ends the socket use begun by wxSocketBase::Initialize in the constructor.
    wxSocketBase::Shutdown();
    // SetActiveTarget hands back the target that was active, the wxLogStderr made in OpenLog,
    // which is deleted here while the earlier target becomes active again.
    delete wxLog::SetActiveTarget(m_previousLog);
    // The file is closed only after the target that wrote into it is gone.
    if (m_logFile != nullptr) {
        std::fclose(m_logFile);
    }
}

// The log folder is private to the user, and the file is opened without
// following a link someone may have left in its place.
void GUIController::OpenLog()
{
    // The two log paths are both in the folder CreateDir returns; only app.log is opened here.
    const wxString logDir = TempPath::CreateDir(wxT("log"));
    const wxString appLog = logDir + wxFILE_SEP_PATH + wxT("app.log");
    const wxString usbLog = logDir + wxFILE_SEP_PATH + wxT("usb.log");
    // O_TRUNC starts the log afresh on each run, O_NOFOLLOW makes open fail when the path is a
    // symbolic link, O_CLOEXEC keeps the descriptor out of child processes, and mode 0600 applies
    // only when the file is created.
    const int fd = open(appLog.fn_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        // On success the FILE owns the descriptor and fclose in the destructor closes both; on
        // failure the descriptor is closed here so it is not left open.
        m_logFile = fdopen(fd, "w");
        if (m_logFile == nullptr) {
            close(fd);
        }
    }
    // When no file could be opened or wrapped, messages go to stderr instead; either way the new
    // target replaces the active one and the old one is kept for the destructor.
    wxLog* target = m_logFile != nullptr ? new wxLogStderr(m_logFile) : new wxLogStderr;
    m_previousLog = wxLog::SetActiveTarget(target);
    // Printed to stderr in both cases, so the user can find where logging goes even when the file
    // could not be opened.
    std::fprintf(stderr, "Logging application to %s\n", static_cast<const char*>(appLog.fn_str()));
    std::fprintf(stderr, "Logging USB comms to %s\n", static_cast<const char*>(usbLog.fn_str()));
}

// Pushes three handlers; PopHandlers pops exactly three, so the two must stay in step if a handler
// is added or removed.
void GUIController::PushHandlers()
{
    m_frame->PushEventHandler(this);
    m_frame->PushEventHandler(m_dndHandler.get());
    m_frame->PushEventHandler(m_usbHandler.get());
    // Lets PopHandlers be called from both OnCloseWindow and the destructor while popping only
    // once.
    m_handlersPushed = true;
}

void GUIController::PopHandlers()
{
    if (!m_handlersPushed) {
        return;
    }
    m_handlersPushed = false;
    // Pops in reverse order of pushing: USB handler, drag-and-drop handler, then the controller;
    // the handlers are not deleted here, since their unique_ptr members own them.
    m_frame->PopEventHandler();
    m_frame->PopEventHandler();
    m_frame->PopEventHandler();
}

// The splash has no parent: the frame's window does not exist yet, and GTK
// cannot parent a window on one that does not.
void GUIController::ShowSplash()
{
    wxImage image;
    // A missing or unreadable image means no splash and no busy state; startup goes on, and the
    // later checks of m_splash against null cover this case.
    if (!image.LoadFile(ResourceDir::Path(wxT("splash"), wxT("splash.jpg")), wxBITMAP_TYPE_JPEG)) {
        return;
    }
    // wxSPLASH_NO_TIMEOUT keeps the splash until OnIdle closes it after Init, so it covers the
    // whole startup however long that takes.
    m_splash =
        new wxSplashScreen(wxBitmap(image), wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_NO_TIMEOUT, 0, nullptr, wxID_ANY,
                           wxDefaultPosition, wxDefaultSize, wxSIMPLE_BORDER | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP);
    const wxString text = wxString::Format(_("VTPro Arranger utility\nfor %s, version %s\nby ZantSound, 2008"),
                                           PLATFORM, VTProUtils::Version2String(GUI_VERSION, 0));
    // The label is a child of the splash window and is destroyed with it.
    auto* label = new TransparentStaticText(m_splash->GetSplashWindow(), wxID_STATIC, text, wxPoint(8, 90),
                                            wxDefaultSize, 0, wxT("staticText"));
    label->SetForegroundColour(wxColour(0, 0, 0));
    label->SetBackgroundColour(wxColour(255, 255, 255));
    label->SetFont(wxFont(11, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxEmptyString));
    // If the splash closes by another path, OnCloseSplash clears m_splash so later code never
    // closes a window already gone.
    m_splash->Bind(wxEVT_CLOSE_WINDOW, &GUIController::OnCloseSplash, this);
    // Busy cursor and busy code through startup; the second idle step calls SetBusy(BUSY_NONE).
    SetBusy(BUSY_STARTUP);
    // Lets the splash paint before the constructor returns; with only-if-needed set, a nested
    // yield is not started.
    wxSafeYield(nullptr, true);
}

void GUIController::OnCloseSplash(wxCloseEvent& event)
{
    m_splash = nullptr;
    // Skipped so the default close handling still destroys the splash.
    event.Skip();
}

void GUIController::OnIdle(wxIdleEvent& event)
{
    // Skipped so other idle handlers still run.
    event.Skip();
    // First idle step: by now the frame's windows exist, so their pointers can be cached and
    // styled; Init runs on the next step.
    if (m_firstIdle) {
        m_firstIdle = false;
        InitOutlets();
        InitColoursAndFonts();
        InitWidgets();
        // The second stage must not wait for the display to send something.
        event.RequestMore();
        return;
    }
    // Second step: the mode leaves Uninitialised only inside Init, through SetMode(MODE_STANDBY),
    // so this branch runs once.
    if (m_mode == ControllerRules::MODE_UNINITIALISED) {
        Init();
        if (m_splash != nullptr) {
            // Closed only after Init, so the splash covers the whole setup.
            m_splash->Close(true);
            m_splash = nullptr;
        }
        SetBusy(BUSY_NONE);
        // Tells once, in status field 2, why sound cannot play.
        ShowSoundUnavailable();
        return;
    }
    // A null handler covers the time after WaitForRunningJob has released it.
    if (!ControllerRules::IsActive(m_mode) || !m_usbHandler) {
        return;
    }
    // All device jobs are started and their results delivered from here, on the GUI thread.
    m_usbHandler->ServiceUSB();
    // Cleared before posting so the question is asked at most once per run, though idle events
    // keep coming.
    if (m_warnUpdate && ControllerRules::NeedsUpdate(m_unitVersion)) {
        m_warnUpdate = false;
        // Not from inside the idle handler: a modal loop there would run
        // idle events of its own.
        CallAfter(&GUIController::AskForUpdate);
    }
}

void GUIController::AskForUpdate()
{
    // Only a yes answer starts the update check.
    if (Confirm(_("Software Update"), 0, _("Vortel Pro software update needed\nUpdate now?"))) {
        DoMENUUPDATESClick();
    }
}

// The Do helpers build a command event and call the handler directly, so the busy veto in
// ProcessEvent does not apply.
void GUIController::DoMENUUPDATESClick()
{
    wxCommandEvent event(wxEVT_MENU, ID_MENUUPDATES);
    OnMENUUPDATESClick(event);
}

void GUIController::OnMENUUPDATESClick(wxCommandEvent&)
{
    // Refused when preferences are gone or the window is closing, since the update check needs
    // them and the frame.
    if (!m_preferences || m_mode == ControllerRules::MODE_CLOSING) {
        return;
    }
    UpdateCheck::Run(*this, *m_preferences);
}

wxWindow* GUIController::UpdaterParent()
{
    return m_frame;
}

// The idle step services no device job while the mode is Updating; a job
// already running goes on to its end, which the updater waits for.
void GUIController::EnterUpdating()
{
    // The mode before the update is kept so LeaveUpdating can return to it.
    m_modeBeforeUpdating = m_mode;
    m_mode = ControllerRules::MODE_UPDATING;
}

void GUIController::LeaveUpdating()
{
    // Restored only while still Updating: if the window started closing in between, Closing is
    // kept.
    if (m_mode == ControllerRules::MODE_UPDATING) {
        m_mode = m_modeBeforeUpdating;
    }
    // Rewrites the status line for the mode now in force.
    UpdateStatus();
}

bool GUIController::IsDeviceJobRunning()
{
    // False once the handler has been released.
    return m_usbHandler && m_usbHandler->IsJobRunning();
}

void GUIController::ForgetUnitVersion()
{
    // Minus one marks the version as unknown: AboutPageText then shows the disconnected text, and
    // RequestRefresh asks the handler to read the unit again.
    m_unitBeta = -1;
    m_unitVersion = -1;
    if (m_usbHandler) {
        m_usbHandler->RequestRefresh();
    }
}

// Posted: the update dialog's procedure is still unwinding on this stack.
void GUIController::CloseForInstaller()
{
    // CallAfter runs the lambda on a later pass of the event loop; Close then goes through
    // OnCloseWindow.
    CallAfter([this]() { m_frame->Close(); });
}

void GUIController::InitOutlets()
{
    // Pointers into the frame and its panes; until this runs on the first idle step they are null,
    // which is why many methods below test them.
    m_toolBar = m_frame->m_toolBar;
    m_statusBar = m_frame->m_statusBar;
    m_clientPane = m_frame->m_clientPane;
    m_proBrowserPane = m_clientPane->m_proBrowserPane;
    m_proBrowser = m_proBrowserPane->m_proBrowser;
    m_pcPanel = m_clientPane->m_pcPanel;
    m_pcBrowserPane = m_clientPane->m_pcBrowserPane;
    m_pcBrowser = m_pcBrowserPane->m_pcBrowser;
    m_pcArrangerPane = m_clientPane->m_pcArrangerPane;
    m_pcArranger = m_pcArrangerPane->m_pcArranger;

    GroupSetupPane* g = m_clientPane->m_groupSetupPane;
    m_groupSetupPane = g;
    // Loops A to F are listed in the same order in each array, so index 0 to 5 names the same loop
    // in m_BeatsText, m_LoopPad, m_LoopLED, m_LoopInvalid and m_LoopSpinner.
    const std::initializer_list<wxStaticText*> beats = {g->m_BeatsTextA, g->m_BeatsTextB, g->m_BeatsTextC,
                                                        g->m_BeatsTextD, g->m_BeatsTextE, g->m_BeatsTextF};
    const std::initializer_list<wxStaticBitmap*> pads = {g->m_LoopPadA, g->m_LoopPadB, g->m_LoopPadC,
                                                         g->m_LoopPadD, g->m_LoopPadE, g->m_LoopPadF};
    const std::initializer_list<wxStaticBitmap*> leds = {g->m_LoopLEDA, g->m_LoopLEDB, g->m_LoopLEDC,
                                                         g->m_LoopLEDD, g->m_LoopLEDE, g->m_LoopLEDF};
    const std::initializer_list<wxStaticBitmap*> invalid = {g->m_LoopInvalidA, g->m_LoopInvalidB, g->m_LoopInvalidC,
                                                            g->m_LoopInvalidD, g->m_LoopInvalidE, g->m_LoopInvalidF};
    const std::initializer_list<wxSpinButton*> spinners = {g->m_LoopSpinnerA, g->m_LoopSpinnerB, g->m_LoopSpinnerC,
                                                           g->m_LoopSpinnerD, g->m_LoopSpinnerE, g->m_LoopSpinnerF};
    std::copy(beats.begin(), beats.end(), m_BeatsText);
    std::copy(pads.begin(), pads.end(), m_LoopPad);
    std::copy(leds.begin(), leds.end(), m_LoopLED);
    std::copy(invalid.begin(), invalid.end(), m_LoopInvalid);
    std::copy(spinners.begin(), spinners.end(), m_LoopSpinner);
    m_GroupNameText = g->m_GroupNameText;
    m_GroupTotalText = g->m_GroupTotalText;
    // Radio index i selects group i + 1, as UpdateLoopGroup and OnGROUPRADIOSelected expect.
    m_GroupRadio[0] = g->m_GroupRadio1;
    m_GroupRadio[1] = g->m_GroupRadio2;
    m_GroupRadio[2] = g->m_GroupRadio3;
    m_MaximumText = g->m_MaximumText;
    m_MaximumBeatsText = g->m_MaximumBeatsText;

    m_programPanel = m_clientPane->m_programPanel;
    m_programSetupPane = m_clientPane->m_programSetupPane;
    m_programGrid = m_programSetupPane->m_programGrid;
    m_controlsPane = m_clientPane->m_controlsPane;
    m_programNumberLED = m_controlsPane->m_programNumberLED;
    m_programNumberSpinner = m_controlsPane->m_programNumberSpinner;
    m_loadButton = m_controlsPane->m_loadButton;
    m_saveButton = m_controlsPane->m_saveButton;
    m_usbGauge = m_controlsPane->m_usbGauge;
    m_flashGauge = m_controlsPane->m_flashGauge;
}

void GUIController::InitColoursAndFonts()
{
    // Both colours come from preferences with defaults; OnCloseWindow writes back the client
    // pane's background and the first beats text's foreground, so the choice lasts from run to
    // run.
    const wxColour background =
        m_preferences->ReadColour(PreferenceKeys::BACKGROUND_COLOUR, PreferenceKeys::BACKGROUND_COLOUR_DEFAULT);
    const wxColour foreground =
        m_preferences->ReadColour(PreferenceKeys::FOREGROUND_COLOUR, PreferenceKeys::FOREGROUND_COLOUR_DEFAULT);
    // All three radios: GTK paints a radio's own background, and two light
    // boxes on the dark pane look broken.
    for (wxWindow* window :
         std::initializer_list<wxWindow*>{m_proBrowserPane, m_pcPanel, m_groupSetupPane, m_GroupRadio[0],
                                          m_GroupRadio[1], m_GroupRadio[2], m_programPanel, m_clientPane}) {
        window->SetBackgroundColour(background);
    }
    // Only static texts inside the group setup pane get the foreground colour.
    std::vector<wxStaticText*> texts;
    CollectStaticTexts(m_groupSetupPane, texts);
    for (wxStaticText* text : texts) {
        text->SetForegroundColour(foreground);
    }
    // Refresh with erase set, so the new background is painted everywhere.
    m_clientPane->Refresh(true);
}

void GUIController::InitWidgets()
{
    // The file browser may have no filter list; when it has, only its border bits are cleared and
    // replaced with no border, the other style bits are kept.
    if (wxWindow* filter = m_pcBrowser->GetFilterListCtrl()) {
        filter->SetWindowStyleFlag((filter->GetWindowStyleFlag() & ~wxBORDER_MASK) | wxBORDER_NONE);
    }
    // The grid does not take ownership of the table; the controller deletes it, after detaching it
    // in the destructor.
    m_programGrid->SetTable(m_gridTable.get(), false, wxGrid::wxGridSelectCells);
    m_programGrid->SetDefaultCellAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
    m_programGrid->SetSelectionMode(wxGrid::wxGridSelectRows);
    m_programGrid->DisableDragRowSize();
    const wxBitmap muted = GroupSetupPane::GetBitmapResource(MUTED_LED);
    // All six loop LEDs start dark; UpdateLoopLEDs changes them on later ticks.
    for (wxStaticBitmap* led : m_LoopLED) {
        led->SetBitmap(muted);
    }
    m_programNumberLED->SetDrawFaded(true, true);
    // Menu and tool help goes to status field 1, leaving field 0 for UpdateStatus and field 2 for
    // USB and sound messages.
    m_frame->SetStatusBarPane(1);
    m_clientPane->Layout();
}

void GUIController::Init()
{
    // The tool is toggled before its bitmaps are set, because SetCheckToolBitmaps reads the toggle
    // state to pick them.
    ToggleTool(ID_TOOLPLAY, m_preferences->ReadBool(PreferenceKeys::PLAYING, PreferenceKeys::PLAYING_DEFAULT));
    SetCheckToolBitmaps(ID_TOOLPLAY);
    ToggleTool(ID_TOOLLOOP, m_preferences->ReadBool(PreferenceKeys::LOOPING, PreferenceKeys::LOOPING_DEFAULT));
    SetCheckToolBitmaps(ID_TOOLLOOP);

    // Each window given a drop target owns it; every target routes drops to the one drag-and-drop
    // handler.
    m_proBrowser->SetDropTarget(new PlaylistDropTarget(m_dndHandler.get(), m_proBrowser));
    m_proBrowser->Bind(wxEVT_SET_FOCUS, &GUIController::OnSetFocus, this);

    m_pcBrowser->GetTreeCtrl()->SetDropTarget(new DirDropTarget(m_dndHandler.get(), m_pcBrowser));
    wxArrayString expanded;
    m_preferences->ReadStringArray(PreferenceKeys::EXPANDED_DIRS, expanded);
    // Folders expanded in the last run are reopened, then the saved path is selected.
    PCDirUtils(m_pcBrowser).SetExpansions(expanded);
    m_pcBrowser->SetPath(
        m_preferences->ReadString(PreferenceKeys::SELECTED_PATH, PreferenceKeys::SELECTED_PATH_DEFAULT));
    m_pcBrowser->GetTreeCtrl()->Bind(wxEVT_SET_FOCUS, &GUIController::OnSetFocus, this);

    // The arranger tree is built from the playlist root before TreeEvents installs its handling.
    ProTreeUtils(m_pcArranger).UpdateTree(m_playlistRoot);
    m_treeEvents->Install();
    m_pcArranger->SetDropTarget(new PlaylistDropTarget(m_dndHandler.get(), m_pcArranger));
    m_pcArranger->Bind(wxEVT_SET_FOCUS, &GUIController::OnSetFocus, this);

    // The grid hands its target on to its cell area.
    m_programGrid->SetDropTarget(new ProgramGridDropTarget(m_dndHandler.get(), m_programGrid));
    m_programGrid->GetGridWindow()->Bind(wxEVT_SET_FOCUS, &GUIController::OnSetFocus, this);

    // No program is edited at first; SetProgram also shows the program's group, sets the protect
    // tool and restarts the LED timer.
    SetProgram(nullptr);

    // Each pad's drop target is told its loop index 0 to 5; a click passes the pad's window id to
    // the loader.
    for (int loop = 0; loop < 6; ++loop) {
        m_LoopPad[loop]->SetDropTarget(new LoopDropTarget(m_dndHandler.get(), m_programGrid, loop));
        m_LoopPad[loop]->Bind(wxEVT_LEFT_DOWN, &GUIController::OnLOOPPANELLeftDown, this);
    }
    // Bound with ID_SAVEBUTTON, so only mouse downs on that button reach the handler.
    m_saveButton->Bind(wxEVT_LEFT_DOWN, &GUIController::OnSAVEBUTTONLeftDown, this, ID_SAVEBUTTON);

    // Leaving Uninitialised here ends the startup branch in OnIdle; Standby always passes the
    // guard in SetMode, so the enable row is applied.
    SetMode(ControllerRules::MODE_STANDBY, true);
    // Group 1 is shown with the custom lengths copied in the constructor.
    UpdateLoopGroup(1, m_customBeatQuarters);
    m_ledTick = 0;
    // Ticks count from zero at the first timer start.
    m_ledsTimer.Start(LED_PERIOD_MS);
}

void GUIController::SetMode(int mode, bool on)
{
    // A mode other than Standby is skipped when nothing would change, for example
    // SetMode(MODE_EDITCUSTOMGROUP, true) while already in it, or turning it off while not in it;
    // Standby always goes through, so it also reapplies the enable row.
    if (mode != ControllerRules::MODE_STANDBY && (m_mode == mode) == on) {
        return;
    }
    // The custom-group tool is pressed only while that mode is on; any other call releases it.
    ToggleTool(ID_TOOLEDITCUSTOMGROUP, on && mode == ControllerRules::MODE_EDITCUSTOMGROUP);
    // Turning a mode off always means Standby.
    m_mode = on ? mode : int(ControllerRules::MODE_STANDBY);
    const bool connected = m_usbHandler && m_usbHandler->CheckConnected();
    ControllerRules::EnableRow row;
    // When the rules give no row for this mode and connection, tools and controls keep their
    // current state.
    if (ControllerRules::GetEnableRow(m_mode, connected, row)) {
        ApplyEnableRow(row);
    }
    UpdateStatus();
}

void GUIController::ApplyEnableRow(const ControllerRules::EnableRow& row)
{
    // One row sets every tool and control; cut, copy and paste share one flag, as do group radios
    // 2 and 3.
    EnableTool(ID_TOOLNEWPROGRAM, row.newProgram);
    EnableTool(ID_TOOLSAVEAS, row.saveAs);
    EnableTool(ID_TOOLEDITCUSTOMGROUP, row.customGroup);
    EnableTool(ID_TOOLPROTECT, row.protect);
    EnableTool(wxID_CUT, row.cutCopyPaste);
    EnableTool(wxID_COPY, row.cutCopyPaste);
    EnableTool(wxID_PASTE, row.cutCopyPaste);
    EnableTool(wxID_DELETE, row.deleteTool);
    EnableTool(wxID_REFRESH, row.refresh);
    m_GroupRadio[0]->Enable(row.groupRadio1);
    m_GroupRadio[1]->Enable(row.groupRadios23);
    m_GroupRadio[2]->Enable(row.groupRadios23);
    m_proBrowser->Enable(row.flashTree);
    m_pcBrowser->Enable(row.fileBrowser);
    m_pcArranger->Enable(row.arranger);
    m_programGrid->Enable(row.grid);
    m_programGrid->EnableEditing(row.gridEditing);
    m_programNumberSpinner->Enable(row.numberSpinner);
    m_loadButton->Enable(row.loadButton);
    m_saveButton->Enable(row.saveButton);
}

void GUIController::EnableTool(int id, bool on)
{
    // A null toolbar (before InitOutlets) or a tool not on it is ignored.
    if (m_toolBar != nullptr && m_toolBar->FindById(id) != nullptr) {
        m_toolBar->EnableTool(id, on);
    }
}

void GUIController::ToggleTool(int id, bool on)
{
    if (m_toolBar != nullptr && m_toolBar->FindById(id) != nullptr) {
        m_toolBar->ToggleTool(id, on);
    }
}

// Back to Standby from any mode, with the LEDs starting their blink anew.
void GUIController::Cancel()
{
    // In prime-save mode with the flash tree focused, the selection returns to the loaded program,
    // or to the first program or playlist when that one is gone; the spinner follows when the item
    // has a program number of zero or more.
    if (IsPrimeSaveMode() && m_focusId == ID_PROBROWSER) {
        ProTreeUtils loaded(m_proBrowser);
        if (!loaded.Init(m_loadedProgram).IsOk()) {
            loaded.InitFirstProgramOrPlaylist();
        }
        if (loaded.IsOk() && loaded.GetProgramNumber() >= 0) {
            m_programNumberSpinner->SetValue(loaded.GetProgramNumber());
        }
    }
    // Both modes show a group the program may not have, or spinners that
    // cannot be used.
    const bool regroup = IsEditCustomGroupMode() || IsPrimeSaveMode();
    // regroup is read first: once in Standby both mode tests would be false.
    SetMode(ControllerRules::MODE_STANDBY, true);
    if (regroup) {
        // m_nLoopGroup counts from zero and groups from one, so 0 becomes group 1.
        UpdateLoopGroup(m_gridTable->m_nLoopGroup + 1, m_gridTable->GetCustomBeatQuarters());
    }
    // Tick back to zero and a frame drawn at once, so every blink starts in the same phase.
    RestartLEDsTimer();
    UpdateStatus();
}

void GUIController::Say(const wxString& title, const wxString& text)
{
    // The prompt is parented on the main frame.
    PromptProvider::Get().Say(title, text, m_frame);
}

bool GUIController::Confirm(const wxString& title, long style, const wxString& text)
{
    // Returns the user's answer from the prompt provider.
    return PromptProvider::Get().Confirm(title, text, style, m_frame);
}

CProgramFile* GUIController::GetProgram()
{
    // The grid table is itself the program being edited, converted to its CProgramFile base.
    return m_gridTable.get();
}

void GUIController::SetProgram(CProgramFile* program)
{
    m_gridTable->SetProgram(program);
    // The group display follows the new program's group and custom lengths.
    UpdateLoopGroup(m_gridTable->m_nLoopGroup + 1, m_gridTable->GetCustomBeatQuarters());
    const int number = m_gridTable->m_nProgramNumber;
    // Pressed only for a program number 0 to 98 whose unit flag is set, so -1 (no number) never
    // indexes m_protected; for example number 5 with m_protected[5] set presses it.
    ToggleTool(ID_TOOLPROTECT, number >= 0 && number < 99 && m_protected[number]);
    if (m_programGrid != nullptr) {
        // The grid is null until the first idle step.
        m_programGrid->ForceRefresh();
    }
    RestartLEDsTimer();
}

bool GUIController::ProcessEvent(wxEvent& event)
{
    // An event this method is already dispatching is not handled a second time when it comes back
    // here, which would loop.
    if (&event == m_lastEvent) {
        return false;
    }
    const bool active = ControllerRules::IsActive(m_mode);
    // While busy in an active mode every command event is swallowed; notify events such as tree
    // edits and drags are also vetoed so the control undoes the action.
    if (event.IsCommandEvent() && IsBusy() && active) {
        if (auto* notify = dynamic_cast<wxNotifyEvent*>(&event)) {
            notify->Veto();
        }
        return true;
    }
    // Key events pass through OnChar for Escape and the help key, then go on as usual.
    if (auto* key = dynamic_cast<wxKeyEvent*>(&event)) {
        OnChar(*key);
    }
    const wxEventType type = event.GetEventType();
    // Inactive modes, non-command events, child-focus and context menu events take the ordinary
    // path.
    if (!active || !event.IsCommandEvent() || type == wxEVT_CHILD_FOCUS || type == wxEVT_CONTEXT_MENU) {
        return wxEvtHandler::ProcessEvent(event);
    }
    m_lastEvent = &event;
    bool handled = false;
    // The focused control gets the first try at a command, so a text control can act on its own
    // cut, copy or paste; not while a grid cell editor is open, when the controller's table
    // handles it.
    wxWindow* focus = wxWindow::FindFocus();
    const bool editing = m_programGrid != nullptr && m_programGrid->IsCellEditControlShown();
    if (focus != nullptr && dynamic_cast<wxControl*>(focus) != nullptr && !editing) {
        handled = focus->GetEventHandler()->ProcessEventLocally(event);
    }
    if (!handled) {
        handled = wxEvtHandler::ProcessEvent(event);
    }
    // Cleared so the next event is dispatched normally.
    m_lastEvent = nullptr;
    return handled;
}

void GUIController::OnSetFocus(wxFocusEvent& event)
{
    // Skipped so the control still takes the focus.
    event.Skip();
    // m_focusId records which of four panes was focused last, which Cancel reads;
    // m_flashTreeActive changes only for the two playlist trees, and focus on the file browser
    // leaves it as it was.
    wxObject* source = event.GetEventObject();
    if (source == m_proBrowser) {
        m_focusId = ID_PROBROWSER;
        ProTreeUtils(m_proBrowser).Init().Select();
        m_flashTreeActive = true;
    } else if (m_pcBrowser != nullptr && source == m_pcBrowser->GetTreeCtrl()) {
        m_focusId = wxID_TREECTRL;
        PCDirUtils(m_pcBrowser).Init().Select();
    } else if (source == m_pcArranger) {
        m_focusId = ID_PCARRANGER;
        ProTreeUtils(m_pcArranger).Init().Select();
        m_flashTreeActive = false;
    } else if (m_programGrid != nullptr && source == m_programGrid->GetGridWindow()) {
        m_focusId = ID_PROGRAMGRID;
    }
}

void GUIController::OnSize(wxSizeEvent& event)
{
    // Only the main frame's first size event restores the saved bounds; ClampFrame fits them to
    // the display, and when it cannot the frame is centred instead.
    if (m_firstSize && event.GetId() == ID_MAINFRAME) {
        m_firstSize = false;
        wxRect bounds;
        if (ControllerRules::ClampFrame(m_preferences->ReadRect(PreferenceKeys::FRAME_BOUNDS), wxGetDisplaySize(),
                                        bounds)) {
            m_frame->SetSize(bounds);
        } else {
            m_frame->Centre(wxBOTH);
        }
    }
    if (ControllerRules::IsActive(m_mode)) {
        // Marks the table with IsUpdated(true), which OnPROGRAMGRIDUpdate tests before refitting
        // the columns to the new width.
        m_gridTable->IsUpdated(true);
    }
    // Skipped so the frame still lays out its children.
    event.Skip();
}

// The frame goes once the device library is let go. A job that is running
// is waited for (the library runs one call at a time and cannot be cleaned
// up under it); queued ones are dropped unstarted.
void GUIController::OnCloseWindow(wxCloseEvent&)
{
    // Covers a close during startup, before OnIdle has closed the splash.
    if (m_splash != nullptr) {
        m_splash->Close(true);
        m_splash = nullptr;
    }
    // Set first: OnMENUUPDATESClick refuses from here on, and LeaveUpdating keeps this mode.
    m_mode = ControllerRules::MODE_CLOSING;
    m_ledsTimer.Stop();
    m_sound->Stop();
    TempPath::DeleteAll();
    // Colours are saved only once the panes have been cached; before the first idle step they are
    // skipped.
    if (m_clientPane != nullptr) {
        m_preferences->WriteColour(PreferenceKeys::BACKGROUND_COLOUR, m_clientPane->GetBackgroundColour());
        m_preferences->WriteColour(PreferenceKeys::FOREGROUND_COLOUR, m_BeatsText[0]->GetForegroundColour());
    }
    m_preferences->WriteRect(PreferenceKeys::FRAME_BOUNDS, m_frame->GetScreenRect());
    // The handlers leave the frame before the wait, so frame events during it no longer reach
    // them.
    PopHandlers();
    WaitForRunningJob();
    // Runs only after the wait, since the library cannot be cleaned up under a running call.
    ZantUSBCleanUp();
    // The close is never vetoed here; every close leads to Destroy.
    m_frame->Destroy();
    // The frame is deleted on the next idle step; with the timer stopped and
    // nothing else pending, none would come.
    wxWakeUpIdle();
}

void GUIController::WaitForRunningJob()
{
    if (!m_usbHandler) {
        return;
    }
    // The message is shown only when a job is current; Update repaints now, because the reset
    // below blocks the event loop until the job ends.
    if (m_usbHandler->GetCurrent() != nullptr && m_statusBar != nullptr) {
        m_statusBar->SetStatusText(_("Waiting for the unit to finish its task..."), 0);
        m_statusBar->Update();
    }
    // The handler's end joins the running job's thread and deletes the
    // queued jobs.
    m_usbHandler.reset();
}

void GUIController::OnChar(wxKeyEvent& event)
{
    // Skipped so the key still reaches the control.
    event.Skip();
    if (event.GetKeyCode() == WXK_ESCAPE && ControllerRules::IsActive(m_mode)) {
        Cancel();
    }
    // Only the char hook is offered to HelpKey; when it takes the key, Skip(false) keeps the key
    // from going further.
    if (event.GetEventType() == wxEVT_CHAR_HOOK && m_programCommands->HelpKey(event)) {
        event.Skip(false);
    }
}

void GUIController::SetBusy(int busyCode)
{
    // Every call with a code other than BUSY_NONE starts another busy cursor and counts it;
    // BUSY_NONE ends all of them, so SetBusy(BUSY_STARTUP) then SetBusy(BUSY_SAVE) then
    // SetBusy(BUSY_NONE) calls wxEndBusyCursor twice.
    m_busy = busyCode;
    if (busyCode != BUSY_NONE) {
        wxBeginBusyCursor();
        ++m_busyNesting;
    } else {
        for (; m_busyNesting > 0; --m_busyNesting) {
            wxEndBusyCursor();
        }
    }
    UpdateStatus();
}

bool GUIController::FlashTreeHolds(int program) const
{
    // True only for a number of zero or more that has an item in the flash tree.
    return m_proBrowser != nullptr && program >= 0 && ProTreeUtils(m_proBrowser).Init(program).IsOk();
}

void GUIController::UpdateStatus()
{
    // Before Init, and in other inactive modes, the status line is left as it is.
    if (!ControllerRules::IsActive(m_mode)) {
        return;
    }
    // The text comes from the rules for mode, busy code, connection, queue state and program
    // number.
    ControllerRules::StatusInput in;
    in.mode = m_mode;
    in.busy = m_busy;
    in.connected = m_usbHandler && m_usbHandler->IsConnected();
    in.queueIdle = !m_usbHandler || m_usbHandler->IsIdle();
    in.program = m_gridTable->m_nProgramNumber;
    // Only prime-save mode asks the flash tree whether the unit holds the program.
    in.unitHoldsProgram = m_mode == ControllerRules::MODE_PRIMESAVE && FlashTreeHolds(in.program);
    SetStatusField(0, ControllerRules::StatusText(in));
}

void GUIController::SetStatusField(int field, const wxString& text)
{
    // The line is rewritten on every idle step; an unchanged text is not
    // set again, so it does not repaint.
    if (m_statusBar != nullptr && m_statusBar->GetStatusText(field) != text) {
        m_statusBar->SetStatusText(text, field);
    }
}

void GUIController::SetUSBStatusText(const wxString& text)
{
    SetStatusField(2, text);
}

void GUIController::ShowSoundUnavailable()
{
    // Shown once per run, in the USB status field, and only when sound is unavailable.
    if (!m_soundReasonShown && !m_sound->IsAvailable()) {
        m_soundReasonShown = true;
        SetStatusField(2, m_sound->GetUnavailableReason());
    }
}

int GUIController::GetUSBGauge() const
{
    // Zero before the gauge is cached.
    return m_usbGauge != nullptr ? m_usbGauge->GetValue() : 0;
}

void GUIController::SetUSBGauge(int percent)
{
    if (m_usbGauge != nullptr) {
        // Clamped into the gauge's 0 to 100 range: 130 shows as 100 and -5 as 0.
        m_usbGauge->SetValue(std::clamp(percent, 0, 100));
    }
}

void GUIController::PulseUSBGauge()
{
    if (m_usbGauge != nullptr) {
        // Pulse shows activity without a known percentage.
        m_usbGauge->Pulse();
    }
}

bool GUIController::FlashTreeHasRoot() const
{
    // False before the outlets exist or while the tree has no root.
    return m_proBrowser != nullptr && m_proBrowser->GetRootItem().IsOk();
}

void GUIController::EmptyFlashTree()
{
    if (m_proBrowser != nullptr) {
        m_proBrowser->DeleteAllItems();
    }
}

int GUIController::GetEditedProgramNumber() const
{
    // The number of the program in the grid, as the table holds it.
    return m_gridTable->m_nProgramNumber;
}

void GUIController::RestartLEDsTimer()
{
    m_ledTick = 0;
    // Start on a running timer restarts its period; the direct call draws the first frame at once
    // instead of after 250 ms.
    m_ledsTimer.Start(LED_PERIOD_MS);
    wxTimerEvent tick(m_ledsTimer);
    OnLEDsTimer(tick);
}

void GUIController::OnLEDsTimer(wxTimerEvent&)
{
    // Nothing is drawn before the first idle step has cached the widgets.
    if (m_programNumberLED == nullptr) {
        return;
    }
    // The connection is checked first, so a loss switches the mode before the LEDs are drawn for
    // this tick.
    CheckConnected();
    UpdateLoopLEDs();
    Update7SegLEDs();
    UpdateButtonLEDs();
    // The tick keeps counting; the blink phase and the poll timing are derived from it.
    ++m_ledTick;
}

void GUIController::CheckConnected()
{
    // ConnectionPoll decides from the tick when to ask; between polls nothing is done.
    if (!m_connectionPoll.Due(m_ledTick) || !m_usbHandler) {
        return;
    }
    // Answer compares with the previous state: a lost connection cancels to Standby, a found one
    // reapplies the mode so its enable row is taken again.
    switch (m_connectionPoll.Answer(m_usbHandler->CheckConnected())) {
        case ConnectionPoll::LOST:
            Cancel();
            break;
        case ConnectionPoll::FOUND:
            SetMode(m_mode, true);
            break;
        case ConnectionPoll::NONE:
            break;
    }
}

namespace {

ControllerRules::LEDFrame LEDsNow(const GUIController& c, const ProgramGridTable& program)
{
    // Gathers the state the LED rules need; the rules themselves pick the lit LEDs, markers,
    // display value and lamps.
    ControllerRules::LEDInput in;
    in.mode = c.m_mode;
    in.busy = c.m_busy;
    in.tick = c.m_ledTick;
    in.program = program.m_nProgramNumber;
    in.unitHoldsProgram = c.FlashTreeHolds(in.program);
    // For each of the six loops: whether its sample is empty and whether it plays on its own.
    for (int i = 0; i < 6; ++i) {
        const CSampleInfo& info = program.GetSampleFile(i).m_cInfo;
        in.loopEmpty[i] = info.IsEmpty();
        in.loopAutoPlay[i] = info.GetAutoPlay();
    }
    in.loopMask = c.m_loopMask;
    return ControllerRules::LEDsFor(in);
}

void ShowBitmap(wxStaticBitmap* target, const wxBitmap& bitmap)
{
    // Set only on a change, so unchanged LEDs do not repaint on every tick.
    if (!target->GetBitmap().IsSameAs(bitmap)) {
        target->SetBitmap(bitmap);
    }
}

}  // namespace

void GUIController::UpdateLoopLEDs()
{
    // Each draw method takes its own frame from the same state, so all three agree within one
    // tick.
    const ControllerRules::LEDFrame frame = LEDsNow(*this, *m_gridTable);
    const wxBitmap lit = GroupSetupPane::GetBitmapResource(PLAYING_LED);
    const wxBitmap dark = GroupSetupPane::GetBitmapResource(MUTED_LED);
    for (int i = 0; i < 6; ++i) {
        ShowBitmap(m_LoopLED[i], frame.loopLit[i] ? lit : dark);
        // The invalid marker of each loop is shown or hidden as the frame says.
        m_LoopInvalid[i]->Show(frame.loopInvalid[i]);
    }
}

void GUIController::Update7SegLEDs()
{
    // The display value may blink or show a program number, as the rules decide.
    m_programNumberLED->SetValue(LEDsNow(*this, *m_gridTable).display, true);
}

void GUIController::UpdateButtonLEDs()
{
    const ControllerRules::LEDFrame frame = LEDsNow(*this, *m_gridTable);
    const wxBitmap on = ControlsPane::GetBitmapResource(LAMP_ON);
    const wxBitmap off = ControlsPane::GetBitmapResource(LAMP_OFF);
    // Set only on a change, so the buttons do not repaint on every tick.
    const int lamps = (frame.loadLit ? 1 : 0) | (frame.saveLit ? 2 : 0);
    if (lamps == m_shownLamps) {
        return;
    }
    m_shownLamps = lamps;
    m_loadButton->SetBitmapLabel(frame.loadLit ? on : off);
    m_saveButton->SetBitmapLabel(frame.saveLit ? on : off);
}

void GUIController::SetCheckToolBitmaps(int toolId)
{
    if (m_toolBar == nullptr) {
        return;
    }
    // For a listed tool the toggle state picks the pair: play pressed sets zs_play.xpm and
    // zs_play__off.xpm, released sets zs_stop.xpm and zs_stop__off.xpm.
    for (const ToolImages& tool : CHECK_TOOLS) {
        if (tool.id != toolId) {
            continue;
        }
        const bool down = m_toolBar->GetToolState(toolId);
        m_toolBar->SetToolNormalBitmap(toolId, ToolImage(down ? tool.down : tool.up));
        m_toolBar->SetToolDisabledBitmap(toolId, ToolImage(down ? tool.downOff : tool.upOff));
    }
}

int GUIController::GetBeatQuarters(int loop, int group) const
{
    // Groups 2 and 3 take fixed lengths; any other group number reads the loop's spinner, whose
    // index is converted to quarters, so the spinners hold the custom group.
    if (group == 2) {
        return FIXED_GROUP2_BEAT_QUARTERS[loop];
    }
    if (group == 3) {
        return FIXED_GROUP3_BEAT_QUARTERS[loop];
    }
    return VTProUtils::Index2BeatQuarters(m_LoopSpinner[loop]->GetValue());
}

void GUIController::SetCustomBeatQuarters(int loop, int quarters)
{
    // The inverse of the conversion in GetBeatQuarters, so the spinner shows the given length.
    m_LoopSpinner[loop]->SetValue(VTProUtils::BeatQuarters2Index(quarters));
}

int GUIController::CountBeatQuarters(int group) const
{
    int total = 0;
    // Sum of the six loops of the group, in quarters.
    for (int i = 0; i < 6; ++i) {
        total += GetBeatQuarters(i, group);
    }
    return total;
}

void GUIController::ShowLoopBeats(int loop, int group)
{
    m_BeatsText[loop]->SetLabel(VTProUtils::BeatQuarters2String(GetBeatQuarters(loop, group)));
}

void GUIController::ShowTotalBeats(int group)
{
    // For example "Group 2" and the total followed by "Beats".
    m_GroupNameText->SetLabel(_("Group") + wxString::Format(wxT(" %d"), group));
    m_GroupTotalText->SetLabel(VTProUtils::BeatQuarters2String(CountBeatQuarters(group)) + wxT(" ") + _("Beats"));
}

void GUIController::UpdateLoopGroup(int group, const int* quarters)
{
    // Null until the first idle step.
    if (m_groupSetupPane == nullptr) {
        return;
    }
    // Group 2 selects radio 1 and group 3 radio 2; any other number selects radio 0, group 1.
    const int radio = (group == 2 || group == 3) ? group - 1 : 0;
    m_GroupRadio[radio]->SetValue(true);
    // The spinners can be changed only for group 1 and not in prime-save mode.
    const bool editable = group == 1 && !IsPrimeSaveMode();
    for (int i = 0; i < 6; ++i) {
        m_LoopSpinner[i]->Enable(editable);
        // The spinners always get the given lengths, even under a fixed group whose loops then
        // show the fixed values, so returning to group 1 shows the custom lengths again.
        SetCustomBeatQuarters(i, quarters[i]);
        ShowLoopBeats(i, group);
    }
    EnableTool(ID_DEFAULTGROUP1RESET, editable);
    ShowTotalBeats(group);
    m_groupSetupPane->Layout();
}

wxString GUIController::AboutPageText() const
{
    wxString page;
    wxFFile file(ResourceDir::Path(wxT("about"), wxT("about.html")), wxT("r"));
    // An unreadable page leaves the text empty; the replacements below then find nothing and an
    // empty page is returned.
    if (!file.IsOpened() || !file.ReadAll(&page, wxConvAuto())) {
        page.clear();
    }
    wxString unit = _("(disconnected)");
    if (m_unitVersion >= 0) {
        // Version 107 reads "version 1.07"; a beta of 2 adds "b2", giving "version 1.07b2".
        unit = wxString::Format(wxT("version %d.%02d"), m_unitVersion / 100, m_unitVersion % 100);
        if (m_unitBeta != 0) {
            unit << wxT("b") << wxString::Format(wxT("%d"), m_unitBeta);
        }
    }
    page.Replace(wxT("%GUI_PLATFORM%"), PLATFORM);
    page.Replace(wxT("%GUI_VERSION%"), wxT("version ") + VTProUtils::Version2String(GUI_VERSION, 0));
    page.Replace(wxT("%USB_VERSION%"), wxT("version ") + VTProUtils::Version2String(USB_VERSION, 0));
    page.Replace(wxT("%PRO_VERSION%"), unit);
    // The sample rate is written with one decimal, through a translatable format.
    page.Replace(wxT("%PRO_SAMPLERATE%"), wxString::Format(_("%.1f"), double(m_unitSampleRate)));
    return page;
}

void GUIController::OnMENUABOUTClick(wxCommandEvent&)
{
    const wxString page = AboutPageText();
    AboutDialog dialog(m_frame, ID_ABOUTDIALOG, _("About Vortel Pro Arranger"), wxDefaultPosition, wxSize(400, 350),
                       wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    // The file is loaded first, then SetPage replaces it with the filled-in text.
    dialog.m_html->LoadPage(ResourceDir::Path(wxT("about"), wxT("about.html")));
    dialog.m_html->SetPage(page);
    dialog.ShowModal();
}

void GUIController::OnMENUEXITClick(wxCommandEvent& event)
{
    // Close goes through OnCloseWindow, which never vetoes.
    m_frame->Close(false);
    event.Skip();
}

void GUIController::OnMENUCANCELClick(wxCommandEvent&)
{
    Cancel();
}

// No cell editor stays open while SAVE acts.
void GUIController::OnSAVEBUTTONLeftDown(wxMouseEvent& event)
{
    m_programGrid->HideCellEditControl();
    // Skipped so the button still handles the click.
    event.Skip();
}

// The columns fit their contents and share the spare width.
void GUIController::OnPROGRAMGRIDUpdate(wxUpdateUIEvent& event)
{
    event.Skip();
    // Columns are refitted only after the table reports a change.
    if (!m_gridTable->IsUpdated(false)) {
        return;
    }
    // Repaints are held until the method returns.
    wxGridUpdateLocker batch(m_programGrid);
    m_programGrid->AutoSizeColumns(true);
    const int cols = m_programGrid->GetNumberCols();
    const int rows = m_programGrid->GetNumberRows();
    // An empty grid has no last cell to measure.
    if (cols == 0 || rows == 0) {
        return;
    }
    const wxRect last = m_programGrid->CellToRect(0, cols - 1);
    // Spare width is the client width minus one pixel per column minus the right edge of the last
    // column, row labels included; client 600, 4 columns, labels 40, last cell at 300 wide 100
    // gives 600 - 4 - 440 = 156.
    const int spare =
        m_programGrid->GetClientSize().x - cols - (last.GetLeft() + m_programGrid->GetRowLabelSize() + last.GetWidth());
    if (spare <= 0) {
        return;
    }
    for (int col = 0; col < cols; ++col) {
        // Integer division: 156 adds 39 to each of 4 columns; a remainder such as 157 % 4 = 1
        // pixel stays unused.
        m_programGrid->SetColSize(col, m_programGrid->GetColSize(col) + spare / cols);
    }
}

// The player itself comes with LOAD; the tools already keep their state.
void GUIController::OnTOOLPLAYClick(wxCommandEvent& event)
{
    ToggleTool(ID_TOOLPLAY, event.IsChecked());
    SetCheckToolBitmaps(ID_TOOLPLAY);
    m_preferences->WriteBool(PreferenceKeys::PLAYING, event.IsChecked());
    if (!event.IsChecked()) {
        // Turning play off silences the player at once; turning it on starts nothing until the
        // next LOAD.
        m_sound->Stop();
    }
}

void GUIController::OnTOOLLOOPClick(wxCommandEvent& event)
{
    ToggleTool(ID_TOOLLOOP, event.IsChecked());
    SetCheckToolBitmaps(ID_TOOLLOOP);
    m_preferences->WriteBool(PreferenceKeys::LOOPING, event.IsChecked());
}

void GUIController::HandleUSBResult(USBThread& job)
{
    // Five kinds of job are handled here; every other job id goes to JobResults.
    switch (job.m_jobId) {
        case ID_USB_GET_PROGRAM_LIST:
            OnUSBGetProgramList(job);
            break;
        case ID_USB_GET_SOFTWARE_VERSION:
            OnUSBGetSoftwareVersion(job);
            break;
        case ID_USB_GET_PROGRAM_PROTECT:
            OnUSBGetProgramProtect(job);
            break;
        case ID_USB_GET_CUSTOM_LOOP_GROUP:
            OnUSBGetCustomLoopGroup(job);
            break;
        case ID_USB_GET_FLASH_USAGE:
            OnUSBGetFlashUsage(job);
            break;
        default:
            m_jobResults->Handle(job);
            break;
    }
}

void GUIController::OnUSBGetProgramList(USBThread& job)
{
    // The cast holds because the job id matched.
    auto& list = static_cast<USBGetProgramListThread&>(job);
    ProTreeUtils tree(m_proBrowser);
    // On failure the flash tree is rebuilt from 99 empty programs, held on the heap rather than
    // the stack.
    if (!list.m_result) {
        struct EmptyList {
            CProgramFile programs[99];
        };
        auto empty = std::make_unique<EmptyList>();
        tree.UpdateTree(empty->programs, nullptr);
        return;
    }
    m_usbHandler->ProgramListRead();
    // The tree is given a copy of the temp paths for the unit playlist.
    TempPathHash cache = m_tempPaths[wxString(ProTreeUtils::UNIT_PLAYLIST)];
    tree.UpdateTree(list.m_programs, &cache);

    std::vector<bool> expanded(99);
    int programs = 0;
    for (int i = 0; i < 99; ++i) {
        // Expansions and the program count are taken for each number 0 to 98; the count only goes
        // to the log.
        expanded[i] = m_preferences->ReadIntArray(PreferenceKeys::EXPANDED_PROGRAMS_HW, i,
                                                  PreferenceKeys::EXPANDED_PROGRAMS_HW_DEFAULT) != 0;
        if (!list.m_programs[i].IsProgramEmpty()) {
            ++programs;
        }
    }
    ProTreeUtils(m_proBrowser).SetExpansions(expanded);
    // The saved program and loop are selected again, or the nearest item.
    ProTreeUtils(m_proBrowser)
        .SelectNearest(
            m_preferences->ReadInt(PreferenceKeys::SELECTED_PROGRAM_HW, PreferenceKeys::SELECTED_PROGRAM_HW_DEFAULT),
            m_preferences->ReadInt(PreferenceKeys::SELECTED_LOOP_HW, PreferenceKeys::SELECTED_LOOP_HW_DEFAULT));
    ProTreeUtils selected(m_proBrowser);
    selected.Init();
    // A selection that lands on a playlist link ends whatever mode was on.
    if (selected.IsOk() && selected.IsPlaylistLink()) {
        Cancel();
    }
    // Three follow-up jobs are queued in this order; their results return through HandleUSBResult.
    m_usbHandler->Add(new USBGetFlashUsageThread);
    m_usbHandler->Add(new USBGetCustomLoopGroupThread);
    m_usbHandler->Add(new USBGetProgramProtectThread);
    wxLogMessage(wxT("Program list read: %d programs"), programs);
}

void GUIController::OnUSBGetSoftwareVersion(USBThread& job)
{
    // A failed read keeps the previous version values.
    if (!job.m_result) {
        return;
    }
    auto& version = static_cast<USBGetSoftwareVersionThread&>(job);
    m_unitVersion = version.m_version;
    m_unitBeta = version.m_beta;
}

void GUIController::OnUSBGetProgramProtect(USBThread& job)
{
    if (!job.m_result) {
        return;
    }
    auto& protect = static_cast<USBGetProgramProtectThread&>(job);
    // 99 flags, indexed by program number 0 to 98, as SetProgram reads them.
    std::copy(protect.m_protectFlags, protect.m_protectFlags + 99, m_protected);
}

void GUIController::OnUSBGetCustomLoopGroup(USBThread& job)
{
    if (!job.m_result) {
        return;
    }
    auto& group = static_cast<USBGetCustomLoopGroupThread&>(job);
    for (int i = 0; i < 6; ++i) {
        // The six lengths are stored only; they are shown the next time UpdateLoopGroup is given
        // them.
        m_customBeatQuarters[i] = group.m_group.lengths[i];
    }
}

void GUIController::OnUSBGetFlashUsage(USBThread& job)
{
    if (!job.m_result) {
        return;
    }
    if (m_flashGauge != nullptr) {
        // Clamped to the gauge's 0 to 100 range, as with the USB gauge.
        m_flashGauge->SetValue(std::clamp(static_cast<USBGetFlashUsageThread&>(job).m_percent, 0, 100));
    }
}

// LOAD and SAVE, loop groups and the sample player: the work is done by the
// classes named after it.

void GUIController::DoLOADBUTTONClick()
{
    // Runs the LOAD handler directly, outside ProcessEvent.
    wxCommandEvent event(wxEVT_BUTTON, ID_LOADBUTTON);
    OnLOADBUTTONClick(event);
}

void GUIController::OnLOADBUTTONClick(wxCommandEvent&)
{
    m_loader->OnLoad();
}

void GUIController::OnSAVEBUTTONClick(wxCommandEvent&)
{
    m_saver->OnSave();
}

void GUIController::OnPROGRAMNUMBERSPINNERUpdated(wxSpinEvent& event)
{
    m_saver->OnProgramNumberSpin(event.GetPosition());
}

TempPath& GUIController::GetTempPathW(CProgramFile* program)
{
    // A program's own temp path uses loop -1 and the unit playlist as source.
    return m_loader->GetTempPath(program->m_nProgramNumber, -1, ProTreeUtils::UNIT_PLAYLIST);
}

TempPath& GUIController::GetTempPathW(CSampleInfo* loop, const wxString& source)
{
    // A loop's temp path is found by the program and id stored in the loop.
    return m_loader->GetTempPath(loop->m_wProgram, loop->m_wID, source);
}

void GUIController::GetTempPaths(wxArrayString& paths, CProgramFile* program, const wxString& source)
{
    m_loader->GetTempPaths(paths, program->m_nProgramNumber, source);
}

void GUIController::DeleteTempWAVs(int program, const wxString& source)
{
    m_loader->DeleteTempWAVs(program, source);
}

void GUIController::Play(const wxString& path)
{
    m_loader->Play(path);
}

bool GUIController::IsProgramHeldByJob() const
{
    // True only while busy with a save and not in custom-group editing.
    return IsBusy() && m_busy == BUSY_SAVE && !IsEditCustomGroupMode();
}

void GUIController::RefuseWhileHeld()
{
    // Told in the USB status field rather than a dialog.
    SetStatusField(2, _("The program is being saved to the unit; it cannot be changed now"));
}

void GUIController::OnLOOPPANELLeftDown(wxMouseEvent& event)
{
    // The pad clicked is the event object; its window id tells the loader which loop.
    if (auto* pad = dynamic_cast<wxWindow*>(event.GetEventObject())) {
        m_loader->OnLoopPad(pad->GetId());
    }
}

void GUIController::OnPROGRAMGRIDRangeSelect(wxGridRangeSelectEvent& event)
{
    event.Skip();
    // Deselection events are ignored.
    if (!event.Selecting()) {
        return;
    }
    m_focusId = event.GetId();
    // The focus moves to the grid, and the loader is given the top row of the selected range.
    m_loader->OnGridRowSelected(event.GetTopRow());
}

void GUIController::UpdateLoopBeats(int loop)
{
    m_loopGroups->UpdateLoopBeats(loop);
}

void GUIController::SetLoopGroup(int group)
{
    m_loopGroups->SetLoopGroup(group);
}

void GUIController::ShowBPMInfo(const wxString& path, int* mask)
{
    m_loopGroups->ShowBPMInfo(path, mask);
}

void GUIController::OnLOOPSPINNERUpdated(wxSpinEvent& event)
{
    // The spinner's window id is mapped to its loop.
    m_loopGroups->OnLoopSpinner(LoopGroupEditor::LoopOfSpinner(event.GetId()));
}

void GUIController::OnGROUPRADIOSelected(wxCommandEvent& event)
{
    // ID_GROUPRADIO3 gives group 3, ID_GROUPRADIO2 group 2, any other id group 1.
    const int group = event.GetId() == ID_GROUPRADIO3 ? 3 : event.GetId() == ID_GROUPRADIO2 ? 2 : 1;
    m_loopGroups->OnGroupRadio(group);
}

void GUIController::OnTOOLEDITCUSTOMGROUPClick(wxCommandEvent& event)
{
    // The tool's checked state turns custom-group editing on or off.
    m_loopGroups->OnCustomGroupTool(event.IsChecked());
}

void GUIController::OnDEFAULTGROUP1RESETClick(wxCommandEvent&)
{
    m_loopGroups->OnResetBeats();
}

// The handlers the event table names; the work is done by the command
// objects.

void GUIController::OnTOOLNEWPROGRAMClick(wxCommandEvent&)
{
    m_programCommands->NewProgram();
}
void GUIController::OnMENUCREATEClick(wxCommandEvent&)
{
    m_programCommands->NewPlaylist();
}
void GUIController::OnTOOLPROTECTClick(wxCommandEvent& event)
{
    // The event's checked state goes along.
    m_programCommands->Protect(event);
}
void GUIController::OnTOOLREFRESHClick(wxCommandEvent&)
{
    m_programCommands->Refresh();
}
void GUIController::OnMENUGUIMANUALClick(wxCommandEvent&)
{
    m_programCommands->OpenManual(ProgramCommands::GUI_MANUAL);
}
void GUIController::OnMENUPROMANUALClick(wxCommandEvent&)
{
    m_programCommands->OpenManual(ProgramCommands::PRO_MANUAL);
}
void GUIController::OnMENUVISITClick(wxCommandEvent&)
{
    m_programCommands->VisitWebSite();
}
void GUIController::OnTOOLHELPClick(wxCommandEvent&)
{
    m_programCommands->StartContextHelp();
}
void GUIController::OnTOOLPASTEClick(wxCommandEvent&) {}
void GUIController::OnTOOLCUTClick(wxCommandEvent&) {}
void GUIController::OnTOOLCOPYClick(wxCommandEvent&) {}
void GUIController::OnMENUUpdate(wxUpdateUIEvent& event)
{
    // Enabling of the listed tools is decided by the program commands.
    m_programCommands->MenuUpdate(event);
}
void GUIController::OnHelp(wxHelpEvent& event)
{
    m_programCommands->Help(event);
}
void GUIController::OnToolEnter(wxCommandEvent& event)
{
    m_programCommands->ToolEntered(event);
}

void GUIController::OnPLAYLISTMENUIMPORTClick(wxCommandEvent&)
{
    m_contextMenuCommands->ImportAll();
}
void GUIController::OnPLAYLISTMENUCREATEClick(wxCommandEvent&)
{
    // Takes the same path as the main create command.
    DoMENUCREATEClick();
}
void GUIController::OnPLAYLISTMENUDELETEClick(wxCommandEvent&)
{
    m_contextMenuCommands->DeletePlaylist();
}
void GUIController::OnPLAYLISTMENURENAMEClick(wxCommandEvent&)
{
    // Playlist and sample renames both use RenameItem.
    m_contextMenuCommands->RenameItem();
}
void GUIController::OnPROGRAMMENUIMPORTClick(wxCommandEvent&)
{
    m_contextMenuCommands->ImportProgram();
}
void GUIController::OnPROGRAMMENUDUPLICATEClick(wxCommandEvent&)
{
    // Duplicate and renumber share CopyProgram; the flag chooses renumbering.
    m_contextMenuCommands->CopyProgram(false);
}
void GUIController::OnPROGRAMMENURENUMBERClick(wxCommandEvent&)
{
    m_contextMenuCommands->CopyProgram(true);
}
void GUIController::OnPROGRAMMENUPROTECTClick(wxCommandEvent& event)
{
    m_contextMenuCommands->ProtectProgram(event);
}
void GUIController::OnPROGRAMMENUDELETEClick(wxCommandEvent&)
{
    m_contextMenuCommands->DeleteProgram();
}
void GUIController::OnSAMPLEMENUIMPORTClick(wxCommandEvent&)
{
    m_contextMenuCommands->ImportLoop();
}
void GUIController::OnSAMPLEMENUAUTOPLAYClick(wxCommandEvent& event)
{
    // Auto-play, loop mode and volume all go to ChangeLoop with their event.
    m_contextMenuCommands->ChangeLoop(event);
}
void GUIController::OnSAMPLEMENULOOPMODEClick(wxCommandEvent& event)
{
    m_contextMenuCommands->ChangeLoop(event);
}
void GUIController::OnSAMPLEMENUVOLUMEClick(wxCommandEvent& event)
{
    m_contextMenuCommands->ChangeLoop(event);
}
void GUIController::OnSAMPLEMENUDELETEClick(wxCommandEvent&)
{
    m_contextMenuCommands->DeleteLoop();
}
void GUIController::OnSAMPLEMENURENAMEClick(wxCommandEvent&)
{
    m_contextMenuCommands->RenameItem();
}
void GUIController::OnDIRMENUDELETEClick(wxCommandEvent&)
{
    m_contextMenuCommands->DeleteFile();
}
void GUIController::OnDIRMENURENAMEClick(wxCommandEvent&)
{
    m_contextMenuCommands->RenameFile();
}

void GUIController::OnPROBROWSERSelChanged(wxTreeEvent& event)
{
    m_treeEvents->FlashSelChanged(event);
}
void GUIController::OnPROBROWSERExpChanged(wxTreeEvent& event)
{
    m_treeEvents->FlashExpChanged(event);
}
void GUIController::OnPROBROWSERLabelEdit(wxTreeEvent& event)
{
    m_treeEvents->FlashLabelEdit(event);
}
void GUIController::OnPROBROWSERItemRightClick(wxTreeEvent& event)
{
    m_treeEvents->FlashItemRightClick(event);
}
void GUIController::OnPCARRANGERSelChanged(wxTreeEvent& event)
{
    m_treeEvents->ArrangerSelChanged(event);
}
void GUIController::OnPCARRANGERLabelEdit(wxTreeEvent& event)
{
    m_treeEvents->ArrangerLabelEdit(event);
}
void GUIController::OnPCARRANGERItemRightClick(wxTreeEvent& event)
{
    m_treeEvents->ArrangerItemRightClick(event);
}
void GUIController::OnTOOLDELETEClick(wxCommandEvent&)
{
    m_treeEvents->DeleteTool();
}
void GUIController::OnTOOLSAVEASClick(wxCommandEvent&)
{
    m_treeEvents->SaveAs();
}

namespace {

wxCommandEvent MenuCommand(int id)
{
    // The same event type as wxEVT_MENU, carrying only the id.
    return wxCommandEvent(wxEVT_COMMAND_MENU_SELECTED, id);
}

}  // namespace

// Each Do helper calls its handler directly with such an event, outside ProcessEvent and its busy
// veto.
void GUIController::DoMENUCREATEClick()
{
    wxCommandEvent event = MenuCommand(ID_MENUCREATE);
    OnMENUCREATEClick(event);
}

void GUIController::DoDIRMENUDELETEClick()
{
    wxCommandEvent event = MenuCommand(ID_DIRMENUDELETE);
    OnDIRMENUDELETEClick(event);
}

void GUIController::DoSAMPLEMENUDELETEClick()
{
    wxCommandEvent event = MenuCommand(ID_SAMPLEMENUDELETE);
    OnSAMPLEMENUDELETEClick(event);
}

void GUIController::DoPROGRAMMENUDELETEClick()
{
    wxCommandEvent event = MenuCommand(ID_PROGRAMMENUDELETE);
    OnPROGRAMMENUDELETEClick(event);
}

void GUIController::DoPLAYLISTMENUDELETEClick()
{
    wxCommandEvent event = MenuCommand(ID_PLAYLISTMENUDELETE);
    OnPLAYLISTMENUDELETEClick(event);
}
