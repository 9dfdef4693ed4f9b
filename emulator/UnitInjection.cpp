/*
 * Factories for UnitInjection edits: each captures its arguments by value in a lambda that apply
 * later runs on the list of answer frames built for one request.
 */
#include "UnitInjection.h"

#include "UnitMessageId.h"

namespace {
UnitFrame text_frame(uint8_t id, const std::string& text)
{
    return UnitFrame::make(id, 0, 0, std::vector<uint8_t>(text.begin(), text.end()));
}
}  // namespace

UnitInjection UnitInjection::error_text(const std::string& text)
{
    // All answers are replaced by one frame with prog and seq 0 and the text's bytes as payload.
    return UnitInjection(
        [text](std::vector<UnitFrame>& answers) { answers.assign(1, text_frame(UnitMessageId::ERROR_ANSWER, text)); });
}

UnitInjection UnitInjection::debug()
{
    return UnitInjection(
        [](std::vector<UnitFrame>& answers) { answers.assign(1, text_frame(UnitMessageId::DEBUG_ANSWER, "debug")); });
}

UnitInjection UnitInjection::other_id(uint8_t id)
{
    return UnitInjection([id](std::vector<UnitFrame>& answers) {
        for (UnitFrame& f : answers) {
            f.id = id;
        }
    });
}

UnitInjection UnitInjection::resize_payload(size_t frame, size_t size, uint8_t filler)
{
    return UnitInjection([frame, size, filler](std::vector<UnitFrame>& answers) {
        // An index past the last answer leaves the answers unchanged.
        if (frame < answers.size()) {
            answers[frame].payload.resize(size, filler);
        }
    });
}

UnitInjection UnitInjection::keep_first(size_t count)
{
    return UnitInjection([count](std::vector<UnitFrame>& answers) {
        // A count at or above the number of answers changes nothing.
        if (answers.size() > count) {
            answers.resize(count);
        }
    });
}
