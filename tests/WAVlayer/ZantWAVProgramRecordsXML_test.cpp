/*
 * Checks that ZantWAVLoadProgramRecordsXML, which reads a saved program document's records but no
 * sample memory, agrees with a full ZantWAVLoadProgramXML. On valid documents both loads must give
 * the same records, and each loop's sample pointer from the records load must be null. On
 * documents whose sample data the full load refuses, both loads fail with the same message and
 * leave the caller's program untouched.
 */
#include "ProgramFileFixture.h"
#include "ZantWAV.h"

namespace {

class ProgramRecordsXML : public ProgramFileTest {
protected:
    // Saves the program under the test folder. A failed save is reported with the error text but
    // still returns the path.
    std::string Save(const CProgramFile& program, const std::string& name)
    {
        const std::string path = Path(name);
        EXPECT_TRUE(ZantWAVSaveProgramXML(program, path.c_str())) << ZantWAVGetLastError();
        return path;
    }
};

TEST_F(ProgramRecordsXML, RecordsAreThoseOfAFullLoadWithoutSamples)
{
    // Stored loop records that the layout step corrects on a full load
    // (a buffer length, an index and a program that disagree with the
    // program) must come out corrected here too.
    const stCustomGroup full = {{2, 4, 33, 56, 128, 128}};
    std::vector<LoopPlan> fullLoops;
    for (int n = 0; n < 6; ++n) {
        // Each loop is sized to fill its own slice, so together the six loops take the whole
        // sample block.
        fullLoops.push_back({n, static_cast<uint32_t>(CSampleMemoryAllocator::SliceFrames(full.lengths[n])),
                             "Loop " + std::string(1, char('A' + n)), 0x80});
    }
    CProgramFile& skewed = Build(12, 2, kDefaultCustom, {{3, 500, "Skewed", 0x83}});
    // Both fields disagree with the loop's place in the program, so a full load's layout step
    // rewrites them, and the records load must rewrite them the same way.
    skewed.m_cSampleFiles[3].m_cInfo.m_dwBufferLength = 17;
    skewed.m_cSampleFiles[3].m_cInfo.m_wProgram = 40;
    struct Case {
        const char* what;
        const CProgramFile& program;
    } cases[] = {
        {"two loops", Build(7, 1, kDefaultCustom, {{1, 1000, "Bass", 0x83}, {4, 35, "Pad", 0x84}})},
        {"six loops filling the block", Build(41, 0, full, fullLoops)},
        {"an empty program", Build(98, 2, kDefaultCustom, {})},
        {"records the layout corrects", skewed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Save(c.program, "P.vtp");
        CProgramFile& whole = Hold();
        ASSERT_TRUE(ZantWAVLoadProgramXML(path.c_str(), whole)) << ZantWAVGetLastError();
        CProgramFile& records = Hold();
        ASSERT_TRUE(ZantWAVLoadProgramRecordsXML(path.c_str(), records)) << ZantWAVGetLastError();
        EXPECT_STREQ(ZantWAVGetLastError(), "");
        // The records load must apply the same layout corrections as the full load, so the two
        // dumps match.
        EXPECT_EQ(Dump(records), Dump(whole));
        for (const CSampleFile& loop : records.m_cSampleFiles) {
            EXPECT_EQ(loop.m_pSampleData, nullptr);
        }
    }
}

TEST_F(ProgramRecordsXML, RefusesTheSampleDataAFullLoadRefuses)
{
    const std::string good = Save(Build(7, 1, kDefaultCustom, {{1, 1000, "Bass", 0x83}}), "good.vtp");
    const std::string xml = ReadText(good);
    const Span data = FindPair(xml, "SampleData", 1);
    // Takes the 40 characters just after "<data>" of loop B. The case below replaces the last of
    // them with '*'.
    const std::string b64 = xml.substr(data.value + 6, 40);
    struct Case {
        const char* what;
        std::string xml;
        const char* message;
    } cases[] = {
        {"data shorter than the frames", SetValue(xml, "SampleLength", 1, "<integer>1001</integer>"), "needs 4004"},
        {"data longer than the frames", SetValue(xml, "SampleLength", 1, "<integer>999</integer>"), "needs 3996"},
        {"no data for a loop with samples", SetValue(xml, "SampleData", 1, "<data/>"), "loop B claims 1000 frames but holds no sample data"},
        {"a character outside base64", ReplaceFirst(xml, b64, b64.substr(0, 39) + "*"), "not base64"},
        {"more frames than the loop's memory", SetValue(xml, "SampleLength", 1, "<integer>40801</integer>"),
         "holds 40801 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.xml, xml);
        const std::string bad = Path("bad.vtp");
        WriteText(bad, c.xml);
        CProgramFile whole;
        EXPECT_FALSE(ZantWAVLoadProgramXML(bad.c_str(), whole));
        const std::string fullMessage = ZantWAVGetLastError();
        CProgramFile records;
        // A number the document does not hold shows whether the failed load touched the caller's
        // program.
        records.SetProgramNumber(55);
        EXPECT_FALSE(ZantWAVLoadProgramRecordsXML(bad.c_str(), records));
        // Both loads must fail with the identical message, not merely a similar one.
        EXPECT_EQ(std::string(ZantWAVGetLastError()), fullMessage);
        EXPECT_NE(fullMessage.find(c.message), std::string::npos) << fullMessage;
        EXPECT_EQ(records.m_nProgramNumber, 55);
    }
}

}  // namespace
