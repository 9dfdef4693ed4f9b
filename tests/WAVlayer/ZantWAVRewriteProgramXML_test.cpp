/*
 * Tests that three XML rewrite calls change only what they name: updating one loop's settings,
 * erasing a loop and renumbering a program. They also check that a failed rewrite or save leaves
 * the file on disk unchanged. Each test builds a program through the shared fixture and saves it
 * with ZantWAVSaveProgramXML. It then applies one rewrite to the saved path and loads the result
 * back to compare dumps or sample data. FileSizeLimit lowers the process's file size limit for one
 * scope, so writes fail as they would on a full disk.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "ProgramFileFixture.h"
#include "ZantWAV.h"

namespace {

// Saved and Load turn a failed library call into a test failure that shows the library's last
// error, and they still return a path or program to the caller.
class RewriteXML : public ProgramFileTest {
protected:
    CProgramFile& Program()
    {
        // Program 20 holds samples in loops 1 and 5, and the rewrite tests compare those two loops
        // afterwards.
        return Build(20, 2, kDefaultCustom, {{1, 3000, "Bass", 0x80}, {5, 777, "Lead", 0x83}});
    }

    std::string Saved(const CProgramFile& program)
    {
        const std::string path = Path("P-21.vtp");
        EXPECT_TRUE(ZantWAVSaveProgramXML(program, path.c_str())) << ZantWAVGetLastError();
        return path;
    }

    CProgramFile& Load(const std::string& path)
    {
        CProgramFile& loaded = Hold();
        EXPECT_TRUE(ZantWAVLoadProgramXML(path.c_str(), loaded)) << ZantWAVGetLastError();
        return loaded;
    }

    // The names are sorted so that two listings of the same folder compare equal; this is used to
    // show that no temporary file is left next to the saved one.
    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Caps the size of files this process may write, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
        // test process.
        m_oldHandler = signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered and the hard limit is kept, so the destructor can raise
        // the soft limit again.
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The old limit and the old handler are both restored when the scope ends, so later tests
        // write normally.
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    sighandler_t m_oldHandler;
};

TEST_F(RewriteXML, UpdateChangesOnlyTheNamedSettingsOfOneLoop)
{
    CProgramFile& program = Program();
    const std::string path = Saved(program);

    CSampleInfo info = program.m_cSampleFiles[5].m_cInfo;
    const std::string name99 = std::string(97, 'n') + "é";  // 99 bytes
    // Filling the field with 'z' first leaves non-zero bytes after the terminator, while the
    // expected record below has zeros there, so the name must be carried only up to its
    // terminator.
    std::memset(info.m_szLoopName, 'z', sizeof info.m_szLoopName);
    std::memcpy(info.m_szLoopName, name99.c_str(), name99.size() + 1);
    info.m_wSync = 7;
    info.m_wVolume = 3;
    info.m_ucConfig = 0x3C;            // AutoPlay off, mode 2, other bits that must not travel
    info.m_dwSampleLength = 10;        // none of these may change in the file
    info.m_wRecTempo = 1500;
    info.m_dwBeatClock = 99;
    ASSERT_TRUE(ZantWAVUpdateProgramXML(path.c_str(), info)) << ZantWAVGetLastError();
    EXPECT_STREQ(ZantWAVGetLastError(), "");

    // The expected program is the saved one with only the loop name, sync, volume and config
    // changed; sample length, recorded tempo and beat clock keep their saved values.
    CSampleInfo& expected = program.m_cSampleFiles[5].m_cInfo;
    std::memset(expected.m_szLoopName, 0, sizeof expected.m_szLoopName);
    std::memcpy(expected.m_szLoopName, name99.data(), name99.size());
    expected.m_wSync = 7;
    expected.m_wVolume = 3;
    expected.m_ucConfig = 0x84;
    const CProgramFile& loaded = Load(path);
    EXPECT_EQ(Dump(loaded), Dump(program));
    // A length of 99 shows that the whole name, including both bytes of its last character,
    // survived the round trip.
    EXPECT_EQ(std::strlen(loaded.m_cSampleFiles[5].m_cInfo.m_szLoopName), 99u);
    for (int n : {1, 5}) {
        EXPECT_TRUE(SameSamples(loaded.m_cSampleFiles[n], program.m_cSampleFiles[n])) << n;
    }
}

TEST_F(RewriteXML, EraseOfTheLastLoopEmptiesTheProgram)
{
    CProgramFile& program = Build(4, 1, kDefaultCustom, {{2, 500, "Only", 0x80}});
    const std::string path = Saved(program);
    ASSERT_TRUE(ZantWAVEraseSampleXML(path.c_str(), 2)) << ZantWAVGetLastError();
    const std::string script = R"(
import plistlib, sys
p = plistlib.load(open(sys.argv[1], 'rb'))['ProgramFile']
loop = p['SampleFiles'][2]
print(p['ProgramEmpty'], p['LoopEmpty'], loop['Info']['Empty'], loop['Info']['LoopName'], len(loop['SampleData']))
)";
    // Python's plistlib reads the rewritten file apart from the library: the program flag and all
    // six loop flags are true, and loop 2 is left with Empty 1, the name "Empty" and no sample
    // data.
    EXPECT_EQ(Python(script, path), "True [True, True, True, True, True, True] 1 Empty 0\n");
}

TEST_F(RewriteXML, RenumberChangesTheProgramAndEveryLoop)
{
    CProgramFile& program = Program();
    const std::string path = Saved(program);
    // Renumbering must reach the program number and the program field of each loop, while loop 1's
    // samples stay as saved.
    ASSERT_TRUE(ZantWAVSetProgramNumberXML(path.c_str(), 12)) << ZantWAVGetLastError();
    const CProgramFile& loaded = Load(path);
    EXPECT_EQ(loaded.m_nProgramNumber, 12);
    for (const CSampleFile& loop : loaded.m_cSampleFiles) {
        EXPECT_EQ(loop.m_cInfo.m_wProgram, 12);
    }
    EXPECT_TRUE(SameSamples(loaded.m_cSampleFiles[1], program.m_cSampleFiles[1]));
}

TEST_F(RewriteXML, AFailedRewriteLeavesTheFileAsItWas)
{
    CProgramFile& program = Program();
    const std::string path = Saved(program);
    const std::string corrupt = Path("corrupt.vtp");
    const std::string text = ReadText(path);
    // Half of the saved text does not parse, so every rewrite of that file must fail while
    // parsing.
    WriteText(corrupt, text.substr(0, text.size() / 2));
    CSampleInfo badId = program.m_cSampleFiles[1].m_cInfo;
    badId.m_wID = 7;
    struct Case {
        const char* what;
        std::string file;
        std::function<bool(const char*)> call;
        const char* message;
    } cases[] = {
        {"update of a file that does not parse", corrupt,
         [&](const char* p) { return ZantWAVUpdateProgramXML(p, program.m_cSampleFiles[1].m_cInfo); },
         "unable to parse"},
        {"erase in a file that does not parse", corrupt, [](const char* p) { return ZantWAVEraseSampleXML(p, 1); },
         "unable to parse"},
        {"renumber a file that does not parse", corrupt,
         [](const char* p) { return ZantWAVSetProgramNumberXML(p, 3); }, "unable to parse"},
        {"update of loop 7", path, [&](const char* p) { return ZantWAVUpdateProgramXML(p, badId); },
         "loop 7 is not 0 to 5"},
        {"erase of loop 6", path, [](const char* p) { return ZantWAVEraseSampleXML(p, 6); },
         "loop 6 is not 0 to 5"},
        {"erase of loop -1", path, [](const char* p) { return ZantWAVEraseSampleXML(p, -1); },
         "loop -1 is not 0 to 5"},
    };
    // Each case reads the file first, then checks that the call fails, that its message contains
    // the expected text and that the bytes on disk are identical.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = ReadText(c.file);
        EXPECT_FALSE(c.call(c.file.c_str()));
        EXPECT_NE(std::string(ZantWAVGetLastError()).find(c.message), std::string::npos) << ZantWAVGetLastError();
        EXPECT_EQ(ReadText(c.file), before);
    }
    // Erasing in a file that does not exist fails without creating it.
    EXPECT_FALSE(ZantWAVEraseSampleXML(Path("missing.vtp").c_str(), 1));
    EXPECT_FALSE(std::filesystem::exists(Path("missing.vtp")));
}

TEST_F(RewriteXML, AFailedWriteKeepsTheOldFileWhole)
{
    CProgramFile& program = Program();
    const std::string path = Saved(program);
    // A non-default mode lets the test check below whether a replacing save keeps the file's
    // permissions.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const std::string before = ReadText(path);
    const std::vector<std::string> entries = FolderEntries();
    CProgramFile& bigger = Build(20, 2, kDefaultCustom, {{1, 3000, "Bass", 0x80}, {5, 9000, "Lead", 0x83}});
    CSampleInfo renamed = program.m_cSampleFiles[5].m_cInfo;
    std::strcpy(renamed.m_szLoopName, "A longer name than the loop had before");
    {
        // Room for the old file, not for the new one.
        FileSizeLimit limit(before.size() + 8);
        // The bigger program and the longer name both need more than the eight spare bytes the
        // limit allows, so both writes must fail.
        EXPECT_FALSE(ZantWAVSaveProgramXML(bigger, path.c_str()));
        EXPECT_STREQ(ZantWAVGetLastError(), "");
        EXPECT_FALSE(ZantWAVUpdateProgramXML(path.c_str(), renamed));
    }
    // After both failures the old file is byte for byte as before and the folder holds the same
    // entries, so no partial or temporary file remains.
    EXPECT_EQ(ReadText(path), before);
    EXPECT_EQ(FolderEntries(), entries);

    // A save that succeeds replaces the file and keeps its permissions.
    ASSERT_TRUE(ZantWAVSaveProgramXML(bigger, path.c_str()));
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // Only the permission bits are compared.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(FolderEntries(), entries);
    EXPECT_EQ(Dump(Load(path)), Dump(bigger));
}

}  // namespace
