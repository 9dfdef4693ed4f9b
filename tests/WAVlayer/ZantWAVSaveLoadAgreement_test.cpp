// Writers and readers of the file library agree: what a save writes loads
// again, what a load refuses no save writes (with the same message), and a
// crafted file cannot make later imports or exports reach past a buffer.

#include <unistd.h>

#include <filesystem>
#include <functional>

#include "ProgramFileFixture.h"
#include "SoxTool.h"
#include "ZantWAV.h"

namespace {

// Checks that save and load accept and refuse the same inputs, using program 7 with samples in
// loops 1 and 5 by default.
class SaveLoadAgreement : public ProgramFileTest {
protected:
    CProgramFile& Program(int number = 7)
    {
        return Build(number, 0, kDefaultCustom, {{1, 1000, "Bass", 0x80}, {5, 300, "Lead", 0x80}});
    }

    // Saves under the given name and turns a failed save into a test failure that shows the
    // library's last error.
    std::string Saved(const CProgramFile& program, const std::string& name = "P-08.vtp")
    {
        const std::string path = Path(name);
        EXPECT_TRUE(ZantWAVSaveProgramXML(program, path.c_str())) << ZantWAVGetLastError();
        return path;
    }

    // One second of 48 kHz 16-bit stereo noise made by sox.
    std::string OneSecond()
    {
        const std::string path = Path("second.wav");
        // An exit status of 0 from sox means the WAV was written and can be imported.
        EXPECT_EQ(soxtool::Run({"sox", "-r", "48000", "-n", "-b", "16", "-c", "2", "-e", "signed-integer", path,
                                "synth", "1", "whitenoise", "gain", "-6"}),
                  0);
        return path;
    }
};

TEST_F(SaveLoadAgreement, ALoopFileNeverClaimsMoreBufferThanItGets)
{
    // Ten frames of samples in a loop that claims the buffer of 16 beat
    // quarters: a 1 s import used to write 48,000 frames into ten.
    CProgramFile& program = Build(1, 0, {{16, 8, 16, 16, 32, 64}}, {{0, 10, "Short", 0x80}});
    // The loop is copied so the save and the later comparison use the record as built; its buffer
    // length of 204000 is checked before anything depends on it.
    CSampleFile loop = program.m_cSampleFiles[0];
    ASSERT_EQ(loop.m_cInfo.m_dwBufferLength, 204000u);
    const std::string path = Path("loop.xml");
    ASSERT_TRUE(ZantWAVSaveSampleXML(loop, path.c_str())) << ZantWAVGetLastError();

    CSampleFile read;
    ASSERT_TRUE(ZantWAVLoadSampleXML(path.c_str(), read)) << ZantWAVGetLastError();
    // The load hands the sample buffer to the caller, and the unique_ptr frees it with delete[]
    // when the test ends.
    std::unique_ptr<short[]> owned(read.m_pSampleData);
    // The claimed buffer length survives the XML round trip, so the WAV import below starts from a
    // record that claims far more room than its ten frames.
    EXPECT_EQ(read.m_cInfo.m_dwBufferLength, 204000u);
    EXPECT_TRUE(SameSamples(read, loop));
    ASSERT_TRUE(ZantWAVLoadSampleWAV(OneSecond().c_str(), read)) << ZantWAVGetLastError();
    // One second at 48 kHz is 48,000 frames, and the import must report all of them as the new
    // sample length.
    EXPECT_EQ(read.m_cInfo.m_dwSampleLength, 48000u);
}

TEST_F(SaveLoadAgreement, SampleLengthIsBoundedWhateverEmptySays)
{
    const std::string xml = ReadText(Saved(Program()));
    // An Empty value of 1 and one of 2 both mark loop A empty, and the load must refuse the
    // oversized length in either case with the same message.
    for (const char* empty : {"1", "2"}) {
        SCOPED_TRACE(empty);
        // Loop A is empty; its 4,000,000 frames were read by a later export.
        std::string crafted = SetValue(xml, "Empty", 0, std::string("<integer>") + empty + "</integer>");
        crafted = SetValue(crafted, "SampleLength", 0, "<integer>4000000</integer>");
        const std::string path = Path("crafted.vtp");
        WriteText(path, crafted);
        CProgramFile& loaded = Hold();
        EXPECT_FALSE(ZantWAVLoadProgramXML(path.c_str(), loaded));
        EXPECT_STREQ(ZantWAVGetLastError(), "Error: loop A holds 4000000 frames; its memory takes 64800");
    }
}

TEST_F(SaveLoadAgreement, ASaveRefusesWhatTheReaderRefusesWithItsMessage)
{
    // Each case pairs one change to a program with the same change written into the saved text by
    // hand, so the writer and the reader can be compared.
    const std::string good = ReadText(Saved(Program()));
    struct Case {
        const char* what;
        std::function<void(CProgramFile&)> change;
        std::string crafted;
    } cases[] = {
        {"custom lengths beyond the sample memory",
         [](CProgramFile& p) { p.m_stCustomGroup.lengths[5] = 300; },
         SetValue(good, "CustomGroup", 0,
                  "<array><integer>4</integer><integer>8</integer><integer>16</integer><integer>16</integer>"
                  "<integer>32</integer><integer>300</integer></array>")},
        {"a custom group longer than loop F's slice",
         [](CProgramFile& p) { p.m_stCustomGroup.lengths[5] = 128; },
         SetValue(good, "CustomGroup", 0,
                  "<array><integer>4</integer><integer>8</integer><integer>16</integer><integer>16</integer>"
                  "<integer>32</integer><integer>128</integer></array>")},
        {"program number -1", [](CProgramFile& p) { p.m_nProgramNumber = -1; },
         SetValue(good, "ProgramNumber", 0, "<integer>-1</integer>")},
        {"program number 99", [](CProgramFile& p) { p.m_nProgramNumber = 99; },
         SetValue(good, "ProgramNumber", 0, "<integer>99</integer>")},
        {"loop index 6 in a record", [](CProgramFile& p) { p.m_cSampleFiles[2].m_cInfo.m_wID = 6; },
         SetValue(good, "ID", 2, "<integer>6</integer>")},
    };
    // For each case the reader's message on the crafted file is kept; the save of the changed
    // program must then fail with exactly that message and leave no file at the path.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string crafted = Path("crafted.vtp");
        WriteText(crafted, c.crafted);
        CProgramFile& loaded = Hold();
        ASSERT_FALSE(ZantWAVLoadProgramXML(crafted.c_str(), loaded));
        const std::string readerMessage = ZantWAVGetLastError();

        // A fresh copy is taken per case, so one case's change does not carry into the next.
        CProgramFile program = Program();
        c.change(program);
        const std::string path = Path("refused.vtp");
        EXPECT_FALSE(ZantWAVSaveProgramXML(program, path.c_str()));
        EXPECT_EQ(ZantWAVGetLastError(), readerMessage);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST_F(SaveLoadAgreement, RenumberingChecksTheNumber)
{
    const std::string path = Saved(Program());
    const std::string before = ReadText(path);
    // The numbers -1 and 99 lie just outside 0 to 98, and each refusal must leave the saved file
    // unchanged; 98 itself is then accepted as the top of the range.
    for (int number : {-1, 99}) {
        EXPECT_FALSE(ZantWAVSetProgramNumberXML(path.c_str(), number));
        EXPECT_EQ(ZantWAVGetLastError(), "Error: program number " + std::to_string(number) + " is not 0 to 98");
        EXPECT_EQ(ReadText(path), before);
    }
    ASSERT_TRUE(ZantWAVSetProgramNumberXML(path.c_str(), 98)) << ZantWAVGetLastError();
    CProgramFile& loaded = Hold();
    ASSERT_TRUE(ZantWAVLoadProgramXML(path.c_str(), loaded)) << ZantWAVGetLastError();
    EXPECT_EQ(loaded.m_nProgramNumber, 98);
}

TEST_F(SaveLoadAgreement, EmptyFlagsFollowTheLoopsOnLoad)
{
    // Loops B and F hold samples; the flags claim the opposite of every loop.
    const std::string xml = ReadText(Saved(Program()));
    std::string crafted = SetValue(xml, "LoopEmpty", 0,
                                   "<array><false/><true/><false/><false/><false/><true/></array>");
    const std::string path = Path("flags.vtp");
    WriteText(path, SetValue(crafted, "ProgramEmpty", 0, "<true/>"));
    CProgramFile& loaded = Hold();
    ASSERT_TRUE(ZantWAVLoadProgramXML(path.c_str(), loaded)) << ZantWAVGetLastError();
    // The expected flags follow the samples, not the file: only loops 1 and 5 hold data, so only
    // those two are not empty, and a program with data is not empty.
    const bool expected[6] = {true, false, true, true, true, false};
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(loaded.m_bLoopEmpty[n], expected[n]) << n;
    }
    EXPECT_FALSE(loaded.m_bProgramEmpty);

    // Every loop empty: so is the program, whatever its flag says.
    CProgramFile& empty = Build(3, 1, kDefaultCustom, {});
    // Clearing the flag before saving shows that the load derives the program flag from its loops
    // rather than keeping the stored value.
    empty.m_bProgramEmpty = false;
    CProgramFile& reread = Hold();
    ASSERT_TRUE(ZantWAVLoadProgramXML(Saved(empty, "empty.vtp").c_str(), reread)) << ZantWAVGetLastError();
    EXPECT_TRUE(reread.m_bProgramEmpty);
}

TEST_F(SaveLoadAgreement, AWAVExportReplacesTheFileAsAWhole)
{
    CProgramFile& program = Program();
    const CSampleFile& loop = program.m_cSampleFiles[1];
    // A link at the path is replaced; the file it points to is not written.
    const std::string target = Path("elsewhere.wav");
    WriteText(target, "keep me");
    const std::string link = Path("linked.wav");
    // The export path is a symbolic link to a file whose contents must survive the export.
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    ASSERT_TRUE(ZantWAVSaveSampleWAV(loop, link.c_str())) << ZantWAVGetLastError();
    EXPECT_EQ(ReadText(target), "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    // The link has been replaced by a regular WAV file at 44100 Hz.
    EXPECT_EQ(soxtool::Soxi("-r", link), "44100");

    // A failed export leaves the old file and no temporary file behind.
    CSampleFile noData = loop;
    // Without sample data the export must fail, and the file at the path is still the 44100 Hz WAV
    // from before.
    noData.m_pSampleData = nullptr;
    EXPECT_FALSE(ZantWAVSaveSampleWAV(noData, link.c_str()));
    EXPECT_EQ(soxtool::Soxi("-r", link), "44100");
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
        // A name beginning with '.' counts 100, so any hidden temporary file left behind pushes
        // the total far from 2; the two expected entries are elsewhere.wav and linked.wav.
        entries += entry.path().filename().string()[0] == '.' ? 100 : 1;
    }
    EXPECT_EQ(entries, 2u);
}

}  // namespace
