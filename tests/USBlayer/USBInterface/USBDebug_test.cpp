/*
 * Tests the debug trace: flags read from the environment in any number base, a debug file that
 * takes over standard error, and dumps and header lines chosen by flag bits. The trace flags are
 * global, so each test that sets them clears them to 0 before it ends and the next test starts
 * with tracing off. Dump sets the flags through a TraceCapture, makes one dump call and hands back
 * what was written. The expectations give the bits' roles: 0x2 raw received, 0x4 frame sent, 0x8
 * frame received, 0x20 the text column, 0x40 and 0x80 shorter dumps, and 0x100 header lines.
 */
#include "USBDebug.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "LinkRig.h"
#include "TraceCapture.h"
#include "USBErrors.h"
#include "USBMessageTable.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Returns the text of one dump made under the given flags, or an empty string when the flags leave
// that dump type out.
std::string Dump(int flags, int type, const Bytes& bytes)
{
    TraceCapture trace(flags);
    USBDebug_dump(type, bytes.data(), static_cast<int>(bytes.size()));
    return trace.text();
}

TEST(USBDebug, FlagsFromTheEnvironmentTakeAnyBase)
{
    // Each string is read with its prefix deciding the base: "0x" or "0X" means hex and a leading
    // 0 means octal, so "014" is 12; text that is not a number gives 0.
    struct Case {
        const char* text;
        int flags;
    } cases[] = {{"0x4C", 0x4C}, {"12", 12}, {"014", 12}, {"0X8000", 0x8000}, {"junk", 0}};
    for (const Case& c : cases) {
        setenv("VTPRO_DEBUG_FLAGS", c.text, 1);
        USBDebug_init();
        EXPECT_EQ(USBDebug_get_flags(), c.flags) << c.text;
    }
    // Unsetting the variable leaves the flags as they are, so they are also cleared by hand.
    unsetenv("VTPRO_DEBUG_FLAGS");
    USBDebug_set_flags(0);
}

TEST(USBDebug, HexFlagsSelectFirstLinesOfFramesBothWays)
{
    setenv("VTPRO_DEBUG_FLAGS", "0x4C", 1);
    USBDebug_init();
    // The variable is removed straight after init, so the checks below show that the flags were
    // kept and are not read again.
    unsetenv("VTPRO_DEBUG_FLAGS");
    EXPECT_TRUE(USBDebug_test_flags(DEBUG_FRAME_SENT));
    EXPECT_TRUE(USBDebug_test_flags(DEBUG_FRAME_RECEIVED));
    EXPECT_TRUE(USBDebug_test_flags(DEBUG_FIRST_LINE));
    // 0x4C is 0x40 + 0x08 + 0x04, so neither raw bit is set.
    EXPECT_FALSE(USBDebug_test_flags(DEBUG_RAW_SENT | DEBUG_RAW_RECEIVED));
    USBDebug_set_flags(0);
}

TEST(USBDebug, DebugFileFromTheEnvironmentTakesStandardError)
{
    TraceCapture outer(0);  // restores standard error afterwards
    char name[] = "/tmp/vtpro_env_trace_XXXXXX";
    // Only the unique name is needed, so the descriptor mkstemp opens is closed at once.
    close(mkstemp(name));
    setenv("VTPRO_DEBUG_FILE", name, 1);
    setenv("VTPRO_DEBUG_FLAGS", "1024", 1);
    USBDebug_init();
    unsetenv("VTPRO_DEBUG_FILE");
    unsetenv("VTPRO_DEBUG_FLAGS");
    USBErrors_set_error(BAD_ETX, "x/y.cpp", 9);
    // Plain standard error output lands in the same file, which shows that standard error itself
    // was redirected and not just the trace.
    std::fprintf(stderr, "other output\n");
    std::fflush(stderr);
    USBDebug_set_flags(0);
    std::ifstream in(name);
    std::stringstream all;
    all << in.rdbuf();
    // The error line keeps only the last part of the source path: "x/y.cpp" becomes "y.cpp".
    EXPECT_EQ(all.str(), "ERROR -6987: BAD_ETX at y.cpp, line 9\nother output\n");
    std::remove(name);
}

TEST(USBDebug, UnwritableDebugFileLeavesStandardErrorAndSaysSoOnce)
{
    TraceCapture trace(DEBUG_ERRORS);
    USBDebug_set_stream("/nonexistent-folder/trace.txt");
    // The second failed attempt on the same path must not repeat the notice, and the error still
    // reaches the captured standard error.
    USBDebug_set_stream("/nonexistent-folder/trace.txt");
    USBErrors_set_error(BAD_ETX, "a.cpp", 1);
    const std::string text = trace.text();
    const std::string notice = "VTPRO_DEBUG_FILE: cannot write '/nonexistent-folder/trace.txt'";
    ASSERT_EQ(text.find(notice), 0u) << text;
    EXPECT_EQ(text.find(notice, 1), std::string::npos);
    EXPECT_NE(text.find("ERROR -6987: BAD_ETX at a.cpp, line 1\n"), std::string::npos);
}

TEST(USBDebug, AckSentWithHeadersAndFrameDumps)
{
    LinkRig rig;
    // 0x104 is headers plus frame-sent dumps, so the ack shows both its header and its bytes; "<="
    // marks a sent frame.
    TraceCapture trace(0x104);
    rig.link.rxseq = 5;
    rig.link.ack();
    EXPECT_EQ(trace.text(), "<={ACK/5}\n    0: F3 05 79\n");
}

TEST(USBDebug, ControlNamesAndTextColumn)
{
    const Bytes reset_request = {0xF1, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0xF2};
    // With 0x20, F1 and F2 print as "sx" and "ex" and unprintable bytes show as '.' in the text
    // column; the nine bytes leave 11 empty columns, padded with 33 spaces so the text column
    // stays in line.
    EXPECT_EQ(Dump(0x4 | 0x10 | 0x20, DEBUG_FRAME_SENT, reset_request),
              "<=\n    0: sx 00 01 00 00 00 00 01 ex" + std::string(33, ' ') + " .........\n");
    Bytes text(22, 'A');
    // 22 bytes make one full line of 20 and a second line at offset 20; this 0xF0 is printed as
    // hex, not as a name, and the 18 missing columns are padded.
    text[21] = 0xF0;
    std::string full_line;
    for (int i = 0; i < 20; ++i) {
        full_line += " 41";
    }
    EXPECT_EQ(Dump(0x8 | 0x20, DEBUG_FRAME_RECEIVED, text),
              "=>\n    0:" + full_line + " AAAAAAAAAAAAAAAAAAAA\n   20: 41 F0" + std::string(18 * 3, ' ') + " A.\n");
}

TEST(USBDebug, LongDumpsAreCutByTheirBits)
{
    Bytes bytes(150, 0x11);
    auto count_lines = [](const std::string& text) {
        size_t n = 0;
        for (char c : text)
            n += c == ':';
        return n;
    };
    // 150 bytes at 20 a line need 8 lines (offsets 0 to 140); 0x80 keeps 5 lines that begin at 0
    // and include offset 80, and 0x40 keeps only the first line. Colons are counted because these
    // dumps have no text column.
    EXPECT_EQ(count_lines(Dump(0x2, DEBUG_RAW_RECEIVED, bytes)), 8u);
    EXPECT_EQ(count_lines(Dump(0x2 | 0x80, DEBUG_RAW_RECEIVED, bytes)), 5u);
    EXPECT_EQ(count_lines(Dump(0x2 | 0x40, DEBUG_RAW_RECEIVED, bytes)), 1u);
    EXPECT_EQ(Dump(0x2 | 0x80, DEBUG_RAW_RECEIVED, bytes).substr(0, 11), "->\n    0: 1");
    EXPECT_NE(Dump(0x2 | 0x80, DEBUG_RAW_RECEIVED, bytes).find("\n   80:"), std::string::npos);
}

TEST(USBDebug, DumpOfAnUnselectedTypeIsSkipped)
{
    EXPECT_EQ(Dump(0x8, DEBUG_FRAME_SENT, {0xF3, 0x00, 0x74}), "");
    // Headers alone show raw traffic only.
    EXPECT_EQ(Dump(0x100, DEBUG_FRAME_SENT, {0xF3, 0x00, 0x74}), "");
    // A raw dump with headers alone gives just the decoded header line after the "<-" marker.
    EXPECT_EQ(Dump(0x100, DEBUG_RAW_SENT, {0xF3, 0x00, 0x74}), "<-{ACK/0}\n");
    // Once the frame-sent bit is also set, the header goes with the frame dump instead, so the raw
    // dump prints nothing.
    EXPECT_EQ(Dump(0x104, DEBUG_RAW_SENT, {0xF3, 0x00, 0x74}), "");
}

TEST(USBDebug, HeaderDecodes)
{
    struct Case {
        Bytes bytes;
        const char* line;
    } cases[] = {
        {{0xF1, 0x00, 0x71, 0x01, 0x07, 0x00, 0x03}, "->{STX/0 ID=RESP_USB_RESET Prog=1 Seq=7 Len=3}\n"},
        {{0xF1}, "->{STX *SHORT HEADER*}\n"},
        {{0xF1, 0x03, 0xD0, 0x62}, "->{STX/3 ID=RESP_LOADER Prog=USB_LOADER_ERASE_FLASH_SECTOR *SHORT HEADER*}\n"},
        {{0xF1, 0x01, 0x10, 0x02, 0x00, 0x0F},
         "->{STX/1 ID=REQ_FULL_PROGRAM_INFO_LIST Prog=2 Seq=0 Len=0x0F?? *SHORT HEADER*}\n"},
        {{0xF1, 0x02, 0xF0, 0x73, 0x00, 0x00, 0x00, 0x00}, "->{STX/2 ID=??? Prog=0 Seq=0 Len=0}\n"},
        {{0xF1, 0x02, 0x60, 0xF0, 0x70, 0x00, 0x01, 0x02}, "->{STX/2 ID=REQ_LOADER Prog=??? Seq=0 Len=258}\n"},
        {{0xF4, 0x07}, "->{NAK/7 *SHORT NAK*}\n"},
        {{0xF3}, "->{ACK *SHORT ACK*}\n"},
        {{0xF5}, "->{RESET *SHORT RESET*}\n"},
        {{0xF5, 0x09, 0xF3, 0x01, 0x75}, "->{RESET}{ACK/1}\n"},
        {{0xF3, 0x00, 0x74, 0xF1, 0x00, 0x71, 0x00, 0x00, 0x00, 0x00},
         "->{ACK/0}{STX/0 ID=RESP_USB_RESET Prog=0 Seq=0 Len=0}\n"},
        {{0x00, 0xF1}, "->\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Dump(0x100, DEBUG_RAW_RECEIVED, c.bytes), c.line);
    }
}

}  // namespace
