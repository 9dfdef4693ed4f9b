/*
 * Builds the file browser panel: a black panel whose horizontal sizer holds a generic directory
 * control with a filter choice and editable labels. The control starts with an empty default path
 * and filter index 0, so the first entry of FileFilter, the WAV pattern, is selected until the
 * user changes it. As in the other panes, Init nulls the pointer and Create builds the panel
 * before its control.
 */
#include "PCBrowserPane.h"

#include "GUIIds.h"

#include <wx/dirctrl.h>
#include <wx/intl.h>
#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(PCBrowserPane, wxPanel);

// The patterns match both cases, as GTK's matching is case-sensitive where
// the user's files are not; the entries keep their order, which the filter
// index preference counts on.
wxString PCBrowserPane::FileFilter()
{
    // Entries alternate a description and its patterns, all joined by bars. Only the descriptions
    // go through translation; the patterns stay literal so matching does not depend on the
    // language.
    return _("Audio files (*.wav)") + wxT("|*.wav;*.WAV|") + _("VTPro files (*.vtp)") + wxT("|*.vtp;*.VTP|") +
           _("All files (*.*)") + wxT("|*");
}

PCBrowserPane::PCBrowserPane()
{
    Init();
}

PCBrowserPane::PCBrowserPane(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, pos, size, style);
}

bool PCBrowserPane::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    wxPanel::Create(parent, id, pos, size, style, wxT("panel"));
    CreateControls();
    return true;
}

void PCBrowserPane::Init()
{
    m_pcBrowser = nullptr;
}

void PCBrowserPane::CreateControls()
{
    SetBackgroundColour(wxColour(0, 0, 0));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(sizer);
    m_pcBrowser = new wxGenericDirCtrl(this, ID_PCBROWSER, wxEmptyString, wxDefaultPosition, wxSize(100, 100),
                                       wxDIRCTRL_SHOW_FILTERS | wxDIRCTRL_EDIT_LABELS | wxRAISED_BORDER, FileFilter(),
                                       0, wxT("treeCtrl"));
    sizer->Add(m_pcBrowser, 1, wxGROW | wxALL, 0);
}

wxBitmap PCBrowserPane::GetBitmapResource(const wxString&)
{
    return wxNullBitmap;
}

wxIcon PCBrowserPane::GetIconResource(const wxString&)
{
    return wxNullIcon;
}

bool PCBrowserPane::ShowToolTips()
{
    return true;
}
