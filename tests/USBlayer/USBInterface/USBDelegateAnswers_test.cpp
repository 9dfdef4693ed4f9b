// How every operation takes a unit that answers wrongly: its error message,
// a debug frame, another id, or silence.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CProgramFile.h"
#include "USBErrors.h"
#include "USBMessageTable.h"
#include "UnitRig.h"

namespace {

// One delegate operation: its name for failure messages, the request id the unit's injections
// attach to, and a call that returns the operation's success.
struct Operation {
    const char* name;
    uint8_t request;
    std::function<bool(USBDelegate&)> run;
};

std::vector<Operation> Operations()
{
    // The lambdas capture nothing, so the output arrays are statics that stay valid after
    // Operations returns; 99 entries cover programs 0 to 98, and number 99 is refused elsewhere.
    static CProgramFile list[99];
    static bool flags[99];
    return {
        {"list", REQ_FULL_PROGRAM_INFO_LIST, [](USBDelegate& d) { return d.GetProgramList(list); }},
        {"info", REQ_SINGLE_PROGRAM_INFO,
         [](USBDelegate& d) {
             CProgramFile p;
             // Mask 63 sets all six loop bits, so every loop of program 3 is asked for.
             return d.GetProgramInfo(3, p, 63);
         }},
        {"send", REQ_PUT_SINGLE_PROGRAM,
         [](USBDelegate& d) {
             CProgramFile p(3);
             return d.SendProgram(p, 63);
         }},
        {"sample info", REQ_PUT_SINGLE_SAMPLE_INFO,
         [](USBDelegate& d) {
             CSampleInfo info;
             info.m_wProgram = 3;
             return d.SetSampleInfo(info);
         }},
        {"protect", REQ_PROGRAM_PROTECT, [](USBDelegate& d) { return d.ProtectProgram(4, true); }},
        {"protection", REQ_GET_ALL_PROGRAM_PROTECT, [](USBDelegate& d) { return d.GetProgramProtect(flags); }},
        {"erase all", REQ_ERASE_ALL, [](USBDelegate& d) { return d.EraseAllPrograms(); }},
        {"erase program", REQ_ERASE_PROGRAM, [](USBDelegate& d) { return d.EraseProgram(3); }},
        {"erase loop", REQ_ERASE_SAMPLE, [](USBDelegate& d) { return d.EraseSample(3, 2); }},
        {"flash usage", REQ_FLASH_USAGE_PERCENT,
         [](USBDelegate& d) {
             int percent = -1;
             return d.GetFlashUsage(percent);
         }},
        {"custom get", REQ_CUSTOM_GROUP_GET,
         [](USBDelegate& d) {
             stCustomGroup g{};
             return d.GetCustomLoopGroup(g);
         }},
        {"custom set", REQ_CUSTOM_GROUP_SET,
         [](USBDelegate& d) {
             // Every lambda builds its own input on each run, so operations run against different
             // rigs do not share state.
             stCustomGroup g{{1, 2, 3, 4, 5, 6}};
             return d.SetCustomLoopGroup(g);
         }},
    };
}

TEST(USBDelegateAnswers, EveryOperationSucceedsAgainstAWillingUnit)
{
    // One rig serves every operation in turn, so each must also leave the unit able to take the
    // next, with the error code back at 0.
    UnitRig rig;
    ASSERT_TRUE(rig.Prepare());
    for (const Operation& op : Operations()) {
        EXPECT_TRUE(op.run(*rig.device)) << op.name << ": " << USBErrors_get_error_string();
        EXPECT_EQ(USBErrors_get_error(), 0) << op.name;
    }
}

TEST(USBDelegateAnswers, UnitErrorMessageFailsWithItsOwnText)
{
    for (const Operation& op : Operations()) {
        SCOPED_TRACE(op.name);
        // A fresh rig for each operation keeps one operation's injection away from the next.
        UnitRig rig;
        ASSERT_TRUE(rig.Prepare());
        // The unit's own error text is passed through unchanged, under the one code -6000.
        rig.programs.inject(op.request, UnitInjection::error_text("flash is tired"));
        EXPECT_FALSE(op.run(*rig.device));
        EXPECT_EQ(USBErrors_get_error(), -6000);
        EXPECT_STREQ(USBErrors_get_error_string(), "flash is tired");
    }
}

TEST(USBDelegateAnswers, DebugFrameOrAnotherIdIsAnUnexpectedResponse)
{
    for (const Operation& op : Operations()) {
        // A debug frame and a reply with a different id each count as an unexpected response id.
        for (const UnitInjection& wrong : {UnitInjection::debug(), UnitInjection::other_id(RESP_LOADER)}) {
            SCOPED_TRACE(op.name);
            UnitRig rig;
            ASSERT_TRUE(rig.Prepare());
            rig.programs.inject(op.request, wrong);
            EXPECT_FALSE(op.run(*rig.device));
            EXPECT_EQ(USBErrors_get_error(), UNEXPECTED_RESPONSE_ID);
            EXPECT_STREQ(USBErrors_get_error_string(), "UNEXPECTED_RESPONSE_ID");
            // At least one frame was acknowledged, so the failure came from the delegate's id
            // check and not from the link.
            EXPECT_GE(rig.unit->stats().frames_acked, 1);  // the link took the frame
        }
    }
}

TEST(USBDelegateAnswers, SilenceIsAFailureNeverASuccess)
{
    for (const Operation& op : Operations()) {
        SCOPED_TRACE(op.name);
        UnitRig rig;
        ASSERT_TRUE(rig.Prepare());
        // With no answer at all, the read ends with NO_START_OF_MESSAGE instead of going through
        // as success.
        rig.programs.inject(op.request, UnitInjection::silence());
        EXPECT_FALSE(op.run(*rig.device));
        EXPECT_EQ(USBErrors_get_error(), NO_START_OF_MESSAGE);
    }
}

TEST(USBDelegateAnswers, NumbersOutOfRangeAreRefusedBeforeAnythingIsSent)
{
    // The frame carries a program in one byte: 300 would reach program 44.
    UnitRig rig;
    ASSERT_TRUE(rig.Prepare());
    CProgramFile p;
    CSampleInfo loop6;
    loop6.m_wProgram = 3;
    loop6.m_wID = 6;
    struct Case {
        const char* name;
        std::function<bool()> run;
    };
    // Each case goes past a range: programs run 0 to 98, so 99, -212 and 300 fall outside, and
    // loops run 0 to 5, so index 6 falls outside, whether given as an argument or as the record's
    // m_wID.
    const Case cases[] = {
        {"read 99", [&] { return rig.device->GetProgramInfo(99, p, 63); }},
        {"read -212", [&] { return rig.device->GetProgram(-212, p, 63); }},
        {"write 300", [&] { return rig.device->SendProgram(CProgramFile(300), 63); }},
        {"erase 300", [&] { return rig.device->EraseProgram(300); }},
        {"erase loop 6", [&] { return rig.device->EraseSample(4, 6); }},
        {"protect 99", [&] { return rig.device->ProtectProgram(99, true); }},
        {"loop record 6", [&] { return rig.device->SetSampleInfo(loop6); }},
    };
    // The count of frames the unit accepted must stay the same, which shows each check runs before
    // anything goes out.
    const int before = rig.unit->stats().pc_frames_accepted;
    for (const Case& c : cases) {
        EXPECT_FALSE(c.run()) << c.name;
        EXPECT_EQ(USBErrors_get_error(), BAD_PROGRAM_NUMBER) << c.name;
    }
    EXPECT_EQ(rig.unit->stats().pc_frames_accepted, before);
}

TEST(USBDelegateAnswers, UnitRefusesProtectedPrograms)
{
    UnitRig rig;
    ASSERT_TRUE(rig.Prepare());
    struct Case {
        const char* name;
        std::function<bool()> run;
    };
    const Case cases[] = {
        {"write protected", [&] { return rig.device->SendProgram(CProgramFile(5), 63); }},
        {"erase protected", [&] { return rig.device->EraseProgram(5); }},
        {"erase loop of protected", [&] { return rig.device->EraseSample(5, 0); }},
    };
    // Protection is set first; after that the unit refuses the write and both erases of program 5
    // with code -6000 and its own text.
    ASSERT_TRUE(rig.device->ProtectProgram(5, true));
    for (const Case& c : cases) {
        EXPECT_FALSE(c.run()) << c.name;
        EXPECT_EQ(USBErrors_get_error(), -6000) << c.name;
        EXPECT_STREQ(USBErrors_get_error_string(), "program is protected") << c.name;
    }
}

}  // namespace
