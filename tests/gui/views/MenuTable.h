#pragma once

#include <string>
#include <vector>

#include <wx/menu.h>
#include <wx/toolbar.h>

// Menus and toolbars as rows of text, one per item, so a test compares
// them with the tables they are built from in one go:
//   "position|id|label|help|kind" for menu items,
//   "position|id|label|short help|long help|kind" for tools.
// Kinds: normal, check, radio, separator, submenu.
inline std::string KindName(wxItemKind kind, bool submenu)
{
    if (submenu)
        return "submenu";
    switch (kind) {
        case wxITEM_SEPARATOR:
            return "separator";
        case wxITEM_CHECK:
            return "check";
        case wxITEM_RADIO:
            return "radio";
        default:
            return "normal";
    }
}

inline std::vector<std::string> MenuRows(const wxMenu* menu)
{
    std::vector<std::string> rows;
    int position = 0;
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        std::string row = std::to_string(position++) + "|";
        if (!item->IsSeparator()) {
            row += std::to_string(item->GetId()) + "|" + std::string(item->GetItemLabel().utf8_str()) + "|" +
                   std::string(item->GetHelp().utf8_str()) + "|";
        }
        rows.push_back(row + KindName(item->GetKind(), item->IsSubMenu()));
    }
    return rows;
}

inline std::vector<std::string> ToolRows(const wxToolBar* toolBar)
{
    std::vector<std::string> rows;
    for (size_t pos = 0; pos < toolBar->GetToolsCount(); ++pos) {
        const wxToolBarToolBase* tool = toolBar->GetToolByPos(int(pos));
        std::string row = std::to_string(pos) + "|";
        if (!tool->IsSeparator()) {
            row += std::to_string(tool->GetId()) + "|" + std::string(tool->GetLabel().utf8_str()) + "|" +
                   std::string(tool->GetShortHelp().utf8_str()) + "|" + std::string(tool->GetLongHelp().utf8_str()) +
                   "|";
        }
        rows.push_back(row + KindName(tool->IsSeparator() ? wxITEM_SEPARATOR : tool->GetKind(), false));
    }
    return rows;
}
