#pragma once

class GUIController;
class wxTreeEvent;

// What a drop on the file browser does: a file dropped on a folder, or on a
// file of a folder, is copied into that folder. GUI thread only; made for
// one drop.
class BrowserDrops {
public:
    explicit BrowserDrops(GUIController& controller);

    void OnEndDrag(wxTreeEvent& event);

private:
    GUIController& m_c;
};
