#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "UnitFlash.h"
#include "UnitFrame.h"
#include "UnitInjection.h"
#include "UnitMessageHandler.h"
#include "UnitProgramWrite.h"

// The unit's message layer: its identity, its flash and the answer to every
// request the PC may send. Refused requests get RESP_USB_ERROR with a text.
class UnitProgramHandler : public UnitMessageHandler {
public:
    static constexpr size_t MAX_PACKET = 3962;
    static constexpr size_t MAX_ANSWER = 3968;

    UnitProgramHandler();

    void on_message(EmulatedUnit& unit, const UnitFrame& frame) override;
    void on_link_reset(EmulatedUnit& unit) override;

    // The answers to one request, before any injection.
    std::vector<UnitFrame> answer(const UnitFrame& request);

    UnitFlash& flash() { return m_flash; }
    const UnitFlash& flash() const { return m_flash; }

    // Keeps the flash in folder: loads it now (false when something in it was
    // damaged) and saves every change from then on.
    bool bind_folder(const std::string& folder);

    // The injection applies to the answers of the request with this id that
    // comes after skip more of them; each is used once, in the order given.
    void inject(uint8_t request, UnitInjection injection, int skip = 0);

    // Identity reported by the reset answer, and the sample rate.
    int version_major = 107;
    int version_minor = 2;
    std::string identification = "Vortel Pro emulated unit";
    float sample_rate = 96000.0f;

    // Ids of the requests received, in order.
    const std::vector<uint8_t>& requests() const { return m_requests; }

private:
    struct Pending {
        int skip;
        UnitInjection injection;
    };

    std::vector<UnitFrame> reset();
    std::vector<UnitFrame> program_list() const;
    std::vector<UnitFrame> program_records(uint8_t answer_id, const UnitFrame& request) const;
    std::vector<UnitFrame> get_program(const UnitFrame& request) const;
    std::vector<UnitFrame> put_program(const UnitFrame& request);
    std::vector<UnitFrame> data_packet(const UnitFrame& packet);
    std::vector<UnitFrame> put_sample_info(const UnitFrame& request);
    std::vector<UnitFrame> erase_program(const UnitFrame& request);
    std::vector<UnitFrame> erase_all();
    std::vector<UnitFrame> erase_sample(const UnitFrame& request);
    std::vector<UnitFrame> protect(const UnitFrame& request);
    std::vector<UnitFrame> custom_group_set(const UnitFrame& request);
    std::vector<UnitFrame> custom_group_get() const;
    std::vector<UnitFrame> flash_usage() const;
    std::vector<UnitFrame> sample_rate_answer() const;
    std::vector<UnitFrame> protection() const;
    // RESP_PUT_SINGLE_PROGRAM of 100: the unit wants data, or has all of it.
    std::vector<UnitFrame> finish_or_ask(std::vector<UnitFrame> answers);

    // A refusal when the program, loop or protection forbids the request.
    std::string check_program(int program, bool writes) const;
    void apply_injection(uint8_t request, std::vector<UnitFrame>& answers);
    void saved_program(int program);
    void saved_settings();

    UnitFlash m_flash;
    UnitProgramWrite m_write;
    std::string m_folder;
    std::map<uint8_t, std::deque<Pending>> m_injections;
    std::vector<uint8_t> m_requests;
};
