/*
 * Tests saving and loading program and loop documents as Apple property-list XML through the
 * ZantWAV functions. Programs come from the fixture's Build. Single key/value pairs are then
 * mutated with SetValue, RemovePair or ReplaceFirst, so each tolerated or refused form is tested
 * alone. Python's plistlib and ElementTree write and read documents independently of the code
 * under test, and xmllint checks each output is well-formed. Every failed load must leave the
 * caller's program and sample pointers as they were and put a message in ZantWAVGetLastError,
 * whose text is kept per thread. Other tests cover locale-independent number output and loads that
 * must never fetch external resources.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <ctime>
#include <functional>
#include <regex>
#include <string>
#include <thread>

#include "ProgramFileFixture.h"
#include "ZantWAV.h"

namespace {

class ProgramXML : public ProgramFileTest {
protected:
    // A small program: loops B and E hold samples, the others are empty.
    CProgramFile& Small(int number = 7)
    {
        // The names carry &, <, > and both quote kinds, so every save also exercises XML escaping.
        // Loop B holds 1,000 frames and loop E holds 35.
        return Build(number, 1, kDefaultCustom,
                     {{1, 1000, "Bass & Drums <1>", 0x83}, {4, 35, "Pad \"wide\" 'soft'", 0x84}});
    }

    std::string SaveSmall()
    {
        const std::string path = Path("P-08.vtp");
        EXPECT_TRUE(ZantWAVSaveProgramXML(Small(), path.c_str())) << ZantWAVGetLastError();
        return path;
    }

    // Expects the document to load and to give exactly the program.
    void ExpectLoadsAs(const std::string& path, const CProgramFile& expected)
    {
        // Hold keeps the loaded program alive past this call, so the fixture owns it and not the
        // caller.
        CProgramFile& loaded = Hold();
        ASSERT_TRUE(ZantWAVLoadProgramXML(path.c_str(), loaded)) << ZantWAVGetLastError();
        EXPECT_EQ(Dump(loaded), Dump(expected));
        for (int n = 0; n < 6; ++n) {
            // Samples are compared only for non-empty loops, whose data the document carries.
            if (!expected.m_cSampleFiles[n].m_cInfo.IsEmpty()) {
                EXPECT_TRUE(SameSamples(loaded.m_cSampleFiles[n], expected.m_cSampleFiles[n])) << "loop " << n;
            }
        }
    }
};

// For example, {4, 8} gives "<array><integer>4</integer><integer>8</integer></array>", the form
// SetValue expects for an array value.
std::string Integers(std::initializer_list<int> values)
{
    std::string array = "<array>";
    for (int value : values) {
        array += "<integer>" + std::to_string(value) + "</integer>";
    }
    return array + "</array>";
}

// Lines of a saved file with the creation time taken out.
std::string WithoutCreationTime(std::string xml)
{
    const size_t start = xml.find("<date>");
    const size_t end = xml.find("</date>", start);
    // The +7 covers the length of "</date>". A document without a date comes back unchanged.
    return start == std::string::npos ? xml : xml.replace(start, end + 7 - start, "<date/>");
}

TEST_F(ProgramXML, FullProgramRoundTripsExactly)
{
    // Six loops of 351 beat quarters in all, each filling its slice: the
    // whole sample block.
    const stCustomGroup custom = {{2, 4, 33, 56, 128, 128}};
    std::vector<LoopPlan> loops;
    for (int n = 0; n < 6; ++n) {
        const auto frames = static_cast<uint32_t>(CSampleMemoryAllocator::SliceFrames(custom.lengths[n]));
        loops.push_back({n, frames, "Loop " + std::string(1, char('A' + n)), static_cast<uint8_t>(0x80 | n)});
    }
    const CProgramFile& program = Build(41, 0, custom, loops);
    const std::string first = Path("P-42.vtp");
    const std::string second = Path("again.vtp");
    ASSERT_TRUE(ZantWAVSaveProgramXML(program, first.c_str()));
    ExpectLoadsAs(first, program);

    CProgramFile& loaded = Hold();
    ASSERT_TRUE(ZantWAVLoadProgramXML(first.c_str(), loaded));
    ASSERT_TRUE(ZantWAVSaveProgramXML(loaded, second.c_str()));
    // A document saved from the loaded program must match the first byte for byte apart from its
    // creation time, so no value drifts over a round trip.
    EXPECT_EQ(WithoutCreationTime(ReadText(second)), WithoutCreationTime(ReadText(first)));

    // Another reader sees the same values and the same sample bytes.
    const std::string script = R"(
import plistlib, sys
with open(sys.argv[1], 'rb') as f:
    top = plistlib.load(f)
p = top['ProgramFile']
print(p['ProgramNumber'], p['LoopGroup'], p['ProgramEmpty'], *p['CustomGroup'])
for n, loop in enumerate(p['SampleFiles']):
    info = loop['Info']
    with open('%s/loop%d.raw' % (sys.argv[2], n), 'wb') as out:
        out.write(loop['SampleData'])
    print(info['LoopName'], info['SampleLength'], info['NumBeatQuarters'], info['config']['Mode'])
)";
    // The script writes each loop's raw bytes to the test folder so the C++ side can compare them
    // with the program's memory.
    const std::string out = Python(script, first + " " + m_dir);
    std::string expected = "41 0 False 2 4 33 56 128 128\n";
    for (int n = 0; n < 6; ++n) {
        const CSampleInfo& info = program.m_cSampleFiles[n].m_cInfo;
        expected += "Loop " + std::string(1, char('A' + n)) + " " + std::to_string(info.m_dwSampleLength) + " " +
                    std::to_string(info.m_wNumBeatQuarters) + " " + std::to_string(info.GetMode()) + "\n";
        const std::string raw = ReadText(m_dir + "/loop" + std::to_string(n) + ".raw");
        // Each stereo 16-bit frame is 4 bytes.
        ASSERT_EQ(raw.size(), size_t(info.m_dwSampleLength) * 4);
        EXPECT_EQ(std::memcmp(raw.data(), program.m_cSampleFiles[n].m_pSampleData, raw.size()), 0);
    }
    EXPECT_EQ(out, expected);
}

TEST_F(ProgramXML, WritesTheDocumentLayout)
{
    const std::time_t before = std::time(nullptr);
    const std::string path = SaveSmall();
    const std::string xml = ReadText(path);

    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                        "<plist version=\"1.0\">\n",
                        0),
              0u);
    for (char letter = 'A'; letter <= 'F'; ++letter) {
        // Each loop's dictionary starts with a comment naming its letter, at a fixed indentation.
        EXPECT_NE(xml.find(std::string("<dict>\n          <!-- Loop ") + letter + " -->\n"), std::string::npos)
            << letter;
    }
    EXPECT_NE(xml.find("<key>ObjectVersion</key>\n    <real>1.000000</real>"), std::string::npos);
    // Local clock time with a fixed "Z".
    std::smatch date;
    ASSERT_TRUE(std::regex_search(xml, date, std::regex("<date>([0-9T:-]+)Z</date>")));
    std::tm local{};
    // The date has no zone, so strptime reads it as local clock time to match the fixed "Z".
    ASSERT_NE(strptime(date[1].str().c_str(), "%Y-%m-%dT%H:%M:%S", &local), nullptr);
    // A value of -1 lets mktime work out daylight saving itself. The save must fall within 5
    // seconds of the clock read before it.
    local.tm_isdst = -1;
    EXPECT_LE(std::abs(std::difftime(std::mktime(&local), before)), 5.0);
    // Sample data: a line feed, then lines of 44 characters.
    const std::string data = xml.substr(FindPair(xml, "SampleData", 1).value);
    EXPECT_EQ(data.rfind("<data>\n", 0), 0u);
    // The text starts with a line feed at index 6, so the next line feed at 7 + 44 ends a first
    // line of exactly 44 characters.
    EXPECT_EQ(data.find('\n', 7), 7u + 44);
    // Loop A is empty, so its data element is written empty.
    EXPECT_EQ(xml.substr(FindPair(xml, "SampleData", 0).value, 7), "<data/>");

    // With --nonet, xmllint checks well-formedness without fetching the DTD named in the header.
    EXPECT_EQ(std::system(("xmllint --noout --nonet " + path).c_str()), 0);
    const std::string script = R"(
import plistlib, sys
with open(sys.argv[1], 'rb') as f:
    top = plistlib.load(f)
print(list(top))
p = top['ProgramFile']
print(list(p), p['LoopEmpty'], p['ProgramEmpty'])
loop = p['SampleFiles'][1]
print(list(loop))
info = loop['Info']
print(list(info))
print({k: type(v).__name__ for k, v in info.items() if k in ('Empty', 'Mute', 'LoopName', 'config')})
print(info['config'], info['LoopName'])
)";
    // The expected output fixes the key order of each dictionary. It also requires Empty and Mute
    // to be integers, not booleans, and config to be a nested dictionary.
    EXPECT_EQ(Python(script, path),
              "['CreationTime', 'ObjectVersion', 'ProgramFile']\n"
              "['LoopEmpty', 'ProgramEmpty', 'ProgramNumber', 'CustomGroup', 'LoopGroup', 'SampleFiles'] "
              "[True, False, True, True, False, True] False\n"
              "['Info', 'SampleData', 'NextSector', 'NextOffset', 'SectorOffset', 'LengthRemaining', "
              "'FoundSectors']\n"
              "['LoopName', 'Empty', 'Mute', 'SampleLength', 'LoopStart', 'BufferLength', 'Sync', 'RecTempo', "
              "'Volume', 'ID', 'NumBeatQuarters', 'LoopGroup', 'Program', 'BeatClock', 'config', "
              "'CustomLengths', 'FractLength']\n"
              "{'LoopName': 'str', 'Empty': 'int', 'Mute': 'int', 'config': 'dict'}\n"
              "{'AutoPlay': True, 'Mode': 1, 'Version': 2} Bass & Drums <1>\n");
}

TEST_F(ProgramXML, ReadsAFileWrittenByAnotherTool)
{
    // Keys sorted, extra keys, tab indentation and 76-character base64
    // lines, as the other tool writes them.
    const std::string script = R"(
import plistlib, sys, datetime
def info(n, empty, frames, name):
    return {'LoopName': name, 'Empty': empty, 'Mute': 1 - empty, 'SampleLength': frames, 'LoopStart': 0,
            'BufferLength': 0, 'Sync': 2, 'RecTempo': 1205, 'Volume': 12, 'ID': n, 'NumBeatQuarters': 0,
            'LoopGroup': 2, 'Program': 3, 'BeatClock': 1, 'FractLength': 9, 'CustomLengths': [4, 8, 16, 16, 32, 64],
            'config': {'Version': 2, 'Mode': 2, 'AutoPlay': True, 'Colour': 'red'}, 'Rating': 5}
loops = []
for n in range(6):
    has = n == 5
    data = bytes((i * 13 + 5) & 255 for i in range(4000)) if has else b''
    loops.append({'Info': info(n, 0 if has else 1, 1000 if has else 0, 'Strings %d' % n), 'SampleData': data,
                  'NextSector': 0, 'NextOffset': 0, 'SectorOffset': 0, 'LengthRemaining': 0,
                  'FoundSectors': 0, 'Note': 'extra'})
top = {'CreationTime': datetime.datetime(2020, 5, 1, 12, 0, 0), 'ObjectVersion': 1.0, 'Tool': 'another',
       'ProgramFile': {'LoopEmpty': [True] * 5 + [False], 'ProgramEmpty': False, 'ProgramNumber': 3,
                       'CustomGroup': [4, 8, 16, 16, 32, 64], 'LoopGroup': 2, 'SampleFiles': loops}}
with open(sys.argv[1], 'wb') as f:
    plistlib.dump(top, f)
)";
    const std::string path = Path("other.vtp");
    Python(script, path);
    // plistlib's indentation uses tabs, so this confirms the document really differs in layout
    // from the saver's own output.
    ASSERT_NE(ReadText(path).find("\t"), std::string::npos);

    CProgramFile& loaded = Hold();
    ASSERT_TRUE(ZantWAVLoadProgramXML(path.c_str(), loaded)) << ZantWAVGetLastError();
    EXPECT_EQ(loaded.m_nProgramNumber, 3);
    EXPECT_EQ(loaded.m_nLoopGroup, 2);
    EXPECT_FALSE(loaded.m_bProgramEmpty);
    const CSampleInfo& f = loaded.m_cSampleFiles[5].m_cInfo;
    EXPECT_STREQ(f.m_szLoopName, "Strings 5");
    EXPECT_EQ(f.m_dwSampleLength, 1000u);
    EXPECT_EQ(f.m_wNumBeatQuarters, 128);  // from the loop group, by the gathering step
    EXPECT_EQ(f.m_ucConfig, 0x80 | 0x04 | 0x01);
    EXPECT_EQ(f.m_wRecTempo, 1205);
    // The bytes are read in file order, matching the script's pattern (i × 13 + 5) & 255.
    const auto* bytes = reinterpret_cast<const unsigned char*>(loaded.m_cSampleFiles[5].m_pSampleData);
    for (int i = 0; i < 4000; ++i) {
        ASSERT_EQ(bytes[i], static_cast<unsigned char>(i * 13 + 5)) << i;
    }
    // An empty loop's name is still read from its record, though it carries no samples.
    EXPECT_TRUE(loaded.m_bLoopEmpty[0]);
    EXPECT_STREQ(loaded.m_cSampleFiles[0].m_cInfo.m_szLoopName, "Strings 0");
}

TEST_F(ProgramXML, ToleratesWhatThePropertyListLayoutAllows)
{
    const std::string path = SaveSmall();
    const std::string xml = ReadText(path);
    struct Case {
        const char* what;
        std::string xml;
        std::function<void(const CProgramFile&)> check;
    };
    // Each case checks loop B, the loop whose pair SetValue edits at index 1.
    const auto infoB = [](const CProgramFile& p) -> const CSampleInfo& { return p.m_cSampleFiles[1].m_cInfo; };
    const Case cases[] = {
        {"AutoPlay spelled otherwise", SetValue(xml, "AutoPlay", 1, "<TRUE/>"),
         [&](const CProgramFile& p) { EXPECT_EQ(infoB(p).m_ucConfig, 0x82); }},
        {"Mute as an element reads as 0", SetValue(xml, "Mute", 1, "<true/>"),
         [&](const CProgramFile& p) { EXPECT_EQ(infoB(p).m_ucMute, 0); }},
        {"Empty as an element reads as 0", SetValue(xml, "Empty", 1, "<true/>"),
         [&](const CProgramFile& p) { EXPECT_EQ(infoB(p).m_ucEmpty, 0); }},
        {"integers with blanks, a sign and a tail", SetValue(xml, "Volume", 1, "<integer>\n +12dB</integer>"),
         [&](const CProgramFile& p) { EXPECT_EQ(infoB(p).m_wVolume, 12); }},
        {"an integer without digits is 0", SetValue(xml, "Sync", 1, "<integer/>"),
         [&](const CProgramFile& p) { EXPECT_EQ(infoB(p).m_wSync, 0); }},
        {"integers are cut to the field's width", SetValue(xml, "RecTempo", 1, "<integer>66737</integer>"),
         [&](const CProgramFile& p) { EXPECT_EQ(infoB(p).m_wRecTempo, 1201); }},
        {"a missing creation time and object version",
         RemovePair(RemovePair(xml, "CreationTime", 0), "ObjectVersion", 0),
         [](const CProgramFile& p) { EXPECT_EQ(p.m_nProgramNumber, 7); }},
        {"an empty name", SetValue(xml, "LoopName", 1, "<string/>"),
         [&](const CProgramFile& p) { EXPECT_STREQ(infoB(p).m_szLoopName, ""); }},
        {"a name in CDATA with a character reference",
         SetValue(xml, "LoopName", 1, "<string><![CDATA[a<b]]>&#x263A;</string>"),
         [&](const CProgramFile& p) { EXPECT_STREQ(infoB(p).m_szLoopName, "a<b\xE2\x98\xBA"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string mutated = Path("mutated.vtp");
        WriteText(mutated, c.xml);
        CProgramFile& loaded = Hold();
        ASSERT_TRUE(ZantWAVLoadProgramXML(mutated.c_str(), loaded)) << ZantWAVGetLastError();
        // Every tolerated edit must leave loop B's samples as saved.
        EXPECT_TRUE(SameSamples(loaded.m_cSampleFiles[1], Small().m_cSampleFiles[1]));
        c.check(loaded);
    }
}

TEST_F(ProgramXML, ReadsPairsInAnyOrderAndBase64InAnyLayout)
{
    const CProgramFile& program = Small();
    const std::string path = Path("P-08.vtp");
    ASSERT_TRUE(ZantWAVSaveProgramXML(program, path.c_str()));
    // Every dictionary's pairs reversed, an unknown pair added to each, the
    // base64 text rewrapped at 60 with CR LF and blanks and junk after "=".
    const std::string script = R"(
import sys, re, xml.etree.ElementTree as ET
tree = ET.parse(sys.argv[1])
def walk(node):
    for child in node:
        walk(child)
    if node.tag == 'dict':
        kids = list(node)
        pairs = [kids[i:i + 2] for i in range(0, len(kids), 2)]
        for k in kids:
            node.remove(k)
        extra_key = ET.SubElement(node, 'key'); extra_key.text = 'Unknown'
        ET.SubElement(node, 'string').text = 'ignored'
        for key, value in reversed(pairs):
            node.append(key); node.append(value)
    if node.tag == 'data' and node.text and node.text.strip():
        text = re.sub(r'\s', '', node.text)
        node.text = '\r\n'.join(' ' + text[i:i + 60] for i in range(0, len(text), 60)) + '\r\n=tail*'
walk(tree.getroot())
tree.write(sys.argv[2], encoding='UTF-8', xml_declaration=True)
)";
    const std::string reordered = Path("reordered.vtp");
    Python(script, path + " " + reordered);
    // This confirms the script moved the unknown pair ahead of the original ones, so the document
    // really was reordered.
    ASSERT_NE(ReadText(reordered).find("<string>ignored</string><key>SampleFiles</key>"), std::string::npos);
    ExpectLoadsAs(reordered, program);
}

TEST_F(ProgramXML, ConfigurationKeepsOnlyItsStoredBits)
{
    struct Case {
        uint8_t written;
        uint8_t read;
    } cases[] = {
        {0xBF, 0x87},  // bits 3 to 5 are not stored
        {0xC5, 0xC5},  // version 3 stays
        {0x07, 0x87},  // version 0 is held as version 2
        {0x41, 0x81},  // and so is version 1
    };
    for (const Case& c : cases) {
        CProgramFile& program = Build(0, 1, kDefaultCustom, {{0, 10, "x", 0x80}});
        program.m_cSampleFiles[0].m_cInfo.m_ucConfig = c.written;
        const std::string path = Path("config.vtp");
        ASSERT_TRUE(ZantWAVSaveProgramXML(program, path.c_str()));
        CProgramFile& loaded = Hold();
        ASSERT_TRUE(ZantWAVLoadProgramXML(path.c_str(), loaded));
        // The written byte is printed in hex, so a failure names the case.
        EXPECT_EQ(loaded.m_cSampleFiles[0].m_cInfo.m_ucConfig, c.read) << std::hex << int(c.written);
    }
}

TEST_F(ProgramXML, EmptyProgramRoundTrips)
{
    CProgramFile& program = Build(98, 2, kDefaultCustom, {});
    const std::string path = Path("empty.vtp");
    ASSERT_TRUE(ZantWAVSaveProgramXML(program, path.c_str()));
    // No loop holds samples, so every data element is written in its empty form.
    EXPECT_EQ(ReadText(path).find("<data>"), std::string::npos);
    ExpectLoadsAs(path, program);
}

TEST_F(ProgramXML, LoopNamesRoundTripExactly)
{
    // 99 bytes is the longest name that fits the 100-byte field with its terminator.
    const std::string longest(99, 'n');
    const std::string names[] = {
        "Kick & Snare",    "<loop>", "\"quoted\" 'single'", "a]]>b", "Grüße – ♫ 🎵 ループ", "",
        "tab\there\nline", longest,  "  spaced  ",
    };
    for (const std::string& name : names) {
        CProgramFile& program = Build(1, 1, kDefaultCustom, {{2, 4, name, 0x80}});
        const std::string path = Path("names.vtp");
        ASSERT_TRUE(ZantWAVSaveProgramXML(program, path.c_str()));
        CProgramFile& loaded = Hold();
        ASSERT_TRUE(ZantWAVLoadProgramXML(path.c_str(), loaded)) << ZantWAVGetLastError();
        EXPECT_EQ(std::string(loaded.m_cSampleFiles[2].m_cInfo.m_szLoopName), name);
    }
}

TEST_F(ProgramXML, NamesAreStoredSoThatTheyReadBack)
{
    struct Case {
        const char* what;
        std::string field;  // up to 100 bytes, not necessarily terminated
        std::string read;
    } cases[] = {
        {"100 bytes without a terminator", std::string(100, 'x'), std::string(99, 'x')},
        {"a character across byte 99", std::string(98, 'x') + "é", std::string(98, 'x')},
        {"broken UTF-8 and control bytes",
         "a\xff"
         "b\x01"
         "c\xc3",
         "a?b?c?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CProgramFile& program = Build(1, 1, kDefaultCustom, {{0, 4, "", 0x80}});
        // memcpy leaves the field without a terminator when the case fills all 100 bytes.
        std::memcpy(program.m_cSampleFiles[0].m_cInfo.m_szLoopName, c.field.data(), c.field.size());
        const std::string path = Path("names.vtp");
        ASSERT_TRUE(ZantWAVSaveProgramXML(program, path.c_str()));
        // xmllint confirms that the truncated and replaced bytes still make well-formed UTF-8 XML.
        EXPECT_EQ(std::system(("xmllint --noout --nonet " + path).c_str()), 0);
        CProgramFile& loaded = Hold();
        ASSERT_TRUE(ZantWAVLoadProgramXML(path.c_str(), loaded)) << ZantWAVGetLastError();
        EXPECT_EQ(std::string(loaded.m_cSampleFiles[0].m_cInfo.m_szLoopName), c.read);
    }
}

TEST_F(ProgramXML, RefusesMalformedProgramsAndLeavesTheCallersProgram)
{
    const std::string path = SaveSmall();
    const std::string xml = ReadText(path);
    const std::string dataB = xml.substr(FindPair(xml, "SampleData", 1).value,
                                         FindPair(xml, "SampleData", 1).end - FindPair(xml, "SampleData", 1).value);
    // The 6 skips "<data>" and the 13 drops both "<data>" and "</data>", leaving only the base64
    // text.
    const std::string b64B = dataB.substr(6, dataB.size() - 13);
    struct Case {
        const char* what;
        std::string xml;
        const char* message;
    } cases[] = {
        {"a missing pair", RemovePair(xml, "Volume", 2), "missing key \"Volume\""},
        {"a key without a value", SetValue(xml, "FoundSectors", 5, ""), "no value for key \"FoundSectors\""},
        {"a missing loop dictionary", RemovePair(xml, "SampleFiles", 0), "missing key \"SampleFiles\""},
        {"five loop-empty flags", SetValue(xml, "LoopEmpty", 0, "<array><true/><false/><true/><true/><false/></array>"),
         "\"LoopEmpty\" holds fewer"},
        {"five custom group lengths", SetValue(xml, "CustomGroup", 0, Integers({4, 8, 16, 16, 32})),
         "\"CustomGroup\" holds fewer"},
        {"five loops", SetValue(xml, "Info", 5, "<dict/>"), "missing key \"LoopName\""},
        {"five custom lengths of a loop", SetValue(xml, "CustomLengths", 2, Integers({4, 8, 16, 16, 32})),
         "\"CustomLengths\" holds fewer"},
        {"program loop group 3", SetValue(xml, "LoopGroup", 0, "<integer>3</integer>"), "loop group 3"},
        {"program loop group -1", SetValue(xml, "LoopGroup", 0, "<integer>-1</integer>"), "loop group -1"},
        {"loop group 3 of a loop", SetValue(xml, "LoopGroup", 2, "<integer>3</integer>"), "loop group 3"},
        {"loop index 6", SetValue(xml, "ID", 3, "<integer>6</integer>"), "loop index 6"},
        {"custom group beyond the block", SetValue(xml, "CustomGroup", 0, Integers({4, 8, 16, 16, 32, 300})),
         "custom loop lengths do not fit"},
        {"negative custom group length", SetValue(xml, "CustomGroup", 0, Integers({-4, 8, 16, 16, 32, 64})),
         "custom loop lengths do not fit"},
        {"custom loop lengths beyond the block",
         SetValue(SetValue(xml, "LoopGroup", 0, "<integer>0</integer>"), "CustomLengths", 5,
                  Integers({4, 8, 16, 16, 32, 300})),
         "loops' lengths do not fit"},
        {"a custom group longer than a loop's slice",
         SetValue(SetValue(xml, "LoopGroup", 0, "<integer>0</integer>"), "CustomGroup", 0,
                  Integers({4, 8, 16, 16, 32, 128})),
         "custom group does not match loop F"},
        {"more frames than the loop's memory", SetValue(xml, "SampleLength", 1, "<integer>40801</integer>"),
         "holds 40801 frames"},
        {"data shorter than the frames", SetValue(xml, "SampleLength", 1, "<integer>1001</integer>"), "needs 4004"},
        {"data longer than the frames", SetValue(xml, "SampleLength", 1, "<integer>999</integer>"), "needs 3996"},
        {"no data for a loop with samples", SetValue(xml, "SampleData", 1, "<data/>"),
         "loop B claims 1000 frames but holds no sample data"},
        {"a character outside base64", ReplaceFirst(xml, b64B.substr(0, 20), b64B.substr(0, 19) + "*"), "not base64"},
        {"a loop name of 100 bytes", SetValue(xml, "LoopName", 4, "<string>" + std::string(100, 'y') + "</string>"),
         "name of 100 bytes"},
        {"a program file that is not a dictionary", SetValue(xml, "ProgramFile", 0, "<array/>"),
         "\"ProgramFile\" is not a dictionary"},
        {"a loop file", ReplaceFirst(xml, "<key>ProgramFile</key>", "<key>SampleFile</key>"),
         "missing key \"ProgramFile\""},
    };
    // Program number 55 and loop A's sample pointer are recorded, so any change a failed load
    // makes to the caller's program shows in the checks below.
    CProgramFile& target = Small(55);
    const std::string before = Dump(target);
    const short* samples = target.m_cSampleFiles[0].m_pSampleData;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bad = Path("bad.vtp");
        WriteText(bad, c.xml);
        // Each mutation must change the document, or the case would test the valid file.
        ASSERT_TRUE(c.xml != xml);
        EXPECT_FALSE(ZantWAVLoadProgramXML(bad.c_str(), target));
        EXPECT_NE(std::string(ZantWAVGetLastError()).find(c.message), std::string::npos) << ZantWAVGetLastError();
        EXPECT_EQ(Dump(target), before);
        EXPECT_EQ(target.m_cSampleFiles[0].m_pSampleData, samples);
    }
}

TEST_F(ProgramXML, ReportsFilesThatAreNoPropertyList)
{
    const std::string missing = Path("missing.vtp");
    const std::string notXml = Path("wave.vtp");
    const std::string noDict = Path("nodict.vtp");
    const std::string fifo = Path("pipe.vtp");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // nobody writes to it: reading it would hang
    // The file starts like a RIFF WAV header, which is not XML.
    WriteText(notXml, "RIFF\x10\x00\x00\x00WAVEfmt ");
    // The property list is well-formed but its root is an array, not a dictionary.
    WriteText(noDict, "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>");
    // The message keeps 94 bytes of a path; this one's 94th byte from the
    // end is the second byte of "é".
    const std::string longPath = Path(std::string(200, 'x') + "\xc3\xa9" + std::string(89, 'y') + ".vtp");
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
        {missing, "Error: unable to parse file \"" + missing + "\""},
        {notXml, "Error: unable to parse file \"" + notXml + "\""},
        {m_dir, "Error: unable to parse file \"" + m_dir + "\""},
        {fifo, "Error: unable to parse file \"" + fifo + "\""},
        {noDict, "can't evaluate xpath \"/plist/dict\""},
    };
    CProgramFile& target = Hold();
    for (const Case& c : cases) {
        EXPECT_FALSE(ZantWAVLoadProgramXML(c.path.c_str(), target));
        EXPECT_EQ(ZantWAVGetLastError(), c.message);
    }
    // A long path keeps its end, cut before a whole character.
    EXPECT_FALSE(ZantWAVLoadProgramXML(longPath.c_str(), target));
    // Byte 94 from the end falls inside "é", so the kept text starts after the whole character,
    // just after the "..." marker.
    EXPECT_EQ(ZantWAVGetLastError(), "Error: unable to parse file \"..." + std::string(89, 'y') + ".vtp\"");
    // None of the failures changed the target from a default program.
    EXPECT_EQ(Dump(target), Dump(CProgramFile()));
}

TEST_F(ProgramXML, LoopFileRoundTrips)
{
    const CProgramFile& program = Small();
    const CSampleFile& loop = program.m_cSampleFiles[4];
    const std::string path = Path("loop.xml");
    ASSERT_TRUE(ZantWAVSaveSampleXML(loop, path.c_str()));
    EXPECT_NE(ReadText(path).find("<key>SampleFile</key>"), std::string::npos);

    CSampleFile read;
    ASSERT_TRUE(ZantWAVLoadSampleXML(path.c_str(), read)) << ZantWAVGetLastError();
    // owned releases the loaded sample array when the test ends, including after the failed load
    // below.
    std::unique_ptr<short[]> owned(read.m_pSampleData);
    EXPECT_EQ(Dump(read), Dump(loop));
    EXPECT_TRUE(SameSamples(read, loop));

    // A program file is not a loop file, and the loop stays as it was.
    const std::string programPath = SaveSmall();
    EXPECT_FALSE(ZantWAVLoadSampleXML(programPath.c_str(), read));
    EXPECT_STREQ(ZantWAVGetLastError(), "Error: missing key \"SampleFile\"");
    // The failed load left the loop's sample pointer unchanged.
    EXPECT_EQ(read.m_pSampleData, owned.get());
}

TEST_F(ProgramXML, RefusesToWriteWhatCouldNotBeReadBack)
{
    CProgramFile& noData = Build(1, 1, kDefaultCustom, {{3, 100, "x", 0x80}});
    noData.m_cSampleFiles[3].m_pSampleData = nullptr;
    CProgramFile& tooLong = Build(1, 1, kDefaultCustom, {{0, 10, "x", 0x80}});
    tooLong.m_cSampleFiles[0].m_cInfo.m_dwSampleLength = 28801;  // a slice of 1 beat quarter is 28,800
    CProgramFile& badGroup = Build(1, 1, kDefaultCustom, {});
    badGroup.m_nLoopGroup = 4;
    // 200 beat quarters of samples take more base64 than one text node of
    // the reader may hold.
    CProgramFile& huge = Build(1, 0, {{200, 1, 1, 1, 1, 1}}, {{0, 200 * 12000 + 12000, "x", 0x80}});
    struct Case {
        const char* what;
        const CProgramFile* program;
        const char* message;
    } cases[] = {
        {"a loop with samples but no data", &noData, "loop D claims 100 frames but holds no sample data"},
        {"more frames than the loop's memory", &tooLong, "loop A holds 28801 frames"},
        {"loop group 4", &badGroup, "loop group 4"},
        {"a loop too long for one text node", &huge, "loop A is too long for a program file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Path("refused.vtp");
        EXPECT_FALSE(ZantWAVSaveProgramXML(*c.program, path.c_str()));
        EXPECT_NE(std::string(ZantWAVGetLastError()).find(c.message), std::string::npos) << ZantWAVGetLastError();
        // A refused save must leave no file behind, not even a partial one.
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    noData.m_cSampleFiles[3].m_pSampleData = noData.m_cSampleFiles[0].m_pSampleData;
}

TEST_F(ProgramXML, ASuccessfulSaveLeavesNoErrorText)
{
    CProgramFile& target = Hold();
    ASSERT_FALSE(ZantWAVLoadProgramXML(Path("missing.vtp").c_str(), target));
    // The failed load leaves a message, so the empty text below shows that the save cleared it.
    ASSERT_STRNE(ZantWAVGetLastError(), "");
    SaveSmall();
    EXPECT_STREQ(ZantWAVGetLastError(), "");
}

TEST_F(ProgramXML, NumbersAreWrittenInTheCLocale)
{
    // A locale with a decimal comma, built for this test when the system
    // has none.
    const std::string locales = Path("locales");
    std::filesystem::create_directory(locales);
    // The locale is built inside the test folder, so the test needs no locale installed on the
    // system. It skips if localedef fails.
    if (std::system(("localedef -i de_DE -f UTF-8 " + locales + "/de_DE.UTF-8 2>/dev/null").c_str()) != 0) {
        GTEST_SKIP() << "localedef cannot build de_DE.UTF-8";
    }
    // LOCPATH makes setlocale look in the test folder for the locale just built.
    setenv("LOCPATH", locales.c_str(), 1);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    // The probe confirms the decimal comma is in force, so the save below really runs under it.
    EXPECT_STREQ(probe, "1,5");
    const std::string path = SaveSmall();
    // The C locale and LOCPATH are restored before any check, so a failed check leaves neither
    // behind.
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    // The object version is still written with a point, as the property-list layout requires.
    EXPECT_NE(ReadText(path).find("<real>1.000000</real>"), std::string::npos);
    ExpectLoadsAs(path, Small());
}

TEST_F(ProgramXML, NeverReachesTheNetworkOrExternalEntities)
{
    // A listener on the loopback interface: a fetch of the document type or
    // of an entity would show as a connection.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Binding to port 0 lets the system pick a free port, which getsockname then reads back.
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x";

    const std::string secret = Path("secret.txt");
    WriteText(secret, "SECRET");
    const std::string path = SaveSmall();
    std::string xml = ReadText(path);
    // The header is replaced with an external DTD and an internal subset. That subset declares a
    // file entity, a network entity and a parameter entity, all pointing at the listener or at the
    // secret file.
    xml = ReplaceFirst(xml,
                       "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">",
                       "<!DOCTYPE plist SYSTEM \"" + url + ".dtd\" [\n<!ENTITY file SYSTEM \"file://" + secret +
                           "\">\n<!ENTITY net SYSTEM \"" + url + ".ent\">\n<!ENTITY % pe SYSTEM \"" + url +
                           ".pe\">\n%pe;\n]>");
    xml = SetValue(xml, "LoopName", 1, "<string>a&file;b&net;c</string>");
    WriteText(path, xml);

    CProgramFile& loaded = Hold();
    // The load may succeed or fail. If it succeeds, the name must not contain the secret file's
    // text.
    if (ZantWAVLoadProgramXML(path.c_str(), loaded)) {
        EXPECT_EQ(std::string(loaded.m_cSampleFiles[1].m_cInfo.m_szLoopName).find("SECRET"), std::string::npos);
    }
    pollfd pending = {listener, POLLIN, 0};
    // A connection still waiting after 200 ms means the loader fetched something from the
    // listener.
    EXPECT_EQ(poll(&pending, 1, 200), 0) << "the loader connected to " << url;
    close(listener);
}

// A device job writes the cache while the GUI thread reads program files:
// each thread reads the failure of its own call.
TEST(ZantWAVLastError, EachThreadKeepsTheTextOfItsOwnFailure)
{
    CProgramFile mine;
    ASSERT_FALSE(ZantWAVLoadProgramXML("/nonexistent/mine.vtp", mine));
    // This thread's failure text is kept so it can be compared after the other thread fails.
    const std::string before = ZantWAVGetLastError();
    ASSERT_FALSE(before.empty());
    std::string theirs;
    std::thread other([&] {
        CProgramFile program;
        EXPECT_FALSE(ZantWAVLoadProgramXML("/nonexistent/theirs.vtp", program));
        // The other thread's call sets its own text, which must name its own path.
        theirs = ZantWAVGetLastError();
    });
    other.join();
    EXPECT_NE(theirs.find("theirs.vtp"), std::string::npos) << theirs;
    // This thread still sees its own earlier message, untouched by the other thread's failure.
    EXPECT_EQ(ZantWAVGetLastError(), before);
}

}  // namespace
