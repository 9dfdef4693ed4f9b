/*
 * Works as a cursor over a wxTreeCtrl of program items. Each Init overload ends by standing on one
 * item and caching the playlist, program and loop data at and above it; the queries, path builders
 * and selection helpers then read those caches. The building code fills the tree either from the
 * unit's 99 program records or from the playlist folders under a root directory. Programs are kept
 * sorted by number, with loop items below them. The image list and its indices are static and
 * shared by every instance. Building methods move the cursor as they go, so a caller that needs
 * its old position must call Init again.
 */
#include "ProTreeUtils.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include <wx/dirctrl.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/intl.h>
#include <wx/stdpaths.h>

#include "AppNames.h"
#include "CSampleMemoryAllocator.h"
#include "LoopFileName.h"
#include "ProPlaylistItem.h"
#include "ProProgramItem.h"
#include "ProRootItem.h"
#include "ProSampleItem.h"
#include "SafeFileName.h"
#include "VTProUtils.h"
#include "ZantWAV.h"
#include "playlist_icon.xpm"

// Aliases the playlist item's link so that the name AddPlaylist is given matches the link that
// Init(link) later compares against.
const char* const ProTreeUtils::UNIT_PLAYLIST = ProPlaylistItem::UNIT_LINK;

// Shared by all trees. It stays null, and the indices below stay -1, until BuildImageList finds
// the file icon table's small list.
wxImageList* ProTreeUtils::img_list = nullptr;
int ProTreeUtils::playlist_img = -1;
int ProTreeUtils::program_closed_img = -1;
int ProTreeUtils::program_open_img = -1;
int ProTreeUtils::sample_img = -1;
int ProTreeUtils::program_closed_dis = -1;
int ProTreeUtils::program_open_dis = -1;
int ProTreeUtils::sample_dis = -1;

namespace {

namespace fs = std::filesystem;

enum class EntryKind { Folder, File };

// The entries of a folder of the given kind, sorted by name. Symbolic
// links are never followed and count as neither kind, and only regular
// files count as files (a pipe or a device could block a reader). Names
// starting with a dot are hidden entries and are left out.
std::vector<wxString> ListEntries(const wxString& folder, EntryKind kind)
{
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overloads keep iteration from throwing. Failing to open the folder or to
    // advance ends the loop, keeping whatever names were gathered so far.
    for (fs::directory_iterator it(std::string(folder.fn_str()), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().native();
        if (name.empty() || name[0] == '.')
            continue;
        // symlink_status reads the link itself rather than its target. An error on any one entry
        // ends the whole listing rather than skipping that entry.
        const fs::file_status status = it->symlink_status(error);
        if (error)
            break;
        if (kind == EntryKind::Folder ? fs::is_directory(status) : fs::is_regular_file(status))
            names.push_back(name);
    }
    // The sort is by bytes, so uppercase sorts before lowercase: "Zed" comes before "alpha".
    // Callers that keep the first file listed depend on this order.
    std::sort(names.begin(), names.end());
    std::vector<wxString> result;
    for (const std::string& name : names)
        result.emplace_back(name.c_str(), *wxConvFileName);
    return result;
}

// Whether the cache holds the entry's file. Looking up never adds an entry:
// the cache's keys stay those the controller made.
template <typename Exists>
bool CacheHolds(TempPathHash& cache, int key, Exists exists)
{
    // A missing key counts as not held, and so does a present entry that exists() rejects.
    const TempPathHash::iterator it = cache.find(key);
    return it != cache.end() && exists(it->second);
}

void Report(wxArrayString* problems, const wxString& text)
{
    // A null list means the caller does not want problems; they are dropped.
    if (problems)
        problems->Add(text);
}

}  // namespace

// Starts on the tree's current selection.
ProTreeUtils::ProTreeUtils(wxTreeCtrl* tree) : m_tree(tree), m_playlist(nullptr), m_program(nullptr), m_sample(nullptr)
{
    Init();
}

// Starts on the event's own item, which need not be the selection. A non-tree event source makes
// m_tree null.
ProTreeUtils::ProTreeUtils(wxTreeEvent& event)
    : m_tree(dynamic_cast<wxTreeCtrl*>(event.GetEventObject())),
      m_playlist(nullptr),
      m_program(nullptr),
      m_sample(nullptr)
{
    Init(event.GetItem());
}

// ---------------------------------------------------------------------------
// Positioning

ProTreeUtils& ProTreeUtils::Init(const wxTreeItemId& id)
{
    // Called on every Init so that the image indices are ready before any building code uses them.
    // After the first success the call does nothing.
    BuildImageList();
    // Without a tree (an event from some other control) the cursor stands
    // nowhere, so nothing reaches a tree through it.
    m_item = m_tree ? id : wxTreeItemId();
    // All three caches are cleared first, so a lookup that fails part way leaves nothing from the
    // previous position.
    m_playlist = nullptr;
    m_program = nullptr;
    m_sample = nullptr;
    if (!m_tree || !id.IsOk())
        return *this;
    // Items without ProItem data (or with none at all) leave the cursor on the item with every
    // cache null. IsOk is then true while every kind query is false; the root item, whose kind
    // queries all answer false, ends up the same way.
    auto* data = dynamic_cast<ProItem*>(m_tree->GetItemData(id));
    if (!data)
        return *this;
    if (data->IsPlaylistLink()) {
        m_playlist = static_cast<ProPlaylistItem*>(data);
    } else if (data->IsProgramFile()) {
        m_program = static_cast<ProProgramItem*>(data);
        // A program's parent is its playlist; a loop sits one level deeper, so its playlist is its
        // grandparent.
        m_playlist = PlaylistData(m_tree->GetItemParent(id));
    } else if (data->IsSampleInfo()) {
        m_sample = static_cast<ProSampleItem*>(data);
        const wxTreeItemId program = m_tree->GetItemParent(id);
        m_program = ProgramData(program);
        // The cursor climbs to the grandparent only when the loop's parent exists.
        if (program.IsOk())
            m_playlist = PlaylistData(m_tree->GetItemParent(program));
    }
    return *this;
}

ProTreeUtils& ProTreeUtils::Init()
{
    // Follows whatever the tree reports as selected. Without a tree, the cursor stands nowhere.
    return Init(m_tree ? m_tree->GetSelection() : wxTreeItemId());
}

// The root's children are searched linearly by exact link, and the first match wins. If nothing
// matches, the cursor ends up nowhere.
ProTreeUtils& ProTreeUtils::Init(const wxString& link)
{
    const wxTreeItemId root = Root();
    if (root.IsOk()) {
        for (wxTreeItemId child = FirstChild(root); child.IsOk(); child = NextChild(child)) {
            const ProPlaylistItem* playlist = PlaylistData(child);
            if (playlist && playlist->m_link == link)
                return Init(child);
        }
    }
    return Init(wxTreeItemId());
}

ProTreeUtils& ProTreeUtils::Init(const wxString& link, int program)
{
    Init(link);
    // Each stage continues only if the previous one landed on the right kind, and a negative
    // program number never matches.
    if (!IsPlaylistLink() || program < 0)
        return Init(wxTreeItemId());
    // Programs are matched by the number in their records, not by their item text.
    for (wxTreeItemId child = FirstChild(m_item); child.IsOk(); child = NextChild(child)) {
        const ProProgramItem* data = ProgramData(child);
        if (data && data->m_program.m_nProgramNumber == program)
            return Init(child);
    }
    return Init(wxTreeItemId());
}

ProTreeUtils& ProTreeUtils::Init(int program)
{
    // Short form for a program of the unit's own playlist.
    return Init(UNIT_PLAYLIST, program);
}

ProTreeUtils& ProTreeUtils::Init(const wxString& link, int program, int loop)
{
    Init(link, program);
    // If the program was not found, the loop search is skipped and the cursor is cleared.
    if (!IsProgramFile())
        return Init(wxTreeItemId());
    for (wxTreeItemId child = FirstChild(m_item); child.IsOk(); child = NextChild(child)) {
        const ProSampleItem* data = SampleData(child);
        // Loops are matched by m_wID, the same id that gives the label its letter.
        if (data && data->m_info->m_wID == loop)
            return Init(child);
    }
    return Init(wxTreeItemId());
}

ProTreeUtils& ProTreeUtils::Init(int program, int loop)
{
    return Init(UNIT_PLAYLIST, program, loop);
}

// Prefers the first program of the first playlist. If that playlist is empty, the playlist itself
// is used; if there is no playlist, the cursor stands nowhere.
ProTreeUtils& ProTreeUtils::InitFirstProgramOrPlaylist()
{
    const wxTreeItemId playlist = FirstPlaylist();
    if (!playlist.IsOk())
        return Init(wxTreeItemId());
    const wxTreeItemId program = FirstChild(playlist);
    return Init(program.IsOk() ? program : playlist);
}

// ---------------------------------------------------------------------------
// Queries

bool ProTreeUtils::IsOk() const
{
    return m_item.IsOk();
}

bool ProTreeUtils::IsPlaylistLink() const
{
    // A loop position also fills m_program and m_playlist, so each kind test has to check that the
    // deeper caches are empty.
    return m_playlist && !m_program && !m_sample;
}

bool ProTreeUtils::IsProgramFile() const
{
    return m_program && !m_sample;
}

bool ProTreeUtils::IsSampleInfo() const
{
    return m_sample != nullptr;
}

wxString ProTreeUtils::GetPlaylistLink() const
{
    return m_playlist ? m_playlist->m_link : wxString();
}

wxString ProTreeUtils::GetPlaylistName() const
{
    return m_playlist ? m_playlist->GetLabel() : wxString();
}

int ProTreeUtils::GetProgramNumber() const
{
    // -1 when the cursor stands neither on a program nor under one.
    return m_program ? m_program->m_program.m_nProgramNumber : -1;
}

int ProTreeUtils::GetSampleIndex() const
{
    return m_sample ? m_sample->m_info->m_wID : -1;
}

CProgramFile* ProTreeUtils::GetProgramFile() const
{
    return m_program ? &m_program->m_program : nullptr;
}

CSampleInfo* ProTreeUtils::GetSampleInfo() const
{
    return m_sample ? m_sample->m_info : nullptr;
}

bool ProTreeUtils::IsProgramEmpty() const
{
    // Precondition: the cursor stands on a program or on one of its loops, because m_program is
    // dereferenced without a check.
    return m_program->m_program.IsProgramEmpty();
}

bool ProTreeUtils::IsSampleEmpty() const
{
    // Precondition: the cursor stands on a loop. A non-zero m_ucEmpty is the same mark AddLoops
    // uses to skip a loop.
    return m_sample->m_info->m_ucEmpty != 0;
}

CProgramFile* ProTreeUtils::GetFirstProgramFile() const
{
    // Looks in the first playlist, not in the cursor's playlist. Returns null if there is no
    // playlist or if its first child holds no program data.
    const wxTreeItemId playlist = FirstPlaylist();
    if (!playlist.IsOk())
        return nullptr;
    ProProgramItem* data = ProgramData(FirstChild(playlist));
    return data ? &data->m_program : nullptr;
}

CProgramFile* ProTreeUtils::GetLastProgramFile() const
{
    const wxTreeItemId playlist = FirstPlaylist();
    if (!playlist.IsOk())
        return nullptr;
    // Because programs are kept sorted, the last child is the highest-numbered program of the
    // first playlist.
    ProProgramItem* data = ProgramData(m_tree->GetLastChild(playlist));
    return data ? &data->m_program : nullptr;
}

int ProTreeUtils::GetPlaylistCount() const
{
    const wxTreeItemId root = Root();
    // Counts every child of the root, including any child without playlist data.
    return root.IsOk() ? ChildCount(root) : 0;
}

int ProTreeUtils::GetProgramCount() const
{
    // On a playlist, a program or a loop, the count is for that item's own playlist. With no
    // position, the counts of all playlists are summed: a unit with 3 programs plus a folder with
    // 2 gives 5.
    if (IsPlaylistLink())
        return ChildCount(m_item);
    if (IsProgramFile())
        return ChildCount(m_tree->GetItemParent(m_item));
    if (IsSampleInfo())
        return ChildCount(m_tree->GetItemParent(m_tree->GetItemParent(m_item)));
    const wxTreeItemId root = Root();
    int count = 0;
    if (root.IsOk()) {
        for (wxTreeItemId playlist = FirstChild(root); playlist.IsOk(); playlist = NextChild(playlist))
            count += ChildCount(playlist);
    }
    return count;
}

void ProTreeUtils::GetPlaylists(wxArrayString& links, wxArrayString& labels) const
{
    // Both arrays are cleared and filled together, so index i of each describes the same playlist.
    // Children without playlist data are skipped in both arrays.
    links.Clear();
    labels.Clear();
    const wxTreeItemId root = Root();
    if (!root.IsOk())
        return;
    for (wxTreeItemId child = FirstChild(root); child.IsOk(); child = NextChild(child)) {
        if (const ProPlaylistItem* playlist = PlaylistData(child)) {
            links.Add(playlist->m_link);
            labels.Add(playlist->GetLabel());
        }
    }
}

wxString ProTreeUtils::GetFirstPlaylistLink() const
{
    const ProPlaylistItem* playlist = PlaylistData(FirstPlaylist());
    return playlist ? playlist->m_link : wxString();
}

bool ProTreeUtils::PlaylistExists(const wxString& name) const
{
    const wxTreeItemId root = Root();
    if (!root.IsOk())
        return false;
    for (wxTreeItemId child = FirstChild(root); child.IsOk(); child = NextChild(child)) {
        const ProPlaylistItem* playlist = PlaylistData(child);
        if (playlist && playlist->GetLabel() == name)
            return true;
    }
    return false;
}

void ProTreeUtils::SetPlaylistLink(const wxString& link)
{
    // Precondition: the cursor is on or under a playlist. Only the data changes; the item text
    // keeps the old label until ResetLabel is called.
    m_playlist->m_link = link;
}

// ---------------------------------------------------------------------------
// Paths

wxString ProTreeUtils::GetProgramXMLPath() const
{
    // A program read from a file keeps that file's path; otherwise the path is built from the link
    // and the program number.
    if (!m_playlist || !m_program)
        return wxString();
    if (!m_program->m_path.empty())
        return m_program->m_path;
    return ProgramXMLPath(m_playlist->m_link, GetProgramNumber());
}

wxString ProTreeUtils::ProgramXMLPath(const wxString& link, int number)
{
    // Gives <link>/<label>.vtp, where the label is the program's "P-NN" text. The same name is
    // what AddPlaylistFolder treats as a file's own name.
    return wxFileName(link, VTProUtils::ProgramNumber2String(number), "vtp").GetFullPath();
}

wxString ProTreeUtils::GetProgramWAVDir() const
{
    if (!m_playlist || !m_program)
        return wxString();
    // The folder is always named after the program number inside the playlist folder, even when
    // m_path points to a file with a different name.
    return wxFileName(m_playlist->m_link, VTProUtils::ProgramNumber2String(GetProgramNumber())).GetFullPath();
}

wxString ProTreeUtils::GetSampleWAVPath() const
{
    // Empty unless the cursor stands on a loop.
    if (!m_playlist || !m_program || !m_sample)
        return wxString();
    const CProgramFile& program = m_program->m_program;
    for (int n = 0; n < CProgramFile::NUM_LOOPS; ++n) {
        // Finds the loop's slot by comparing addresses. This works because each loop item points
        // into this same program item's copy, as AddLoops arranges.
        if (&program.GetSampleFile(n).m_cInfo == m_sample->m_info)
            return LoopFileName::Paths(program, GetProgramWAVDir())[n];
    }
    return wxString();
}

// ---------------------------------------------------------------------------
// Labels and loop records

void ProTreeUtils::EditLabel()
{
    // Puts the bare loop name, without the "B: " prefix, into the item text so that in-place
    // editing starts from the name alone. ResetLabel restores the full label. Items of other kinds
    // are left unchanged.
    if (IsSampleInfo())
        m_tree->SetItemText(m_item, VTProUtils::LoopName2String(m_sample->m_info->m_szLoopName));
}

void ProTreeUtils::ResetLabel()
{
    if (!IsOk())
        return;
    // The text is rebuilt from the item's data, so it shows any edit made to the records.
    if (auto* data = dynamic_cast<ProItem*>(m_tree->GetItemData(m_item)))
        m_tree->SetItemText(m_item, data->GetLabel());
}

void ProTreeUtils::SetSampleInfo(const CSampleInfo& info)
{
    *m_sample->m_info = info;
    // Precondition: the cursor is on a loop. The new record is written through the pointer into
    // the program item's copy, and the label is then refreshed so that a changed id or name shows.
    ResetLabel();
}

// ---------------------------------------------------------------------------
// Selection and expansion

void ProTreeUtils::Select()
{
    if (IsOk())
        m_tree->SelectItem(m_item);
}

void ProTreeUtils::SelectProgramOnly()
{
    // From a loop, its program is selected. Anywhere other than a program or loop, the selection
    // is cleared.
    if (IsProgramFile())
        m_tree->SelectItem(m_item);
    else if (IsSampleInfo())
        m_tree->SelectItem(m_tree->GetItemParent(m_item));
    else if (m_tree)
        m_tree->Unselect();
}

void ProTreeUtils::SelectSiblingProgram(bool next)
{
    wxTreeItemId target;
    // When the cursor is at either end of a playlist there is no sibling, the target stays
    // invalid, and the selection is left as it was.
    auto sibling = [this, next](const wxTreeItemId& item) {
        return next ? m_tree->GetNextSibling(item) : m_tree->GetPrevSibling(item);
    };
    // A loop moves relative to its program. A playlist goes to its first program. The root, whose
    // data answers no kind, goes to the first program of the first playlist.
    if (IsSampleInfo())
        target = sibling(m_tree->GetItemParent(m_item));
    else if (IsProgramFile())
        target = sibling(m_item);
    else if (IsPlaylistLink())
        target = FirstChild(m_item);
    else if (IsOk() && m_item == Root())
        target = FirstChild(FirstChild(m_item));
    if (target.IsOk())
        m_tree->SelectItem(target);
}

wxTreeItemId ProTreeUtils::NearestLoop(const wxTreeItemId& program, int loop) const
{
    // Returns the exact loop if present, otherwise the loop just below the first higher id,
    // otherwise the last loop. Example: loops 0, 2, 3 asked for 1 stop at id 2 and return the loop
    // with id 0; asked for 5 they return 3. Children without loop data count as id -1.
    wxTreeItemId last;
    for (wxTreeItemId child = FirstChild(program); child.IsOk(); child = NextChild(child)) {
        const ProSampleItem* data = SampleData(child);
        const int id = data ? data->m_info->m_wID : -1;
        if (id == loop)
            return child;
        // If the very first loop already has a higher id, there is no previous sibling and that
        // first loop is returned.
        if (id > loop) {
            const wxTreeItemId previous = m_tree->GetPrevSibling(child);
            return previous.IsOk() ? previous : child;
        }
        last = child;
    }
    return last;
}

wxTreeItemId ProTreeUtils::NearestProgram(const wxTreeItemId& playlist, int program, int loop) const
{
    // Works the same way over programs. For programs 2, 5, 9, asking for 6 stops at 9 and returns
    // 5, and asking for 12 returns 9 through the last-child check. An empty playlist gives an
    // invalid id.
    for (wxTreeItemId child = FirstChild(playlist); child.IsOk(); child = NextChild(child)) {
        const int number = GetProgramNumberOf(child);
        if (number == program) {
            // An exact match descends into the loops only for a loop index of 0 or more; otherwise
            // the program itself is returned.
            const wxTreeItemId found = loop < 0 ? wxTreeItemId() : NearestLoop(child, loop);
            return found.IsOk() ? found : child;
        }
        if (number > program) {
            const wxTreeItemId previous = m_tree->GetPrevSibling(child);
            return previous.IsOk() ? previous : child;
        }
        if (!m_tree->GetNextSibling(child).IsOk())
            return child;
    }
    return wxTreeItemId();
}

void ProTreeUtils::SelectNearest(int program, int loop)
{
    // Does nothing without a tree.
    if (!m_tree)
        return;
    if (program < 0) {
        const ProTreeUtils selected(m_tree);
        program = selected.GetProgramNumber();
        loop = selected.GetSampleIndex();
    }
    const wxTreeItemId playlist = FirstPlaylist();
    // Acts only on a tree with a first playlist and with nothing selected, and looks only in the
    // first playlist.
    if (!playlist.IsOk() || !NothingSelected())
        return;
    if (program >= 0) {
        const wxTreeItemId found = NearestProgram(playlist, program, loop);
        if (found.IsOk()) {
            m_tree->SelectItem(found);
            return;
        }
    }
    // If no nearby item was found, the first program is selected, or the playlist when it has no
    // programs.
    const wxTreeItemId first = FirstChild(playlist);
    m_tree->SelectItem(first.IsOk() ? first : playlist);
}

void ProTreeUtils::GetExpansions(std::vector<bool>& expanded) const
{
    // The vector is indexed by program number and sized by the caller. Out-of-range numbers are
    // ignored, entries for absent programs keep their values, and only the first playlist is read.
    const wxTreeItemId playlist = FirstPlaylist();
    if (!playlist.IsOk())
        return;
    for (wxTreeItemId child = FirstChild(playlist); child.IsOk(); child = NextChild(child)) {
        const int number = GetProgramNumberOf(child);
        if (number >= 0 && static_cast<size_t>(number) < expanded.size())
            expanded[static_cast<size_t>(number)] = m_tree->IsExpanded(child);
    }
}

void ProTreeUtils::SetExpansions(const std::vector<bool>& expanded)
{
    // Only expands items, never collapses them, so items that are already expanded stay that way.
    const wxTreeItemId playlist = FirstPlaylist();
    if (!playlist.IsOk())
        return;
    for (wxTreeItemId child = FirstChild(playlist); child.IsOk(); child = NextChild(child)) {
        const int number = GetProgramNumberOf(child);
        if (number >= 0 && static_cast<size_t>(number) < expanded.size() && expanded[static_cast<size_t>(number)])
            m_tree->Expand(child);
    }
}

// ---------------------------------------------------------------------------
// Building

wxString ProTreeUtils::UnusedPlaylistName(const wxString& base) const
{
    // Tries base, then base1, base2 and so on: if "unnamed" and "unnamed1" exist, the result is
    // "unnamed2". The comparison is by label through PlaylistExists.
    if (!PlaylistExists(base))
        return base;
    // Counting goes on past 99 so that a new playlist never takes the
    // folder of an existing one.
    for (int i = 1;; ++i) {
        // %s takes the wxString directly, and the suffix has no padding.
        const wxString name = wxString::Format("%s%d", base, i);
        if (!PlaylistExists(name))
            return name;
    }
}

wxTreeItemId ProTreeUtils::AddPlaylist(const wxString& parentDir, const wxString& name)
{
    wxString link;
    // The unit's name stands for the unit only without a folder: a PC
    // playlist folder may carry the same name.
    if (name == UNIT_PLAYLIST && parentDir.empty()) {
        // The unit's playlist gets no folder; its link is the bare name.
        link = name;
    } else if (parentDir.empty()) {
        // A folder without a parent would be made wherever the program
        // happens to run.
        return wxTreeItemId();
    } else {
        // An empty name gets the first unused "unnamed" label; any other name is reduced by
        // SafeFileName::BaseName before becoming the folder name.
        const wxString folder = name.empty() ? UnusedPlaylistName(_("unnamed")) : SafeFileName::BaseName(name);
        link = wxFileName(parentDir, folder).GetFullPath();
        // The item is appended whether or not Mkdir made the folder, so a folder that already
        // exists simply gets an item.
        wxFileName::Mkdir(link, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    return AppendPlaylistItem(link);
}

wxTreeItemId ProTreeUtils::AppendPlaylistItem(const wxString& link)
{
    // Creates the root and sets the image list the first time they are needed, so a tree built
    // only through AddPlaylist still has both. The image list is set before any item uses an
    // index.
    if (!Root().IsOk()) {
        m_tree->SetImageList(img_list);
        auto* root = new ProRootItem;
        m_tree->AddRoot(root->GetLabel(), -1, -1, root);
    }
    auto* playlist = new ProPlaylistItem(link);
    // Each new playlist goes last and is expanded at once.
    const wxTreeItemId id = m_tree->AppendItem(Root(), playlist->GetLabel(), playlist_img, -1, playlist);
    m_tree->Expand(id);
    return id;
}

// The returned child is the one to insert before. For programs 2, 5, 9, inserting 6 returns the
// item for 9 with before set to true. When no program is higher, an invalid id comes back and
// before stays false, meaning the new program is appended. Children without program data count as
// -1.
wxTreeItemId ProTreeUtils::ProgramInsertionPoint(const wxTreeItemId& playlist, int number, bool& before) const
{
    // Programs stay sorted by number: the new one goes before the first
    // program with a higher number, or last.
    before = false;
    for (wxTreeItemId child = FirstChild(playlist); child.IsOk(); child = NextChild(child)) {
        if (GetProgramNumberOf(child) > number) {
            before = true;
            return child;
        }
    }
    return wxTreeItemId();
}

wxTreeItemId ProTreeUtils::AddProgram(CProgramFile& program, TempPathHash* cache, const wxString& path)
{
    // The cursor may stand on a playlist, a program or a loop; the loop climbs to the enclosing
    // playlist.
    wxTreeItemId playlist = m_item;
    while (playlist.IsOk() && !PlaylistData(playlist))
        playlist = m_tree->GetItemParent(playlist);
    if (!playlist.IsOk())
        return wxTreeItemId();
    // The program's item, when this playlist has one already.
    wxTreeItemId item;
    for (wxTreeItemId child = FirstChild(playlist); child.IsOk() && !item.IsOk(); child = NextChild(child)) {
        if (GetProgramNumberOf(child) == program.m_nProgramNumber)
            item = child;
    }
    if (item.IsOk()) {
        // The loop items point into the old copy, so they are deleted before the copy is
        // overwritten. The existing item keeps its place, since its number is unchanged.
        m_tree->DeleteChildren(item);
        ProgramData(item)->SetProgram(program);
        ProgramData(item)->m_path = path;
    } else {
        auto* data = new ProProgramItem(program, path);
        bool before = false;
        const wxTreeItemId next = ProgramInsertionPoint(playlist, program.m_nProgramNumber, before);
        if (before) {
            // InsertItem places the new item after the given one, so the item before the higher
            // program is passed. When the higher program is first, PrependItem is used instead.
            const wxTreeItemId previous = m_tree->GetPrevSibling(next);
            item = previous.IsOk()
                       ? m_tree->InsertItem(playlist, previous, data->GetLabel(), program_closed_img, -1, data)
                       : m_tree->PrependItem(playlist, data->GetLabel(), program_closed_img, -1, data);
        } else {
            item = m_tree->AppendItem(playlist, data->GetLabel(), program_closed_img, -1, data);
        }
    }
    // The closed image was set at insertion. The expanded one is set here, on the item itself.
    Init(item);
    m_tree->SetItemImage(item, program_open_img, wxTreeItemIcon_Expanded);
    AddLoops(item, cache);

    // AddLoops leaves the cursor on the last loop, so the cursor returns to the program before
    // Enable, which acts on the cursor's item.
    Init(item);
    // With a cache, the program is greyed unless the cache holds its XML file. Without a cache, it
    // stays enabled.
    if (cache)
        Enable(CacheHolds(*cache, TempPath::Key(m_program->m_program),
                          [](TempPath& entry) { return entry.XMLFileExists(); }));
    // Leaves the cursor on the playlist, so repeated calls keep adding to the same playlist.
    Init(playlist);
    m_tree->Expand(playlist);
    return item;
}

void ProTreeUtils::AddLoops(const wxTreeItemId& programItem, TempPathHash* cache)
{
    // The loop items point into the program item's own copy, not into the caller's program, so
    // they stay valid after the caller's records change or go away.
    CProgramFile& copy = ProgramData(programItem)->m_program;
    for (int n = 0; n < CProgramFile::NUM_LOOPS; ++n) {
        CSampleInfo& info = copy.GetSampleFile(n).m_cInfo;
        // Empty loops get no item, so the letters shown can skip: A, C.
        if (info.m_ucEmpty != 0)
            continue;
        auto* loop = new ProSampleItem(info);
        // Each new loop becomes the cursor, so that Enable greys exactly that loop.
        Init(m_tree->AppendItem(programItem, loop->GetLabel(), sample_img, -1, loop));
        if (cache)
            Enable(CacheHolds(*cache, TempPath::Key(info), [](TempPath& entry) { return entry.WAVFileExists(); }));
    }
}

void ProTreeUtils::ResetRoot()
{
    // Every item and its data go with the items, since the tree owns the data. The image list is
    // set again before the new root is added.
    m_tree->DeleteAllItems();
    m_tree->SetImageList(img_list);
    auto* root = new ProRootItem;
    m_tree->AddRoot(root->GetLabel(), -1, -1, root);
}

void ProTreeUtils::UpdateTree(CProgramFile (&programs)[99], TempPathHash* cache)
{
    // Rebuilds from scratch: the only playlist is the unit's, and empty programs are skipped.
    ResetRoot();
    // An empty parent directory together with the unit's name gives the unit's link with no
    // folder.
    const wxTreeItemId playlist = AddPlaylist(wxString(), UNIT_PLAYLIST);
    Init(playlist);
    for (CProgramFile& program : programs) {
        if (!program.IsProgramEmpty())
            AddProgram(program, cache);
    }
    m_tree->Expand(playlist);
}

void ProTreeUtils::AddPlaylistFolder(const wxString& rootPath, const wxString& name, wxArrayString* problems)
{
    // A folder found on disk keeps its own name: the safe-name rule is for
    // names typed by the user, and would point the item at another folder.
    const wxTreeItemId playlist = AppendPlaylistItem(wxFileName(rootPath, name).GetFullPath());
    Init(playlist);
    const wxString folder = GetPlaylistLink();
    struct Found {
        wxString path;
        CProgramFile program;
    };
    // One file per program number. A file named after its number wins over
    // the others holding it; among those, the first listed. Each file left
    // out is told, so that no program goes missing unnoticed.
    std::map<int, Found> shown;
    // Files are visited in sorted byte order, and that order decides which duplicate counts as
    // first listed.
    for (const wxString& file : ListEntries(folder, EntryKind::File)) {
        // The tree shows records only; the samples stay in the file.
        const wxString path = wxFileName(folder, file).GetFullPath();
        CProgramFile program;
        // Only the records are read. A file that fails to load is reported only when it has a .vtp
        // extension, in any case; other files are skipped silently.
        if (!ZantWAVLoadProgramRecordsXML(path.fn_str(), program)) {
            // A program file the library refuses (a number the unit cannot
            // have, a damaged record) is told, not silently dropped.
            if (wxFileName(path).GetExt().Lower() == "vtp")
                Report(problems, wxString::Format(_("%s cannot be read (%s); the file is not shown"), path,
                                                  wxString::FromUTF8(ZantWAVGetLastError())));
            continue;
        }
        // Programs that read as empty are skipped without a report.
        if (program.IsProgramEmpty())
            continue;
        const int number = program.m_nProgramNumber;
        // Numbers outside 0..MAX_PROGRAM are reported and left out.
        if (number < 0 || number > CProgramFile::MAX_PROGRAM) {
            Report(problems, wxString::Format(_("%s holds program number %d, which the unit cannot have; "
                                                "the file is not shown"),
                                              path, number + 1));
            continue;
        }
        const wxString label = VTProUtils::ProgramNumber2String(number);
        const auto it = shown.find(number);
        if (it == shown.end()) {
            shown.emplace(number, Found{path, program});
            continue;
        }
        // A file has its own name only when its name is exactly label + ".vtp". Example: with
        // files "A.vtp" and "P-03.vtp" both holding the program labelled "P-03", "A.vtp" is kept
        // first, then "P-03.vtp" replaces it and "A.vtp" is reported.
        const bool ownName = file == label + ".vtp";
        const wxString& kept = ownName ? path : it->second.path;
        const wxString& left = ownName ? it->second.path : path;
        Report(problems,
               wxString::Format(_("%s holds %s, which %s holds too; only %s is shown"), left, label, kept, kept));
        if (ownName)
            it->second = Found{path, program};
    }
    // The map iterates in ascending number, so the programs are appended already in order. No
    // cache is passed, so none of these items is greyed.
    for (auto& [number, found] : shown) {
        Init(playlist);
        AddProgram(found.program, nullptr, found.path);
    }
    m_tree->Expand(playlist);
}

void ProTreeUtils::UpdateTree(const wxFileName& rootDir, wxArrayString* problems)
{
    ResetRoot();
    // The root needs no playlist to exist: a missing root folder leaves a tree holding only the
    // root item.
    Init(Root());
    // "/home/me/ZantSound" and "/home/me/ZantSound/" name the same root.
    wxString rootPath = rootDir.IsDir() ? rootDir.GetPath(wxPATH_GET_VOLUME) : rootDir.GetFullPath();
    // Trailing separators are removed, but a length of 1 is kept, so a lone "/" root survives.
    while (rootPath.length() > 1 && rootPath.Last() == wxFILE_SEP_PATH)
        rootPath.RemoveLast();
    if (!wxFileName::DirExists(rootPath))
        return;
    // Each subfolder becomes one playlist, in sorted order. Files lying directly in the root
    // folder are ignored.
    for (const wxString& name : ListEntries(rootPath, EntryKind::Folder))
        AddPlaylistFolder(rootPath, name, problems);
}

void ProTreeUtils::Enable(bool on)
{
    // Switches between the normal and the grey image index. Programs need both the closed and the
    // expanded image switched; playlists are left alone.
    if (IsSampleInfo()) {
        m_tree->SetItemImage(m_item, on ? sample_img : sample_dis);
    } else if (IsProgramFile()) {
        m_tree->SetItemImage(m_item, on ? program_closed_img : program_closed_dis);
        m_tree->SetItemImage(m_item, on ? program_open_img : program_open_dis, wxTreeItemIcon_Expanded);
    }
}

wxFileName ProTreeUtils::PlaylistRoot()
{
    // The vendor folder inside the user's Documents folder, returned as a directory with no file
    // name part.
    wxFileName root = wxFileName::DirName(wxStandardPaths::Get().GetDocumentsDir());
    root.AppendDir(AppNames::Vendor());
    return root;
}

// ---------------------------------------------------------------------------
// Images

void ProTreeUtils::BuildImageList()
{
    // The list is borrowed from wxTheFileIconsTable's small list, and the grey copies are added to
    // it. SetImageList does not pass ownership to the tree. If the table has no list yet, a later
    // call tries again.
    if (img_list)
        return;
    wxImageList* list = wxTheFileIconsTable->GetSmallImageList();
    if (!list)
        return;
    img_list = list;
    playlist_img = img_list->Add(wxBitmap(playlist_icon));
    program_closed_img = wxFileIconsTable::folder;
    program_closed_dis = AddGreyCopy(program_closed_img);
    program_open_img = wxFileIconsTable::folder_open;
    program_open_dis = AddGreyCopy(program_open_img);
    // The index of the file icon table's icon for the "wav" type.
    sample_img = wxTheFileIconsTable->GetIconID("wav");
    sample_dis = AddGreyCopy(sample_img);
}

int ProTreeUtils::AddGreyCopy(int index)
{
    // The standard luma weights for red, green and blue. The grey bitmap is appended, and its new
    // index is returned.
    const wxImage grey = img_list->GetBitmap(index).ConvertToImage().ConvertToGreyscale(0.299, 0.587, 0.114);
    return img_list->Add(wxBitmap(grey));
}

// ---------------------------------------------------------------------------
// Tree helpers

ProPlaylistItem* ProTreeUtils::PlaylistData(const wxTreeItemId& id) const
{
    // The data helpers return null for no tree, an invalid id, data that is not a ProItem, or a
    // different kind. The kind query is what justifies the static_cast.
    if (!m_tree || !id.IsOk())
        return nullptr;
    auto* data = dynamic_cast<ProItem*>(m_tree->GetItemData(id));
    return data && data->IsPlaylistLink() ? static_cast<ProPlaylistItem*>(data) : nullptr;
}

ProProgramItem* ProTreeUtils::ProgramData(const wxTreeItemId& id) const
{
    if (!m_tree || !id.IsOk())
        return nullptr;
    auto* data = dynamic_cast<ProItem*>(m_tree->GetItemData(id));
    return data && data->IsProgramFile() ? static_cast<ProProgramItem*>(data) : nullptr;
}

ProSampleItem* ProTreeUtils::SampleData(const wxTreeItemId& id) const
{
    if (!m_tree || !id.IsOk())
        return nullptr;
    auto* data = dynamic_cast<ProItem*>(m_tree->GetItemData(id));
    return data && data->IsSampleInfo() ? static_cast<ProSampleItem*>(data) : nullptr;
}

int ProTreeUtils::GetProgramNumberOf(const wxTreeItemId& id) const
{
    const ProProgramItem* data = ProgramData(id);
    // -1 for any item that is not a program, so such items never exceed a real number when
    // compared for sorting or searching.
    return data ? data->m_program.m_nProgramNumber : -1;
}

wxTreeItemId ProTreeUtils::Root() const
{
    return m_tree ? m_tree->GetRootItem() : wxTreeItemId();
}

wxTreeItemId ProTreeUtils::FirstPlaylist() const
{
    const wxTreeItemId root = Root();
    return root.IsOk() ? FirstChild(root) : wxTreeItemId();
}

wxTreeItemId ProTreeUtils::FirstChild(const wxTreeItemId& parent) const
{
    // The cookie is local because only the first child is needed; later children are reached
    // through GetNextSibling.
    if (!m_tree || !parent.IsOk())
        return wxTreeItemId();
    wxTreeItemIdValue cookie;
    return m_tree->GetFirstChild(parent, cookie);
}

wxTreeItemId ProTreeUtils::NextChild(const wxTreeItemId& child) const
{
    // Needs a tree. Callers reach it only after FirstChild has returned a valid id, which in turn
    // needs a tree.
    return m_tree->GetNextSibling(child);
}

int ProTreeUtils::ChildCount(const wxTreeItemId& parent) const
{
    // Counts direct children only, so the loops under a playlist's programs are not included.
    return parent.IsOk() ? static_cast<int>(m_tree->GetChildrenCount(parent, false)) : 0;
}

bool ProTreeUtils::NothingSelected() const
{
    wxArrayTreeItemIds selected;
    // GetSelections counts the selected items of the tree.
    return m_tree->GetSelections(selected) == 0;
}
