#pragma once

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxConfigBase;

// Typed reads with defaults and typed writes of the program's settings in the
// toolkit's configuration store. Keys are absolute ("/FrameBounds"); arrays,
// string sets, colours and rectangles are groups of entries under their key.
// Every write reaches the file at once, and values are kept as typed (no
// environment variables are expanded).
class Preferences {
public:
    // Binds to the global configuration store, creating it first (a file in
    // the user's configuration folder) when there is none.
    Preferences();

    // The file the store lives in when Preferences creates it.
    static wxString ConfigFilePath();

    void Delete(const wxString& key);

    bool ReadBool(const wxString& key, bool def);
    int ReadInt(const wxString& key, int def);
    wxString ReadString(const wxString& key, const wxString& def);
    void WriteBool(const wxString& key, bool value);
    void WriteInt(const wxString& key, int value);
    void WriteString(const wxString& key, const wxString& value);

    int ReadIntArray(const wxString& key, int index, int def);
    // A negative index appends after the entries already in the group.
    void WriteIntArray(const wxString& key, int value, int index);
    wxString ReadStringArray(const wxString& key, int index, const wxString& def);
    void ReadStringArray(const wxString& key, wxArrayString& values);
    void WriteStringArray(const wxString& key, const wxString& value, int index);

    // Adds the value to the string set, or removes it; with prefix, removing
    // a folder also removes the folders below it.
    void WriteStringHash(const wxString& key, const wxString& value, bool remove, bool prefix);

    wxColour ReadColour(const wxString& key, const wxColour& def);
    void WriteColour(const wxString& key, const wxColour& colour);
    wxRect ReadRect(const wxString& key);
    void WriteRect(const wxString& key, const wxRect& rect);

private:
    static wxString Entry(const wxString& key, const wxString& name);
    static wxString Entry(const wxString& key, int index);
    static bool IsSameOrBelow(const wxString& value, const wxString& folder);
    wxArrayString EntryNames(const wxString& key);
    void Flush();

    wxConfigBase* m_config;
};
