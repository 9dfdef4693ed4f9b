#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "UnitFrame.h"

// A change the emulated unit makes to its answers to one request, so tests can
// show how the PC copes with a unit that misbehaves at the message level.
class UnitInjection {
public:
    using Edit = std::function<void(std::vector<UnitFrame>& answers)>;

    explicit UnitInjection(Edit edit) : m_edit(std::move(edit)) {}
    void apply(std::vector<UnitFrame>& answers) const { m_edit(answers); }

    // One RESP_USB_ERROR carrying text instead of the answers.
    static UnitInjection error_text(const std::string& text);
    // One RESP_DEBUG instead of the answers.
    static UnitInjection debug();
    // Every answer goes out with another message id.
    static UnitInjection other_id(uint8_t id);
    // Answer number frame (0 first) gets a payload of size bytes: cut short,
    // or padded with filler bytes.
    static UnitInjection resize_payload(size_t frame, size_t size, uint8_t filler = 0xA5);
    // Only the first count answers go out.
    static UnitInjection keep_first(size_t count);
    // No answer at all.
    static UnitInjection silence() { return keep_first(0); }

private:
    Edit m_edit;
};
