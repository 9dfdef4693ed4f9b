#pragma once

#include <functional>

#include <wx/string.h>

class GUIController;
class wxCommandEvent;
class wxMenu;
class wxMouseEvent;
class wxTreeEvent;
class wxWindow;

// The controller's answers to its three trees: selections remembered in the
// preferences and auditioned, expansions remembered, labels renamed,
// right-click menus; and the Delete tool and Save As. GUI thread only.
class TreeEvents {
public:
    // How a built menu is shown; a test puts one in that reads the menu
    // instead of popping it up.
    using MenuShower = std::function<void(wxWindow* window, wxMenu& menu)>;

    explicit TreeEvents(GUIController& controller);

    // Connects the handlers that must sit on the trees themselves.
    void Install();

    void FlashSelChanged(wxTreeEvent& event);
    void FlashExpChanged(wxTreeEvent& event);
    void FlashLabelEdit(wxTreeEvent& event);
    void FlashItemRightClick(wxTreeEvent& event);
    void BrowserSelChanged(wxTreeEvent& event);
    void BrowserExpChanged(wxTreeEvent& event);
    void BrowserItemRightClick(wxTreeEvent& event);
    void BrowserLabelEdit(wxTreeEvent& event);
    void ArrangerSelChanged(wxTreeEvent& event);
    void ArrangerLabelEdit(wxTreeEvent& event);
    void ArrangerItemRightClick(wxTreeEvent& event);
    void ArrangerRightDown(wxMouseEvent& event);
    void DeleteTool();
    void SaveAs();

    void SetMenuShower(MenuShower shower) { m_showMenu = std::move(shower); }

    // Why a label cannot be a name (empty, "." or "..", separators or
    // control characters); empty when it can.
    static wxString LabelProblem(const wxString& label);
    // Loop names hold at most this many bytes of UTF-8.
    static constexpr size_t MAX_LOOP_NAME_BYTES = 99;

private:
    void Play(const wxString& path);
    void ShowTempo(const wxString& path, int* mask);
    void Refuse(wxTreeEvent& event, const wxString& title, const wxString& text);
    bool RenamePlaylist(wxTreeEvent& event, const wxString& label);

    GUIController& c;
    MenuShower m_showMenu;
};
