/*
 * Reads and writes typed settings in the global wxConfigBase store, and creates a wxFileConfig in
 * the user's configuration folder when no store is set. Composite values are spread over entries
 * named key/part: colours use red, green and blue; rectangles use x, y, width and height; arrays
 * and string sets use numbered entries. Each method that changes the store flushes before it
 * returns.
 */
#include "Preferences.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "AppNames.h"
#include "PreferenceKeys.h"

namespace {

// Restores the store's current path when a group has been enumerated.
class CurrentGroup {
public:
    // Switching the current path lets GetFirstEntry enumerate the key's entries. The destructor
    // restores the previous path on every exit.
    CurrentGroup(wxConfigBase& config, const wxString& group)
        : m_config(config), m_previous(config.GetPath())
    {
        m_config.SetPath(group);
    }
    ~CurrentGroup() { m_config.SetPath(m_previous); }

private:
    wxConfigBase& m_config;
    wxString m_previous;
};

wxString UserConfigDir()
{
    wxString dir;
    // An unset or relative XDG_CONFIG_HOME falls back on ~/.config, as the XDG base directory
    // rules require.
    if (wxGetEnv("XDG_CONFIG_HOME", &dir) && wxIsAbsolutePath(dir))
        return dir;
    return wxGetHomeDir() + "/.config";
}

}  // namespace

wxString Preferences::ConfigFilePath()
{
    // Example: application A and vendor V give <config folder>/V/A.conf.
    wxFileName file(UserConfigDir(), AppNames::Application(), "conf");
    file.AppendDir(AppNames::Vendor());
    return file.GetFullPath();
}

Preferences::Preferences()
    : m_config(wxConfigBase::Get(false))
{
    // An existing global store is adopted as it is. A missing store is created, with its folder
    // first made readable only by the user (0700), and installed globally for later instances.
    if (!m_config) {
        const wxString path = ConfigFilePath();
        wxFileName::Mkdir(wxFileName(path).GetPath(), 0700, wxPATH_MKDIR_FULL);
        m_config = new wxFileConfig(AppNames::Application(), AppNames::Vendor(), path, wxString(),
                                    wxCONFIG_USE_LOCAL_FILE);
        wxConfigBase::Set(m_config);
    }
    // Folder names may hold "$" or backslashes; they are kept as typed.
    m_config->SetExpandEnvVars(false);
    // wxFileConfig 3.2 corrupts its list of lines when the first line of the
    // file, a top-level entry, is deleted while other top-level entries
    // remain. An entry written first and never deleted keeps that line.
    if (!m_config->HasEntry(PreferenceKeys::CONFIG_VERSION)) {
        // This entry is written and flushed only when absent, so a new file gets it before any
        // other setting.
        m_config->Write(PreferenceKeys::CONFIG_VERSION, long(PreferenceKeys::CONFIG_VERSION_VALUE));
        Flush();
    }
}

wxString Preferences::Entry(const wxString& key, const wxString& name)
{
    return key + "/" + name;
}

wxString Preferences::Entry(const wxString& key, int index)
{
    return Entry(key, wxString::Format("%d", index));
}

void Preferences::Flush()
{
    m_config->Flush();
}

wxArrayString Preferences::EntryNames(const wxString& key)
{
    wxArrayString names;
    // A missing group gives an empty list and leaves the current path untouched.
    if (!m_config->HasGroup(key))
        return names;
    CurrentGroup group(*m_config, key);
    wxString name;
    long cookie = 0;
    for (bool more = m_config->GetFirstEntry(name, cookie); more;
         more = m_config->GetNextEntry(name, cookie))
        names.push_back(name);
    return names;
}

void Preferences::Delete(const wxString& key)
{
    // A key may be an entry, a group (arrays, colours, rectangles) or both, and each is deleted if
    // present. The true argument also drops a group that the entry deletion leaves empty.
    if (m_config->HasEntry(key))
        m_config->DeleteEntry(key, true);
    if (m_config->HasGroup(key))
        m_config->DeleteGroup(key);
    Flush();
}

bool Preferences::ReadBool(const wxString& key, bool def)
{
    return m_config->ReadBool(key, def);
}

int Preferences::ReadInt(const wxString& key, int def)
{
    return int(m_config->ReadLong(key, def));
}

wxString Preferences::ReadString(const wxString& key, const wxString& def)
{
    return m_config->Read(key, def);
}

void Preferences::WriteBool(const wxString& key, bool value)
{
    m_config->Write(key, value);
    Flush();
}

void Preferences::WriteInt(const wxString& key, int value)
{
    m_config->Write(key, long(value));
    Flush();
}

void Preferences::WriteString(const wxString& key, const wxString& value)
{
    m_config->Write(key, value);
    Flush();
}

int Preferences::ReadIntArray(const wxString& key, int index, int def)
{
    return ReadInt(Entry(key, index), def);
}

void Preferences::WriteIntArray(const wxString& key, int value, int index)
{
    // Example: when entries 0, 1 and 2 exist, index -1 writes entry 3.
    if (index < 0)
        index = int(EntryNames(key).size());
    WriteInt(Entry(key, index), value);
}

wxString Preferences::ReadStringArray(const wxString& key, int index, const wxString& def)
{
    return ReadString(Entry(key, index), def);
}

void Preferences::ReadStringArray(const wxString& key, wxArrayString& values)
{
    for (const wxString& name : EntryNames(key))
        values.push_back(m_config->Read(Entry(key, name), wxString()));
}

void Preferences::WriteStringArray(const wxString& key, const wxString& value, int index)
{
    if (index < 0)
        index = int(EntryNames(key).size());
    WriteString(Entry(key, index), value);
}

bool Preferences::IsSameOrBelow(const wxString& value, const wxString& folder)
{
    const wxUniChar sep = wxFileName::GetPathSeparator();
    wxString dir = folder;
    while (dir.length() > 1 && dir.Last() == sep)
        dir.RemoveLast();
    if (dir.empty())
        return false;
    if (value == dir)
        return true;
    // "/music/a" is below "/music" but "/musical" is not.
    return value.StartsWith(dir.Last() == sep ? dir : dir + sep);
}

void Preferences::WriteStringHash(const wxString& key, const wxString& value, bool remove,
                                  bool prefix)
{
    const wxArrayString names = EntryNames(key);
    if (remove) {
        // Every matching entry is deleted, including duplicates already in the store.
        for (const wxString& name : names) {
            const wxString stored = m_config->Read(Entry(key, name), wxString());
            if (stored == value || (prefix && IsSameOrBelow(stored, value)))
                m_config->DeleteEntry(Entry(key, name), true);
        }
        Flush();
        return;
    }

    // When adding, an equal value already present ends the call without a write. Otherwise the
    // value takes the lowest free number below the highest, or highest+1. Example: entries 0, 2
    // and 3 give slot 1; entries 0 and 1 give slot 2; an empty set gives 0.
    long highest = -1;
    for (const wxString& name : names) {
        if (m_config->Read(Entry(key, name), wxString()) == value)
            return;
        long number;
        if (name.ToLong(&number) && number > highest)
            highest = number;
    }
    long slot = highest + 1;
    for (long i = 0; i < highest; ++i) {
        if (names.Index(wxString::Format("%ld", i), true) == wxNOT_FOUND) {
            slot = i;
            break;
        }
    }
    WriteString(Entry(key, wxString::Format("%ld", slot)), value);
}

wxColour Preferences::ReadColour(const wxString& key, const wxColour& def)
{
    // Each channel falls back on the default's own channel, so a partly stored colour mixes stored
    // and default parts. Values outside 0 to 255 wrap when cast to unsigned char.
    const long red = m_config->ReadLong(Entry(key, "red"), def.Red());
    const long green = m_config->ReadLong(Entry(key, "green"), def.Green());
    const long blue = m_config->ReadLong(Entry(key, "blue"), def.Blue());
    return wxColour(static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                    static_cast<unsigned char>(blue), wxALPHA_OPAQUE);
}

void Preferences::WriteColour(const wxString& key, const wxColour& colour)
{
    m_config->Write(Entry(key, "red"), long(colour.Red()));
    m_config->Write(Entry(key, "green"), long(colour.Green()));
    m_config->Write(Entry(key, "blue"), long(colour.Blue()));
    Flush();
}

wxRect Preferences::ReadRect(const wxString& key)
{
    // Missing parts read as 0, so a rectangle that was never stored comes back as all zeros.
    return wxRect(int(m_config->ReadLong(Entry(key, "x"), 0)),
                  int(m_config->ReadLong(Entry(key, "y"), 0)),
                  int(m_config->ReadLong(Entry(key, "width"), 0)),
                  int(m_config->ReadLong(Entry(key, "height"), 0)));
}

void Preferences::WriteRect(const wxString& key, const wxRect& rect)
{
    m_config->Write(Entry(key, "x"), long(rect.x));
    m_config->Write(Entry(key, "y"), long(rect.y));
    m_config->Write(Entry(key, "width"), long(rect.width));
    m_config->Write(Entry(key, "height"), long(rect.height));
    Flush();
}
