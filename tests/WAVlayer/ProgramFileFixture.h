/*
 * Shared fixture for the program file tests. SetUp makes a scratch folder under /tmp. TearDown
 * frees the sample block of every program handed out by Hold or Build, then removes the folder.
 * Build lays out one allocated block per program and fills the planned loops with records derived
 * from the loop index and seeded random samples, so two builds of the same plan match. Dump turns
 * programs, loops and records into text for comparison. FindPair, SetValue and RemovePair edit a
 * written XML document by key to make altered input. Python runs a script kept in the scratch
 * folder.
 */
#pragma once

// Shared set-up of the program file tests: a scratch folder, programs with
// real sample blocks, and the text of files on disk.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "CProgramFile.h"
#include "CSampleMemoryAllocator.h"
#include "LoopHelpers.h"
#include "stCustomGroup.h"

// One planned loop: n is its index, frames its sample length, plus a name and a config byte.
struct LoopPlan {
    int n;
    uint32_t frames;
    std::string name;
    uint8_t config;
};

class ProgramFileTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Path(const std::string& name) const { return m_dir + "/" + name; }

    // A program laid out in one block, with the given loops holding
    // pseudo-random samples; freed when the test ends.
    CProgramFile& Build(int number, int group, stCustomGroup custom, const std::vector<LoopPlan>& loops);
    // A program to load into; its block, if any, is freed when the test ends.
    CProgramFile& Hold();

    // ReadText gives the file byte for byte, or an empty string if the file can't be opened;
    // WriteText replaces the file's whole contents.
    static std::string ReadText(const std::string& path);
    static void WriteText(const std::string& path, const std::string& text);
    // Runs a python3 script with arguments; returns its standard output.
    std::string Python(const std::string& script, const std::string& args);

    // Every field of a program but the data pointers, one line each.
    static std::string Dump(const CProgramFile& program);
    static std::string Dump(const CSampleFile& loop);
    static std::string Dump(const CSampleInfo& info);
    static bool SameSamples(const CSampleFile& a, const CSampleFile& b);

    // The byte range of the value element after the occurrence-th key of
    // that name in a document this library wrote.
    struct Span {
        // key is where "<key>" starts, value is where the value element starts, and end is one
        // past the element's close.
        size_t key;
        size_t value;
        size_t end;
    };
    static Span FindPair(const std::string& xml, const std::string& key, int occurrence = 0);
    static std::string SetValue(std::string xml, const std::string& key, int occurrence, const std::string& value);
    static std::string RemovePair(std::string xml, const std::string& key, int occurrence);
    static std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to);

    std::string m_dir;

private:
    // Owns every program handed out. Each sits behind a unique_ptr, so references returned earlier
    // stay valid as the vector grows.
    std::vector<std::unique_ptr<CProgramFile>> m_programs;
};

inline void ProgramFileTest::SetUp()
{
    char pattern[] = "/tmp/vtpro_xml_XXXXXX";
    // mkdtemp fills in the XXXXXX of pattern in place, and m_dir takes the resulting name.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
}

inline void ProgramFileTest::TearDown()
{
    for (auto& program : m_programs) {
        // Each program from Hold or Build is freed here, whether or not it was ever given a block.
        CSampleMemoryAllocator::FreeSampleData(*program);
    }
    std::filesystem::remove_all(m_dir);
}

inline CProgramFile& ProgramFileTest::Hold()
{
    m_programs.push_back(std::make_unique<CProgramFile>());
    return *m_programs.back();
}

inline CProgramFile& ProgramFileTest::Build(int number, int group, stCustomGroup custom, const std::vector<LoopPlan>& loops)
{
    CProgramFile& program = Hold();
    program.SetProgramNumber(number);
    program.Init(group, custom);
    // Init sets the program's group, while SetLoopGroup sets the copy held in each loop.
    program.SetLoopGroup(group, custom);  // the loops' own copy of the custom lengths
    CSampleMemoryAllocator allocator(program);
    // A failed allocation is recorded but does not stop the build.
    EXPECT_TRUE(allocator.Alloc(false, true));
    for (const LoopPlan& plan : loops) {
        CSampleFile& loop = program.GetSampleFile(plan.n);
        CSampleInfo& info = loop.m_cInfo;
        info.m_ucEmpty = 0;
        info.m_ucMute = 0;
        info.m_dwSampleLength = plan.frames;
        // Each field is derived from n so the loops' records differ; loop 2 gets tempo 902, volume
        // 12, sync 6, clock 10 and fract 42.
        info.m_wRecTempo = static_cast<uint16_t>(900 + plan.n);
        info.m_wVolume = static_cast<uint16_t>(10 + plan.n);
        info.m_wSync = static_cast<uint16_t>(plan.n * 3);
        info.m_dwBeatClock = static_cast<uint32_t>(plan.n * 5);
        info.m_wFractLength = static_cast<uint16_t>(plan.n + 40);
        info.m_ucConfig = plan.config;
        std::memset(info.m_szLoopName, 0, sizeof info.m_szLoopName);
        // The field is zeroed and the name copied up to the field's size. A name that long keeps
        // no terminator, which Dump handles with strnlen.
        std::memcpy(info.m_szLoopName, plan.name.data(), std::min(plan.name.size(), sizeof info.m_szLoopName));
        // The remaining count is in shorts: two per frame.
        loop.m_nLengthRemaining = static_cast<int32_t>(2 * plan.frames);
        // Seeded with n plus one, so the same loop index gives the same samples in every build
        // while different loops differ.
        std::mt19937 random(static_cast<unsigned>(plan.n + 1));
        for (uint32_t i = 0; i < plan.frames * 2; ++i) {
            loop.m_pSampleData[i] = static_cast<short>(random());
        }
        program.m_bLoopEmpty[plan.n] = false;
        program.m_bProgramEmpty = false;
    }
    return program;
}

inline std::string ProgramFileTest::ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void ProgramFileTest::WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string ProgramFileTest::Python(const std::string& script, const std::string& args)
{
    // The script is written to check.py in the scratch folder, replacing any earlier one.
    const std::string scriptPath = Path("check.py");
    WriteText(scriptPath, script);
    // The arguments are appended as given, so the shell splits them.
    const std::string command = "python3 " + scriptPath + " " + args;
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    std::string output;
    char chunk[4096];
    size_t got = 0;
    while (pipe && (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        output.append(chunk, got);
    }
    // A non-zero exit status is recorded as a failure with the output. A pipe that failed to open
    // counts as -1.
    EXPECT_EQ(pipe ? pclose(pipe) : -1, 0) << output;
    return output;
}

inline std::string ProgramFileTest::Dump(const CSampleInfo& info)
{
    char text[512];
    // %.100s and strnlen keep the name to its field, even without a terminator.
    std::snprintf(text, sizeof text,
                  "name=[%.100s] empty=%u mute=%u len=%u start=%u buf=%u sync=%u tempo=%u vol=%u id=%u bq=%u "
                  "group=%u prog=%u clock=%u config=%02x custom=%u,%u,%u,%u,%u,%u fract=%u",
                  std::string(info.m_szLoopName, strnlen(info.m_szLoopName, sizeof info.m_szLoopName)).c_str(),
                  info.m_ucEmpty, info.m_ucMute, info.m_dwSampleLength, info.m_dwLoopStart, info.m_dwBufferLength,
                  info.m_wSync, info.m_wRecTempo, info.m_wVolume, info.m_wID, info.m_wNumBeatQuarters,
                  info.m_wLoopGroup, info.m_wProgram, info.m_dwBeatClock, info.m_ucConfig, info.m_wCustomLengths[0],
                  info.m_wCustomLengths[1], info.m_wCustomLengths[2], info.m_wCustomLengths[3],
                  info.m_wCustomLengths[4], info.m_wCustomLengths[5], info.m_wFractLength);
    return text;
}

inline std::string ProgramFileTest::Dump(const CSampleFile& loop)
{
    char text[128];
    std::snprintf(text, sizeof text, " next=%u offset=%d sector=%d remaining=%d found=%d", loop.m_wNextSector,
                  loop.m_nNextOffset, loop.m_nSectorOffset, loop.m_nLengthRemaining, loop.m_nFoundSectors);
    return Dump(loop.m_cInfo) + text;
}

inline std::string ProgramFileTest::Dump(const CProgramFile& program)
{
    std::string text = "empty=";
    // One digit per loop, 1 for empty.
    for (bool empty : program.m_bLoopEmpty) {
        text += empty ? '1' : '0';
    }
    char head[160];
    const int32_t* custom = program.m_stCustomGroup.lengths;
    std::snprintf(head, sizeof head, " programEmpty=%d number=%d group=%d custom=%d,%d,%d,%d,%d,%d\n",
                  program.m_bProgramEmpty, program.m_nProgramNumber, program.m_nLoopGroup, custom[0], custom[1],
                  custom[2], custom[3], custom[4], custom[5]);
    text += head;
    for (const CSampleFile& loop : program.m_cSampleFiles) {
        text += Dump(loop) + "\n";
    }
    return text;
}

inline bool ProgramFileTest::SameSamples(const CSampleFile& a, const CSampleFile& b)
{
    // The byte count comes from a's length. Lengths that differ return false before any compare.
    const size_t bytes = size_t(a.m_cInfo.m_dwSampleLength) * 4;
    if (a.m_cInfo.m_dwSampleLength != b.m_cInfo.m_dwSampleLength) {
        return false;
    }
    // Two zero-length loops match even if their data pointers are null.
    if (bytes == 0) {
        return true;
    }
    return a.m_pSampleData && b.m_pSampleData && std::memcmp(a.m_pSampleData, b.m_pSampleData, bytes) == 0;
}

inline ProgramFileTest::Span ProgramFileTest::FindPair(const std::string& xml, const std::string& key, int occurrence)
{
    const std::string tag = "<key>" + key + "</key>";
    size_t at = std::string::npos;
    size_t from = 0;
    // Finds occurrence plus one matches, each search starting one past the last, so occurrence 0
    // is the first key. A missing key records a failure and gives an all-zero span.
    for (int i = 0; i <= occurrence; ++i) {
        at = xml.find(tag, from);
        if (at == std::string::npos) {
            ADD_FAILURE() << "no key " << key << " #" << occurrence;
            return {0, 0, 0};
        }
        from = at + 1;
    }
    // The value element starts at the next '<' after the key. Its name runs to the first space,
    // '/' or '>'.
    const size_t value = xml.find('<', at + tag.size());
    const size_t nameEnd = xml.find_first_of(" />", value + 1);
    const std::string name = xml.substr(value + 1, nameEnd - value - 1);
    const size_t open = xml.find('>', value);
    // A self-closing element such as <true/> ends at its '>'.
    if (xml[open - 1] == '/') {
        return {at, value, open + 1};
    }
    // Counts nested elements of the same name. An opening counts only when followed by '>' or a
    // space, so <dict> does not match <dictX>. For <dict><dict></dict></dict>, the first close
    // drops the depth to 1 and the second to 0. The end is that close plus the name's size plus 3,
    // which is one past "</dict>".
    int depth = 1;
    size_t p = open + 1;
    while (true) {
        const size_t nextOpen = xml.find("<" + name, p);
        const size_t nextClose = xml.find("</" + name + ">", p);
        const char after = nextOpen == std::string::npos ? '\0' : xml[nextOpen + 1 + name.size()];
        if (nextOpen < nextClose && (after == '>' || after == ' ')) {
            ++depth;
            p = nextOpen + 1;
        } else if (--depth == 0) {
            return {at, value, nextClose + name.size() + 3};
        } else {
            p = nextClose + 1;
        }
    }
}

inline std::string ProgramFileTest::SetValue(std::string xml, const std::string& key, int occurrence,
                                      const std::string& value)
{
    const Span span = FindPair(xml, key, occurrence);
    // Replaces the whole value element with value and keeps the key.
    return xml.replace(span.value, span.end - span.value, value);
}

inline std::string ProgramFileTest::RemovePair(std::string xml, const std::string& key, int occurrence)
{
    const Span span = FindPair(xml, key, occurrence);
    // Removes the key and its value element together.
    return xml.erase(span.key, span.end - span.key);
}

inline std::string ProgramFileTest::ReplaceFirst(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    // A missing text is recorded as a failure, and the text is returned unchanged.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}
