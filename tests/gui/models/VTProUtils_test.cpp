/*
 * Tests VTProUtils: value-to-text conversions for the grid and their reverse, loop names packed as
 * UTF-8 into a fixed 100-byte field, and tempo text and loop mask for WAV files made with sox. It
 * also tests exporting a program's loops as WAV files and the program itself as XML. The export
 * tests check that writes go through hidden temporary names, that a failed write leaves the
 * earlier file untouched, and that nothing is left behind. A last test installs an in-memory
 * German catalogue to check that the choice tables and the converters still agree under a
 * translation.
 */
#include "VTProUtils.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <functional>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/translation.h>

#include "CProgramFile.h"
#include "ComposerConstants.h"
#include "CSampleMemoryAllocator.h"
#include "ZantWAV.h"

namespace {

TEST(VTProUtilsTest, ValueTexts)
{
    // Volume 15 is 0 dB, one dB per step. A sync position is five characters, bar then step, with
    // 32 steps per bar counted from 1, so 33 is bar 2 step 2 and 330 = 10 × 32 + 10 is "11-11".
    // Beat quarters print as whole beats with a fraction glyph, 6 being 1½ and 0 blank. BPM is
    // held in tenths. Program numbers print from 1, with a blank for any number outside 0 to 98.
    const struct {
        wxString actual;
        wxString expected;
    } cases[] = {
        {VTProUtils::Volume2String(15), "0 dB"},
        {VTProUtils::Volume2String(21), "+6 dB"},
        {VTProUtils::Volume2String(0), "-15 dB"},
        {VTProUtils::Sync2String(0), " 1-1 "},
        {VTProUtils::Sync2String(31), " 1-32"},
        {VTProUtils::Sync2String(32), " 2-1 "},
        {VTProUtils::Sync2String(33), " 2-2 "},
        {VTProUtils::Sync2String(330), "11-11"},
        {VTProUtils::BeatQuarters2String(16), "4"},
        {VTProUtils::BeatQuarters2String(6), wxString(L"1\u00BD")},
        {VTProUtils::BeatQuarters2String(2), wxString(L"\u00BD")},
        {VTProUtils::BeatQuarters2String(1), wxString(L"\u00BC")},
        {VTProUtils::BeatQuarters2String(7), wxString(L"1\u00BE")},
        {VTProUtils::BeatQuarters2String(128), "32"},
        {VTProUtils::BeatQuarters2String(0), ""},
        {VTProUtils::BPM2String(1200), "120"},
        {VTProUtils::BPM2String(1205), "120.5"},
        {VTProUtils::ProgramNumber2String(0), "P-01"},
        {VTProUtils::ProgramNumber2String(98), "P-99"},
        {VTProUtils::ProgramNumber2String(99), "P-  "},
        {VTProUtils::ProgramNumber2String(-1), "P-  "},
        {VTProUtils::LoopMode2String(0), "cyclic"},
        {VTProUtils::LoopMode2String(1), "restart"},
        {VTProUtils::LoopMode2String(2), "one-shot"},
        {VTProUtils::LoopMode2String(5), "5"},
        {VTProUtils::AutoPlay2String(true), "play"},
        {VTProUtils::AutoPlay2String(false), "mute"},
        {VTProUtils::Version2String(200, 0), "2.00"},
        {VTProUtils::Version2String(105, 3), "1.05b3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(VTProUtilsTest, TextsBackToValues)
{
    EXPECT_EQ(VTProUtils::String2LoopMode("cyclic"), 0u);
    EXPECT_EQ(VTProUtils::String2LoopMode("restart"), 1u);
    EXPECT_EQ(VTProUtils::String2LoopMode("one-shot"), 2u);
    // Matching is exact: a different case, an empty text or a trailing space is not recognised,
    // and an unknown loop mode reads as 0, cyclic.
    EXPECT_EQ(VTProUtils::String2LoopMode("One-shot"), 0u);
    EXPECT_EQ(VTProUtils::String2LoopMode(""), 0u);
    EXPECT_TRUE(VTProUtils::String2AutoPlay("play"));
    EXPECT_FALSE(VTProUtils::String2AutoPlay("mute"));
    EXPECT_FALSE(VTProUtils::String2AutoPlay("play "));
    EXPECT_EQ(VTProUtils::Volume2Long(15), 0);
    EXPECT_EQ(VTProUtils::Volume2Long(0), -15);
    EXPECT_EQ(VTProUtils::Long2Volume(6), 21);
    EXPECT_EQ(VTProUtils::Long2Sync(77), 77);
}

TEST(VTProUtilsTest, BitIndices)
{
    // Both conversions give the position of the highest set bit, with 0 mapped to 0: 3 gives 1 and
    // 63 gives 5.
    const struct {
        int value;
        int index;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {16, 4}, {63, 5}, {128, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(VTProUtils::BeatQuarters2Index(c.value), c.index) << c.value;
        EXPECT_EQ(VTProUtils::LoopMask2Loop(c.value), c.index) << c.value;
    }
    for (int index = 0; index < 8; ++index)
        EXPECT_EQ(VTProUtils::Index2BeatQuarters(index), 1 << index);
}

// Fills the 100-byte field with X, copies the bytes, and writes a NUL only when they are shorter,
// so a 100-byte name has no terminator and LoopName2String must stop at the field's end.
wxString FromField(const std::string& bytes)
{
    char field[100];
    std::memset(field, 'X', sizeof field);
    std::memcpy(field, bytes.data(), std::min(bytes.size(), sizeof field));
    if (bytes.size() < sizeof field)
        field[bytes.size()] = '\0';
    return VTProUtils::LoopName2String(field);
}

TEST(VTProUtilsTest, LoopNamesFromTheUnit)
{
    // Each byte that is not part of a valid UTF-8 sequence becomes one U+FFFD, so a broken
    // two-byte start before "(" gives one replacement and the three-byte surrogate gives three.
    const wxString R(wxUniChar(0xFFFD));
    const struct {
        std::string bytes;
        wxString text;
    } cases[] = {
        {"Kick", "Kick"},
        {"\xC3\xA9t\xC3\xA9", wxString::FromUTF8("\xC3\xA9t\xC3\xA9")},
        {"\xE2\x82\xAC 5", wxString(L"\u20AC 5")},
        {"\xF0\x9F\x8E\xB5", wxString::FromUTF8("\xF0\x9F\x8E\xB5")},
        {"a\xFF" "b", "a" + R + "b"},
        {"\xC3(", R + "("},
        {"\xC0\xAF", R + R},               // overlong "/"
        {"\xED\xA0\x80", R + R + R},       // a surrogate
        {"x\xE2\x82", "x" + R + R},        // cut short
        {std::string(100, 'a'), wxString('a', 100)},  // no terminator
    };
    for (const auto& c : cases)
        EXPECT_EQ(FromField(c.bytes), c.text) << c.bytes;
}

TEST(VTProUtilsTest, NamesIntoTheFieldFitOnACharacterBoundary)
{
    // The field must be NUL-padded through byte 99, and the name is cut before any character that
    // would not fit. Sixty two-byte characters need 120 bytes, so 49 of them, 98 bytes, are kept,
    // since a 50th would leave no room for the terminator.
    const struct {
        wxString text;
        size_t bytes;
    } cases[] = {
        {"Snare", 5},
        {wxString('n', 99), 99},
        {wxString('n', 150), 99},
        {wxString(wxUniChar(0xE9), 60), 98},       // two bytes each
        {wxString(wxUniChar(0x20AC), 40), 99},     // three bytes each
    };
    for (const auto& c : cases) {
        char field[100];
        std::memset(field, 'X', sizeof field);
        VTProUtils::String2LoopName(c.text, field);
        EXPECT_EQ(strnlen(field, sizeof field), c.bytes);
        for (size_t i = c.bytes; i < sizeof field; ++i)
            ASSERT_EQ(field[i], '\0') << "byte " << i;
        const wxString back = VTProUtils::LoopName2String(field);
        // The cut text reads back as a prefix of the input with no replacement character, so no
        // sequence was split.
        EXPECT_TRUE(c.text.StartsWith(back));
        EXPECT_EQ(back.Find(wxUniChar(0xFFFD)), wxNOT_FOUND);
    }
    // Four-byte characters: 24 of them fill 96 bytes, the 25th would not fit.
    wxString notes;
    for (int i = 0; i < 30; ++i)
        notes += wxString::FromUTF8("\xF0\x9F\x8E\xB5");
    char field[100];
    VTProUtils::String2LoopName(notes, field);
    EXPECT_EQ(std::strlen(field), 96u);
}

// WAV files made by sox in a folder of their own.
class WAVFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        dir = wxFileName::CreateTempFileName("vtpro-wav");
        wxRemoveFile(dir);
        ASSERT_TRUE(wxFileName::Mkdir(dir, 0700));
    }
    void TearDown() override { wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE); }

    wxString Sox(const wxString& name, const wxString& options, int seconds = 2)
    {
        const wxString path = dir + "/" + name;
        // -n gives sox no input file, so synth makes a 440 Hz sine at half volume for the given
        // seconds; -V1 limits sox's output to errors.
        const wxString command = wxString::Format("sox -V1 -n %s '%s' synth %d sine 440 vol 0.5",
                                                  options, path, seconds);
        EXPECT_EQ(std::system(command.utf8_str()), 0) << command;
        return path;
    }

    wxString dir;
};

TEST_F(WAVFilesTest, TempoTextAndMaskOfAFile)
{
    // Two seconds at 48 kHz: 60 BPM over 8 beat quarters, 120 over 16, 240
    // over 32; too long for 4 and less, too slow for 64 and more.
    const wxString wav = Sox("two.wav", "-r 48000 -c 2 -b 16");
    // Bit n of the mask is set when loop n's length fits. 0x23 marks loops 0, 1 and 5 (16, 16 and
    // 32 quarters), and the text names each tempo once even though two loops share 16.
    const struct {
        int quarters[6];
        int mask;
        wxString text;
    } cases[] = {
        {{16, 16, 4, 4, 4, 32}, 0x23, "BPM: 120.0(4 Beats) 240.0(8 Beats)"},
        {{4, 8, 16, 16, 32, 64}, 0x1E, "BPM: 60.0(2 Beats) 120.0(4 Beats) 240.0(8 Beats)"},
        {{1, 2, 4, 1, 2, 4}, 0, "WAV too long or BPM out of range"},
        {{128, 128, 128, 128, 128, 128}, 0, "WAV too long or BPM out of range"},
    };
    for (const auto& c : cases) {
        // Starting at -1 shows that GetWAVInfo writes the mask; the same call with a null mask
        // must give the same text.
        int mask = -1;
        EXPECT_EQ(VTProUtils::GetWAVInfo(wav, c.quarters, &mask), c.text);
        EXPECT_EQ(mask, c.mask);
        EXPECT_EQ(VTProUtils::GetWAVInfo(wav, c.quarters, nullptr), c.text);
    }
}

TEST_F(WAVFilesTest, TempoTextOfUnusableFiles)
{
    const int quarters[6] = {4, 8, 16, 16, 32, 64};
    int mask = -1;
    EXPECT_EQ(VTProUtils::GetWAVInfo(Sox("mono.wav", "-r 48000 -c 1 -b 16"), quarters, &mask),
              "Not 16 bit stereo WAV");
    EXPECT_EQ(mask, 0);
    EXPECT_EQ(VTProUtils::GetWAVInfo(Sox("deep.wav", "-r 48000 -c 2 -b 24"), quarters, &mask),
              "Not 16 bit stereo WAV");
    mask = -1;
    EXPECT_EQ(VTProUtils::GetWAVInfo(dir + "/missing.wav", quarters, &mask), "");
    EXPECT_EQ(mask, 0);
    EXPECT_EQ(VTProUtils::GetWAVInfo("", quarters, &mask), "");
}

TEST_F(WAVFilesTest, WhyNoLoopFits)
{
    // A tenth of a second fits every length; only 1 to 4 give a tempo in
    // range, and no loop has those lengths.
    const wxString path = dir + "/short.wav";
    ASSERT_EQ(std::system(("sox -V1 -n -r 48000 -c 2 -b 16 '" + path +
                           "' synth 0.1 sine 440 vol 0.5")
                              .utf8_str()),
              0);
    // When no length fits, the message says which check failed: the tempo here, the size for the
    // forty-second file.
    const int quarters[6] = {64, 64, 128, 128, 128, 128};
    EXPECT_EQ(VTProUtils::GetWAVInfo(path, quarters, nullptr), "BPM out of range");

    // Forty seconds are more than the buffer of the longest loop.
    const int all[6] = {1, 2, 4, 16, 32, 128};
    int mask = -1;
    EXPECT_EQ(VTProUtils::GetWAVInfo(Sox("long.wav", "-r 48000 -c 2 -b 16", 40), all, &mask),
              "WAV too long");
    EXPECT_EQ(mask, 0);
}

// A program of four beat-quarter loops with samples in loops A and C.
class ExportTest : public WAVFilesTest {
protected:
    void SetUp() override
    {
        // Program 4 with all six loops four beat quarters long; the allocator must succeed before
        // m_pSampleData is written below.
        WAVFilesTest::SetUp();
        program.SetProgramNumber(4);
        stCustomGroup custom = {{4, 4, 4, 4, 4, 4}};
        program.Init(0, custom);
        CSampleMemoryAllocator layout(program);
        ASSERT_TRUE(layout.Alloc(false, true));
        for (int n : {0, 2}) {
            CSampleFile& loop = program.GetSampleFile(n);
            // Loops 0 and 2 are marked filled both in their info and in the program's flags, with
            // 48000 as the length and 2 × 48000 values written, so only these two have anything to
            // export.
            loop.m_cInfo.m_ucEmpty = 0;
            loop.m_cInfo.m_dwSampleLength = 48000;
            program.m_bLoopEmpty[n] = false;
            for (uint32_t i = 0; i < 2 * 48000; ++i)
                loop.m_pSampleData[i] = static_cast<short>(i * 7);
        }
        program.m_bProgramEmpty = false;
    }
    void TearDown() override
    {
        CSampleMemoryAllocator::FreeSampleData(program);
        WAVFilesTest::TearDown();
    }

    wxArrayString Paths()
    {
        wxArrayString paths;
        for (int n = 0; n < 6; ++n)
            paths.push_back(wxString::Format("%s/loop%d.wav", dir, n));
        return paths;
    }

    CProgramFile program;
};

wxString Contents(const wxString& path)
{
    wxString text;
    wxFFile file(path, "rb");
    if (file.IsOpened())
        file.ReadAll(&text, wxConvISO8859_1);
    return text;
}

TEST_F(ExportTest, WritesTheWAVFilesOfTheFilledLoopsInTheMask)
{
    const wxArrayString paths = Paths();
    // Mask 63 selects all six loops, yet only the filled loops 0 and 2 produce files.
    EXPECT_TRUE(VTProUtils::ExportSampleWAVs(program, paths, 63, false));
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(wxFileExists(paths[n]), n == 0 || n == 2) << "loop " << n;
    EXPECT_TRUE(ZantWAVIsWAVFile(paths[0].fn_str()));

    wxRemoveFile(paths[0]);
    EXPECT_TRUE(VTProUtils::ExportSampleWAVs(program, paths, 1 << 2, true));
    EXPECT_FALSE(wxFileExists(paths[0]));
}

TEST_F(ExportTest, KeepsExistingFilesUnlessAskedToOverwrite)
{
    const wxArrayString paths = Paths();
    wxFFile(paths[0], "wb").Write(wxString("keep"));
    // Without overwrite, the existing loop 0 file keeps its four bytes and the call still
    // succeeds; loop 2, which had no file, is written.
    EXPECT_TRUE(VTProUtils::ExportSampleWAVs(program, paths, 63, false));
    EXPECT_EQ(Contents(paths[0]), "keep");
    EXPECT_TRUE(wxFileExists(paths[2]));

    EXPECT_TRUE(VTProUtils::ExportSampleWAVs(program, paths, 63, true));
    EXPECT_TRUE(ZantWAVIsWAVFile(paths[0].fn_str()));
}

TEST_F(ExportTest, AFailedLoopDoesNotStopTheOthers)
{
    wxArrayString paths = Paths();
    paths[0] = dir + "/no/such/folder/loop0.wav";
    EXPECT_FALSE(VTProUtils::ExportSampleWAVs(program, paths, 63, true));
    EXPECT_TRUE(wxFileExists(paths[2]));
}

TEST_F(ExportTest, ProgramFileReplacesTheOldOneOnlyWhenComplete)
{
    const wxString path = dir + "/P-05.vtp";
    ASSERT_TRUE(VTProUtils::ExportProgramXML(program, path));
    CProgramFile back;
    ASSERT_TRUE(ZantWAVLoadProgramXML(path.fn_str(), back));
    EXPECT_EQ(back.m_nProgramNumber, 4);
    CSampleMemoryAllocator::FreeSampleData(back);

    // Overwriting works, and nothing is left beside the file.
    program.SetProgramNumber(5);
    ASSERT_TRUE(VTProUtils::ExportProgramXML(program, path));
    wxArrayString left;
    wxDir::GetAllFiles(dir, &left, "*.part", wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_TRUE(left.empty());
    ASSERT_TRUE(ZantWAVLoadProgramXML(path.fn_str(), back));
    EXPECT_EQ(back.m_nProgramNumber, 5);
    CSampleMemoryAllocator::FreeSampleData(back);

    EXPECT_FALSE(VTProUtils::ExportProgramXML(program, dir + "/missing/P-05.vtp"));
    EXPECT_FALSE(wxDirExists(dir + "/missing"));
}

// Runs save with a file-size limit far below any export's size, so that
// every write fails, for any user, root included.
bool UnderTinyFileLimit(const std::function<bool()>& save)
{
    struct rlimit old;
    // If the limit cannot be read, save is not run and true is returned, which makes the callers'
    // EXPECT_FALSE fail instead of passing unchecked.
    if (getrlimit(RLIMIT_FSIZE, &old) != 0)
        return true;
    // Writing past the file-size limit raises SIGXFSZ, which by default ends the process; with the
    // signal ignored, the write fails with EFBIG instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = old;
    tiny.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &tiny);
    const bool saved = save();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    return saved;
}

TEST_F(ExportTest, AFailedSaveKeepsTheGoodFile)
{
    const wxString programPath = dir + "/P-05.vtp";
    wxArrayString wavPaths = Paths();
    struct Case {
        const char* what;
        wxString path;
        std::function<bool()> save;
    };
    const Case cases[] = {
        {"program file", programPath, [&] { return VTProUtils::ExportProgramXML(program, programPath); }},
        {"loop WAV file", wavPaths[0], [&] { return VTProUtils::ExportSampleWAVs(program, wavPaths, 1, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.save());
        const wxString good = Contents(c.path);
        // The good file must exceed 4096 bytes, so rewriting it under the limit has to fail.
        ASSERT_GT(good.size(), 4096u);

        EXPECT_FALSE(UnderTinyFileLimit(c.save));
        // The failed save leaves the earlier file unchanged, byte for byte, and leaves no *.part
        // file behind.
        EXPECT_EQ(Contents(c.path), good);
        wxArrayString left;
        wxDir::GetAllFiles(dir, &left, "*.part", wxDIR_FILES | wxDIR_HIDDEN);
        EXPECT_TRUE(left.empty());
    }
}

TEST_F(ExportTest, AnEmptyPathSkipsItsLoopAndAWrongCountWritesNothing)
{
    wxArrayString paths = Paths();
    // An empty path skips loop 0; the call still succeeds, and loop 2's file is the only one in
    // the folder.
    paths[0].clear();
    EXPECT_TRUE(VTProUtils::ExportSampleWAVs(program, paths, 63, true));
    wxArrayString written;
    wxDir::GetAllFiles(dir, &written, "", wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(written, wxArrayString(1, &paths[2]));
    wxRemoveFile(paths[2]);

    // Any count other than six, here 0, 5 and 7, is refused before any file is written; resize
    // pads the seven-entry list with extra.wav.
    for (size_t count : {0u, 5u, 7u}) {
        SCOPED_TRACE(count);
        wxArrayString wrong = Paths();
        wrong.resize(count, dir + "/extra.wav");
        EXPECT_FALSE(VTProUtils::ExportSampleWAVs(program, wrong, 63, true));
        written.clear();
        wxDir::GetAllFiles(dir, &written, "", wxDIR_FILES | wxDIR_HIDDEN);
        EXPECT_TRUE(written.empty());
    }
}

// The names of the entries made in the folder (created or moved in) while
// save runs.
std::vector<std::string> NamesMadeDuring(const wxString& folder, const std::function<bool()>& save)
{
    std::vector<std::string> names;
    // The watch is non-blocking, so the read loop below ends with an error once the queued events
    // are drained, instead of waiting.
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0 || inotify_add_watch(fd, folder.fn_str(), IN_CREATE | IN_MOVED_TO) < 0) {
        ADD_FAILURE() << "cannot watch " << folder.utf8_str();
        return names;
    }
    EXPECT_TRUE(save());
    alignas(inotify_event) char buffer[16 * 1024];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0)
                names.emplace_back(event->name);
            // Each record is a fixed inotify_event header followed by len bytes of NUL-padded
            // name; events without a name are skipped.
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(fd);
    return names;
}

TEST_F(ExportTest, FilesBeingWrittenHaveHiddenNames)
{
    // A crash during a save leaves the file being written behind; a hidden
    // name keeps the arranger and the file browser from taking it for a
    // program or a loop.
    const wxString programPath = dir + "/P-05.vtp";
    const wxArrayString wavPaths = Paths();
    const std::pair<wxString, std::function<bool()>> cases[] = {
        {programPath, [&] { return VTProUtils::ExportProgramXML(program, programPath); }},
        {wavPaths[0], [&] { return VTProUtils::ExportSampleWAVs(program, wavPaths, 1, true); }},
    };
    for (const auto& [path, save] : cases) {
        SCOPED_TRACE(path.utf8_str());
        const std::string final = std::string(wxFileName(path).GetFullName().utf8_str());
        const std::vector<std::string> names = NamesMadeDuring(dir, save);
        EXPECT_NE(std::find(names.begin(), names.end(), final), names.end());
        size_t temporaries = 0;
        for (const std::string& name : names) {
            if (name == final)
                continue;
            ++temporaries;
            // Every other name made during the save must start with a dot, and at least one such
            // temporary name must exist.
            EXPECT_EQ(name[0], '.') << name;
        }
        EXPECT_GT(temporaries, 0u);
    }
}

// A message catalogue in the .mo format, made in memory, active while the
// object lives: texts looked up from now on are translated, those looked
// up at start-up (the composer's tables) are not.
class ScopedTranslation {
public:
    explicit ScopedTranslation(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        // wxTranslations::Set makes the new object the global translations; the destructor's
        // Set(nullptr) removes it again.
        auto* translations = new wxTranslations;
        wxTranslations::Set(translations);
        translations->SetLoader(new Loader(Catalogue(entries)));
        translations->SetLanguage("de");
        EXPECT_TRUE(translations->AddCatalog("vtpro-test"));
    }
    ~ScopedTranslation() { wxTranslations::Set(nullptr); }
    ScopedTranslation(const ScopedTranslation&) = delete;
    ScopedTranslation& operator=(const ScopedTranslation&) = delete;

private:
    class Loader : public wxTranslationsLoader {
    public:
        explicit Loader(std::string data) : m_data(std::move(data)) {}
        wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString&) override
        {
            // CreateNonOwned wraps m_data without taking ownership, so the catalogue bytes must
            // stay in m_data while they are in use.
            return wxMsgCatalog::CreateFromData(wxScopedCharBuffer::CreateNonOwned(m_data.data(), m_data.size()),
                                                domain);
        }
        wxArrayString GetAvailableTranslations(const wxString&) const override { return wxArrayString(1, "de"); }

    private:
        std::string m_data;
    };

    static void Put32(std::string& out, size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            out[at + size_t(i)] = char((value >> (8 * i)) & 0xFF);
    }

    static std::string Catalogue(std::vector<std::pair<std::string, std::string>> entries)
    {
        // Adds the header entry, an empty original whose translation declares UTF-8, ahead of the
        // caller's entries.
        entries.insert(entries.begin(), {"", "Content-Type: text/plain; charset=UTF-8\n"});
        const size_t n = entries.size();
        const size_t originals = 28;
        // Layout: a 28-byte header, the table of originals at 28, and the table of translations 8
        // × n bytes later, each entry holding a length and then an offset; the texts follow both
        // tables. With n = 6 the tables start at 28 and 76 and the texts at 124.
        const size_t translations = originals + 8 * n;
        std::string out(translations + 8 * n, '\0');
        // The .mo magic number in little-endian order; the revision at 4 and the hash-table fields
        // at 20 and 24 stay 0, which means no hash table.
        Put32(out, 0, 0x950412de);
        Put32(out, 8, uint32_t(n));
        Put32(out, 12, uint32_t(originals));
        Put32(out, 16, uint32_t(translations));
        for (size_t i = 0; i < n; ++i) {
            const std::string* texts[2] = {&entries[i].first, &entries[i].second};
            const size_t tables[2] = {originals, translations};
            for (int k = 0; k < 2; ++k) {
                Put32(out, tables[k] + 8 * i, uint32_t(texts[k]->size()));
                // The text's offset is the string's current end, taken before the text and its NUL
                // are appended.
                Put32(out, tables[k] + 8 * i + 4, uint32_t(out.size()));
                out += *texts[k];
                out += '\0';
            }
        }
        return out;
    }
};

TEST(VTProUtilsTest, ChoiceTextsReadBackThroughTheirTablesUnderATranslation)
{
    ScopedTranslation german({{"play", "abspielen"},
                              {"mute", "stumm"},
                              {"cyclic", "zyklisch"},
                              {"restart", "neu"},
                              {"one-shot", "einmal"}});
    ASSERT_EQ(wxGetTranslation("play"), "abspielen");
    // The grid's choice editors offer the tables' texts; what they hand
    // back must read as the value it stands for, and the value's text must
    // be one the editor offers.
    EXPECT_TRUE(VTProUtils::String2AutoPlay(PLAY_MODES[0]));
    EXPECT_FALSE(VTProUtils::String2AutoPlay(PLAY_MODES[1]));
    EXPECT_EQ(VTProUtils::AutoPlay2String(true), PLAY_MODES[0]);
    EXPECT_EQ(VTProUtils::AutoPlay2String(false), PLAY_MODES[1]);
    for (unsigned mode = 0; mode < 3; ++mode) {
        EXPECT_EQ(VTProUtils::String2LoopMode(LOOP_MODES[mode]), mode);
        EXPECT_EQ(VTProUtils::LoopMode2String(mode), LOOP_MODES[mode]);
    }
}

}  // namespace
