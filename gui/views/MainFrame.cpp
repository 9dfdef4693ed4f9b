/*
 * Builds the main window: a menu bar, a tool bar with a hidden companion tool bar, a three-field
 * status bar and the client pane, and it owns the controller. Init makes the controller first,
 * then Create builds the frame window, and CreateControls adds the bars in order followed by the
 * client pane. Menus and tools are described by static tables of id, label, help text and kind,
 * where id 0 marks a separator, and labels are translated as they are added. Every picture and the
 * icon come by path key from MainFrameImages.
 */
#include "MainFrame.h"

#include "ClientPane.h"
#include "GUIController.h"
#include "GUIIds.h"
#include "MainFrameImages.h"

#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

wxIMPLEMENT_CLASS(MainFrame, wxFrame);

namespace {

// ToolImage joins this prefix and a file name into the key it looks up.
const char* const kToolbarPrefix = "../Resources/toolbar/";
const char* const kIconName = "../Resources/icons/ZSIcon.xpm";

wxBitmap ToolImage(const char* file)
{
    return MainFrame::GetBitmapResource(wxString(kToolbarPrefix) + file);
}

// One row of a menu table; the label may carry a tab and an accelerator such as Ctrl+N.
struct MenuItem {
    int id;  // 0 for a separator
    const char* label;
    const char* help;
    wxItemKind kind;
};

// Separator rows skip their label and help text entirely.
wxMenu* BuildMenu(const MenuItem* items, size_t count)
{
    auto* menu = new wxMenu;
    for (size_t i = 0; i < count; ++i) {
        const MenuItem& item = items[i];
        if (item.id == 0) {
            menu->AppendSeparator();
            continue;
        }
        // Only non-empty help texts go through translation; empty ones stay empty.
        const wxString help = item.help[0] != '\0' ? wxGetTranslation(item.help) : wxString();
        menu->Append(item.id, wxGetTranslation(item.label), help, item.kind);
    }
    return menu;
}

// Takes the item count from the array type: for example, edit gives 1 and file gives 11.
template <size_t N>
wxMenu* BuildMenu(const MenuItem (&items)[N])
{
    return BuildMenu(items, N);
}

}  // namespace

MainFrame::MainFrame(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                     long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

// The controller pops its handlers off the chain when it goes, so it must go
// while the frame still exists.
MainFrame::~MainFrame()
{
    delete m_controller;
    m_controller = nullptr;
}

// A standard resizable frame with caption, system menu and minimise, maximise and close boxes.
long MainFrame::DefaultStyle()
{
    return wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX;
}

// The controller is made before the frame's window exists; it leaves the
// widgets alone until its first idle event.
void MainFrame::Init()
{
    m_controller = new GUIController(this);
    m_toolBar = nullptr;
    m_statusBar = nullptr;
    m_clientPane = nullptr;
}

bool MainFrame::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                       long style)
{
    // The frame window must exist before any bar or pane is created as its child.
    wxFrame::Create(parent, id, caption, pos, size, style, wxT("frame"));
    CreateControls();
    // The icon is looked up by its path key after the controls are built.
    SetIcon(GetIconResource(kIconName));
    return true;
}

void MainFrame::CreateControls()
{
    // The three bars are created before the client pane.
    BuildMenuBar();
    BuildToolBar();
    BuildStatusBar();
    m_clientPane =
        new ClientPane(this, ID_CLIENTPANE, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxTAB_TRAVERSAL);
    // Black background for the client area.
    m_clientPane->SetBackgroundColour(wxColour(0, 0, 0));
}

void MainFrame::BuildMenuBar()
{
    // Load and Save use the lamp button ids, and New Program and Save As use the tool ids, so the
    // menu item and the matching button or tool send the same command id.
    static const MenuItem file[] = {
        {ID_MENUCREATE, "New &Playlist", "Create a new playlist", wxITEM_NORMAL},
        {ID_TOOLNEWPROGRAM, "&New Program\tCtrl+N", "Add a new Vortel program", wxITEM_NORMAL},
        {0, "", "", wxITEM_SEPARATOR},
        {ID_LOADBUTTON, "&Load", "Load program from unit", wxITEM_NORMAL},
        {ID_SAVEBUTTON, "&Save", "Save program in unit", wxITEM_NORMAL},
        {ID_TOOLSAVEAS, "Save &As...", "", wxITEM_NORMAL},
        {0, "", "", wxITEM_SEPARATOR},
        {ID_MENUCANCEL, "&Cancel\tEsc", "Cancel editing", wxITEM_NORMAL},
        {wxID_REFRESH, "Re&fresh\tF5", "Rebuild Vortel Pro and PC file lists", wxITEM_NORMAL},
        {0, "", "", wxITEM_SEPARATOR},
        {wxID_EXIT, "E&xit\tAlt+F4", "", wxITEM_NORMAL},
    };
    static const MenuItem edit[] = {
        {wxID_DELETE, "&Delete\tDel", "Delete selected item", wxITEM_NORMAL},
    };
    // Custom Group and Protect Program are check items that share their ids with the check tools
    // on the tool bar.
    static const MenuItem configure[] = {
        {ID_TOOLEDITCUSTOMGROUP, "Custom &Group", "Configure the default custom group", wxITEM_CHECK},
        {0, "", "", wxITEM_SEPARATOR},
        {ID_DEFAULTGROUP1RESET, "&Reset Beats", "Reset custom group beats to factory defaults", wxITEM_NORMAL},
        {ID_TOOLPROTECT, "&Protect Program", "Protect or unprotect program", wxITEM_CHECK},
    };
    static const MenuItem sound[] = {
        {ID_TOOLPLAY, "&Play", "Play selected sample or stop player", wxITEM_CHECK},
        {ID_TOOLLOOP, "&Loop", "Loop continuously when playing samples", wxITEM_CHECK},
    };
    static const MenuItem help[] = {
        {ID_MENUGUIMANUAL, "VTPro Arranger &User Guide", "Open the Vortel Pro Arranger Manual", wxITEM_NORMAL},
        {ID_MENUPROMANUAL, "Vortel Pro &Manual", "Open the Vortel Pro PDF Manual", wxITEM_NORMAL},
        {0, "", "", wxITEM_SEPARATOR},
        {ID_MENUVISIT, "&Visit www.zantsound.example", "Visit the ZantSound web site for further information",
         wxITEM_NORMAL},
        {0, "", "", wxITEM_SEPARATOR},
        {ID_MENUUPDATES, "&Check for Updates...", "Visit the ZantSound web site for software updates", wxITEM_NORMAL},
        {0, "", "", wxITEM_SEPARATOR},
        {wxID_ABOUT, "&About VTPro Arranger", "Vortel Pro Arranger version information", wxITEM_NORMAL},
    };

    auto* menuBar = new wxMenuBar;
    menuBar->Append(BuildMenu(file), _("&File"));
    menuBar->Append(BuildMenu(edit), _("&Edit"));
    menuBar->Append(BuildMenu(configure), _("&Configure"));
    menuBar->Append(BuildMenu(sound), _("&Sound"));
    menuBar->Append(BuildMenu(help), _("&Help"));
    SetMenuBar(menuBar);
}

void MainFrame::BuildToolBar()
{
    struct Tool {
        int id;  // 0 for a separator
        const char* label;
        const char* bitmap;
        const char* disabled;
        wxItemKind kind;
        const char* shortHelp;
        const char* longHelp;
    };
    // Tools are added in table order; separators group them as shown.
    static const Tool tools[] = {
        {ID_TOOLNEWPROGRAM, "New Program", "zs_new.xpm", "zs_new__off.xpm", wxITEM_NORMAL, "New Program",
         "Add a new program to the playlist"},
        {ID_TOOLSAVEAS, "Save As", "zs_save.xpm", "zs_save__off.xpm", wxITEM_NORMAL, "Save As", "Save program on PC"},
        {ID_TOOLEDITCUSTOMGROUP, "Custom Group", "zs_group_edit.xpm", "zs_group_edit__off.xpm", wxITEM_CHECK,
         "Edit Group 1", "Configure the default custom group"},
        {0, "", "", "", wxITEM_SEPARATOR, "", ""},
        {ID_DEFAULTGROUP1RESET, "Reset Beats", "zs_group_reset.xpm", "zs_group_reset__off.xpm", wxITEM_NORMAL,
         "Reset Group 1", "Reset custom group beats to factory defaults"},
        {ID_TOOLPROTECT, "Protect Program", "zs_unprotect.xpm", "zs_unprotect__off.xpm", wxITEM_CHECK,
         "Protect Program", "Protect or unprotect program"},
        {0, "", "", "", wxITEM_SEPARATOR, "", ""},
        {wxID_DELETE, "Delete", "zs_delete.xpm", "zs_delete__off.xpm", wxITEM_NORMAL, "Delete", "Delete selected item"},
        {0, "", "", "", wxITEM_SEPARATOR, "", ""},
        {ID_TOOLPLAY, "Play", "zs_stop.xpm", "zs_stop__off.xpm", wxITEM_CHECK, "Play/Stop",
         "Play selected sample or stop player"},
        {ID_TOOLLOOP, "Loop", "zs_noloop.xpm", "zs_noloop__off.xpm", wxITEM_CHECK, "Loop",
         "Loop continuously when playing samples"},
        {0, "", "", "", wxITEM_SEPARATOR, "", ""},
        {wxID_REFRESH, "Refresh", "zs_refresh.xpm", "zs_refresh__off.xpm", wxITEM_NORMAL, "Refresh",
         "Rebuild Vortel Pro and PC file lists"},
        {0, "", "", "", wxITEM_SEPARATOR, "", ""},
        {wxID_HELP_CONTEXT, "", "zs_help.xpm", "zs_help__off.xpm", wxITEM_NORMAL, "Help",
         "Show help for a control or GUI element"},
    };

    // A flat tool bar with no packing between tools and 24 by 24 pictures.
    m_toolBar = wxFrame::CreateToolBar(wxTB_FLAT | wxNO_BORDER, ID_TOOLBAR, wxT("toolbar"));
    m_toolBar->SetToolPacking(0);
    m_toolBar->SetToolBitmapSize(wxSize(24, 24));
    for (const Tool& tool : tools) {
        if (tool.id == 0) {
            m_toolBar->AddSeparator();
            continue;
        }
        // The help tool's label is empty and stays untranslated.
        const wxString label = tool.label[0] != '\0' ? wxGetTranslation(tool.label) : wxString();
        // Each tool gets its normal picture plus a separate picture for the disabled state.
        m_toolBar->AddTool(tool.id, label, ToolImage(tool.bitmap), ToolImage(tool.disabled), tool.kind,
                           wxGetTranslation(tool.shortHelp), wxGetTranslation(tool.longHelp));
    }
    // The hidden bar is built as a child of the main tool bar before the main bar is realized.
    BuildHiddenToolBar();
    // Realize lays out the added tools; it is needed before the bar is attached to the frame.
    m_toolBar->Realize();
    SetToolBar(m_toolBar);
}

// Holds the checked pictures of the three toggle tools; never shown, so no
// user action sends its ids.
void MainFrame::BuildHiddenToolBar()
{
    auto* hidden = new wxToolBar(m_toolBar, ID_ALTTOOLBAR, wxDefaultPosition, wxDefaultSize,
                                 wxTB_FLAT | wxTB_HORIZONTAL, wxT("toolbar"));
    hidden->Hide();
    // These three pictures, protect, play and loop, are the counterparts of the unprotect, stop
    // and noloop pictures on the visible Protect, Play and Loop tools.
    hidden->AddTool(ID_ALTTOOLPROTECT, wxEmptyString, ToolImage("zs_protect.xpm"), ToolImage("zs_protect__off.xpm"),
                    wxITEM_NORMAL, wxEmptyString, wxEmptyString);
    hidden->AddTool(ID_ALTTOOLPLAY, wxEmptyString, ToolImage("zs_play.xpm"), ToolImage("zs_play__off.xpm"),
                    wxITEM_NORMAL, wxEmptyString, wxEmptyString);
    hidden->AddTool(ID_ALTTOOLLOOP, wxEmptyString, ToolImage("zs_loop.xpm"), ToolImage("zs_loop__off.xpm"),
                    wxITEM_NORMAL, wxEmptyString, wxEmptyString);
    hidden->Realize();
}

void MainFrame::BuildStatusBar()
{
    m_statusBar = new wxStatusBar(this, ID_STATUSBAR, wxSTB_SIZEGRIP, wxT("statusBar"));
    // Negative widths are proportional, so the fields split 4:3:3; a 500 px bar gives roughly 200,
    // 150 and 150.
    const int widths[3] = {-4, -3, -3};
    m_statusBar->SetFieldsCount(3, widths);
    SetStatusBar(m_statusBar);
}

// Passes the key on to MainFrameImages; ToolImage calls this through its static form.
wxBitmap MainFrame::GetBitmapResource(const wxString& name)
{
    return MainFrameImages::GetBitmapResource(name);
}

// Passes the key on to MainFrameImages, as Create does for the frame icon.
wxIcon MainFrame::GetIconResource(const wxString& name)
{
    return MainFrameImages::GetIconResource(name);
}

bool MainFrame::ShowToolTips()
{
    return true;
}
