#pragma once

#include <wx/hashmap.h>
#include <wx/string.h>

#include <string>

// The text of "update.txt": whitespace-separated key and value pairs. It
// depends on nothing but wx's strings, so the fuzz target can take it alone.
class UpdateInfoText {
public:
    WX_DECLARE_STRING_HASH_MAP(wxString, Map);

    // A key left without a value gets an empty one; a later pair replaces
    // an earlier one of the same key.
    static void Parse(const std::string& text, Map& info);
    // False when the key is missing or its value is no decimal int.
    static bool ReadNumber(const Map& info, const wxString& key, int& value);
};
