/*
 * Answers each PC request from an in-memory flash, which can also be kept in a folder. on_message
 * logs the request id and calls answer(). answer() dispatches on the id and cancels any waiting
 * program write unless the request is a data packet. A queued injection may then alter the answers
 * before they are queued on the unit. A program write spans several requests: PUT_PROGRAM starts
 * it in m_write, DATA packets fill it, and the flash changes only once the last announced byte has
 * arrived. Each handler that changes programs or settings saves through saved_program or
 * saved_settings.
 */
#include "UnitProgramHandler.h"

#include <algorithm>
#include <cstring>

#include "EmulatedUnit.h"
#include "UnitLoopRecord.h"
#include "UnitMessageId.h"

namespace id = UnitMessageId;

namespace {

// Answers often carry a number in prog, such as a percentage or a version, so prog, seq and
// payload all default to empty.
UnitFrame frame(uint8_t message, int prog = 0, int seq = 0, std::vector<uint8_t> payload = {})
{
    return UnitFrame::make(message, prog, seq, std::move(payload));
}

// The text's bytes become the payload as they are, with no terminator; the request's program and
// seq are not echoed.
std::vector<UnitFrame> refuse(const std::string& text)
{
    return {frame(id::ERROR_ANSWER, 0, 0, std::vector<uint8_t>(text.begin(), text.end()))};
}

// One frame per step, with the step in the prog field. For example, {0, 50, 100} gives three
// answers carrying 0, 50 and 100.
std::vector<UnitFrame> percents(uint8_t answer, std::initializer_list<int> steps)
{
    std::vector<UnitFrame> out;
    for (int p : steps) {
        out.push_back(frame(answer, p));
    }
    return out;
}

// The bytes the unit sends for a loop: its stored samples, cut or filled with
// silence to what its record announces.
std::vector<uint8_t> loop_data(const UnitFlash::Loop& loop)
{
    // Starts from the stored samples. The resize then cuts them, or pads them with zeros, to the
    // record's announced byte count. For example, a record announcing 1000 frames needs 4000
    // bytes, so 3000 stored bytes get 1000 zero bytes appended.
    std::vector<uint8_t> data(loop.samples);
    // Records planted by tests may claim any length; the flash holds no more.
    data.resize(std::min(UnitLoopRecord::data_bytes(loop.record), UnitFlash::MAX_LOOP_BYTES), 0);
    return data;
}

}  // namespace

UnitProgramHandler::UnitProgramHandler() = default;

void UnitProgramHandler::on_message(EmulatedUnit& unit, const UnitFrame& request)
{
    // Logged before answering, so refused and unsupported requests also appear in requests().
    m_requests.push_back(request.id);
    std::vector<UnitFrame> answers = answer(request);
    // The handler has already acted on the flash by this point, so an injection alters only what
    // the PC receives.
    apply_injection(request.id, answers);
    for (UnitFrame& f : answers) {
        unit.queue_frame(std::move(f));
    }
}

void UnitProgramHandler::on_link_reset(EmulatedUnit&)
{
    // A link reset also abandons a half-received program write, so later DATA packets are refused.
    m_write.cancel();
}

bool UnitProgramHandler::bind_folder(const std::string& folder)
{
    // The folder is kept even when loading reports damage, so changes are still saved there
    // afterwards.
    m_folder = folder;
    return m_flash.load(folder);
}

void UnitProgramHandler::inject(uint8_t request, UnitInjection injection, int skip)
{
    m_injections[request].push_back(Pending{skip, std::move(injection)});
}

// Only the oldest pending injection for this id is considered. Its skip count drops once per
// matching request until it reaches zero. For example, skip 2 lets two requests pass untouched and
// alters the third; after that the next queued injection becomes the front.
void UnitProgramHandler::apply_injection(uint8_t request, std::vector<UnitFrame>& answers)
{
    auto it = m_injections.find(request);
    if (it == m_injections.end() || it->second.empty()) {
        return;
    }
    Pending& next = it->second.front();
    if (next.skip > 0) {
        --next.skip;
        return;
    }
    next.injection.apply(answers);
    it->second.pop_front();
}

std::vector<UnitFrame> UnitProgramHandler::answer(const UnitFrame& request)
{
    // Any request but a data packet ends a write that is still waiting.
    if (request.id != id::DATA) {
        m_write.cancel();
    }
    // Ids with no case here, LOADER among them, fall through to the refusal.
    switch (request.id) {
        case id::RESET:
            return reset();
        case id::PROGRAM_LIST:
            return program_list();
        case id::PROGRAM_INFO:
            return program_records(id::PROGRAM_INFO_ANSWER, request);
        case id::GET_PROGRAM:
            return get_program(request);
        case id::PUT_PROGRAM:
            return put_program(request);
        case id::PUT_SAMPLE_INFO:
            return put_sample_info(request);
        case id::ERASE_PROGRAM:
            return erase_program(request);
        case id::ERASE_ALL:
            return erase_all();
        case id::ERASE_SAMPLE:
            return erase_sample(request);
        case id::DATA:
            return data_packet(request);
        case id::PROTECT:
            return protect(request);
        case id::CUSTOM_GROUP_SET:
            return custom_group_set(request);
        case id::FLASH_USAGE:
            return flash_usage();
        case id::GET_PROTECTION:
            return protection();
        case id::CUSTOM_GROUP_GET:
            return custom_group_get();
        case id::SAMPLE_RATE:
            return sample_rate_answer();
        default:
            return refuse("request not supported");
    }
}

// Checks range first, then protection, and protection only when the request writes. An empty
// string means the request may proceed.
std::string UnitProgramHandler::check_program(int program, bool writes) const
{
    if (!UnitFlash::valid_program(program)) {
        return "program number out of range";
    }
    if (writes && m_flash.is_protected(program)) {
        return "program is protected";
    }
    return {};
}

std::vector<UnitFrame> UnitProgramHandler::reset()
{
    const std::vector<uint8_t> text(identification.begin(), identification.end());
    // The major version goes in the prog field and the minor in seq; a major version of exactly
    // 100 is reported as 0.
    return {frame(id::RESET_ANSWER, version_major == 100 ? 0 : version_major, version_minor, text)};
}

// Concatenates each program's loop records and never splits one program across frames. When adding
// a program would push the current frame past MAX_ANSWER, that frame is closed and a new one
// started. For example, with 906 bytes of records per program, four programs (3624 bytes) fit, and
// the fifth opens a second frame. Every frame carries PROGRAMS in prog.
std::vector<UnitFrame> UnitProgramHandler::program_list() const
{
    std::vector<UnitFrame> out;
    UnitFrame current = frame(id::PROGRAM_LIST_ANSWER, UnitFlash::PROGRAMS);
    for (int p = 0; p < UnitFlash::PROGRAMS; ++p) {
        std::vector<uint8_t> records;
        for (int n = 0; n < UnitFlash::LOOPS; ++n) {
            const std::vector<uint8_t>& r = m_flash.loop(p, n).record;
            records.insert(records.end(), r.begin(), r.end());
        }
        if (current.payload.size() + records.size() > MAX_ANSWER) {
            out.push_back(std::move(current));
            current = frame(id::PROGRAM_LIST_ANSWER, UnitFlash::PROGRAMS);
        }
        current.payload.insert(current.payload.end(), records.begin(), records.end());
    }
    out.push_back(std::move(current));
    return out;
}

// Reading needs no protection check. Bit n of the single payload byte selects loop n, and the
// selected records are appended in loop order. Bits at or above LOOPS select nothing.
std::vector<UnitFrame> UnitProgramHandler::program_records(uint8_t answer_id, const UnitFrame& request) const
{
    const std::string refusal = check_program(request.prog, false);
    if (!refusal.empty()) {
        return refuse(refusal);
    }
    if (request.payload.size() != 1) {
        return refuse("request without a loop mask");
    }
    UnitFrame out = frame(answer_id);
    for (int n = 0; n < UnitFlash::LOOPS; ++n) {
        if (request.payload[0] & (1 << n)) {
            const std::vector<uint8_t>& r = m_flash.loop(request.prog, n).record;
            out.payload.insert(out.payload.end(), r.begin(), r.end());
        }
    }
    return {out};
}

std::vector<UnitFrame> UnitProgramHandler::get_program(const UnitFrame& request) const
{
    std::vector<UnitFrame> out = program_records(id::GET_PROGRAM_ANSWER, request);
    // A refusal is recognised by its first frame's id. Past this check, program_records has
    // already confirmed that the payload holds exactly the one mask byte.
    if (out.front().id != id::GET_PROGRAM_ANSWER) {
        return out;
    }
    int counter = 0;
    for (int n = 0; n < UnitFlash::LOOPS; ++n) {
        if (!(request.payload[0] & (1 << n))) {
            continue;
        }
        const std::vector<uint8_t> data = loop_data(m_flash.loop(request.prog, n));
        // Each selected loop's bytes go out in DATA frames of at most MAX_PACKET bytes. For
        // example, 10000 bytes become packets of 3962, 3962 and 2076. The counter runs on across
        // loops and wraps after 255.
        for (size_t at = 0; at < data.size(); at += MAX_PACKET) {
            const size_t size = std::min(MAX_PACKET, data.size() - at);
            out.push_back(frame(id::DATA, request.prog, counter++ & 0xFF,
                                std::vector<uint8_t>(data.begin() + static_cast<long>(at),
                                                     data.begin() + static_cast<long>(at + size))));
        }
    }
    return out;
}

std::vector<UnitFrame> UnitProgramHandler::put_program(const UnitFrame& request)
{
    const std::string refusal = check_program(request.prog, true);
    if (!refusal.empty()) {
        return refuse(refusal);
    }
    // begin() clears any previous write before parsing, so a refused payload leaves no write
    // active.
    const std::string bad = m_write.begin(request.prog, request.payload);
    if (!bad.empty()) {
        return refuse(bad);
    }
    // The unit makes room first and reports how far it got.
    return finish_or_ask(percents(id::PUT_PROGRAM_ANSWER, {0, 25, 50}));
}

// When the announced loops need no sample bytes at all, the write is already complete here and is
// committed at once. Either way the answers end with a 100 step.
std::vector<UnitFrame> UnitProgramHandler::finish_or_ask(std::vector<UnitFrame> answers)
{
    if (m_write.done()) {
        const int program = m_write.program();
        m_write.commit(m_flash);
        saved_program(program);
    }
    answers.push_back(frame(id::PUT_PROGRAM_ANSWER, 100));
    return answers;
}

std::vector<UnitFrame> UnitProgramHandler::data_packet(const UnitFrame& packet)
{
    if (!m_write.active()) {
        return refuse("data packet without a program write");
    }
    // A refusal from accept() also abandons the write, so the PC has to start again with
    // PUT_PROGRAM.
    const std::string refusal = m_write.accept(packet);
    if (!refusal.empty()) {
        return refuse(refusal);
    }
    // Only the packet that completes the write commits it; every accepted packet still gets a
    // DATA_ANSWER.
    if (m_write.done()) {
        const int program = m_write.program();
        m_write.commit(m_flash);
        saved_program(program);
    }
    return {frame(id::DATA_ANSWER)};
}

std::vector<UnitFrame> UnitProgramHandler::put_sample_info(const UnitFrame& request)
{
    std::string refusal = check_program(request.prog, true);
    // The loop number travels in the seq field. Each check runs only while no earlier check has
    // refused, so the first failure's text is the one sent.
    if (refusal.empty() && !UnitFlash::valid_loop(request.seq)) {
        refusal = "loop number out of range";
    }
    if (refusal.empty() &&
        (request.payload.empty() ||
         UnitLoopRecord::length(request.payload.data(), request.payload.size()) != request.payload.size())) {
        refusal = "request does not hold one loop record";
    }
    if (refusal.empty() && UnitLoopRecord::data_bytes(request.payload) > UnitFlash::MAX_LOOP_BYTES) {
        refusal = "loop too long for the flash";
    }
    if (!refusal.empty()) {
        return refuse(refusal);
    }
    // Only the record is replaced; the stored samples stay, and loop_data later cuts or pads them
    // to the new announced length.
    m_flash.loop(request.prog, request.seq).record = request.payload;
    saved_program(request.prog);
    return {frame(id::PUT_SAMPLE_INFO_ANSWER)};
}

std::vector<UnitFrame> UnitProgramHandler::erase_program(const UnitFrame& request)
{
    const std::string refusal = check_program(request.prog, true);
    if (!refusal.empty()) {
        return refuse(refusal);
    }
    m_flash.erase_program(request.prog);
    saved_program(request.prog);
    return percents(id::ERASE_PROGRAM_ANSWER, {0, 50, 100});
}

std::vector<UnitFrame> UnitProgramHandler::erase_all()
{
    // Protected programs survive erasing everything.
    for (int p = 0; p < UnitFlash::PROGRAMS; ++p) {
        if (!m_flash.is_protected(p)) {
            m_flash.erase_program(p);
            // Only programs that were actually erased are saved. The answer's percent steps are
            // the same however many programs were erased.
            saved_program(p);
        }
    }
    return percents(id::ERASE_ALL_ANSWER, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
}

std::vector<UnitFrame> UnitProgramHandler::erase_sample(const UnitFrame& request)
{
    std::string refusal = check_program(request.prog, true);
    if (refusal.empty() && !UnitFlash::valid_loop(request.seq)) {
        refusal = "loop number out of range";
    }
    if (!refusal.empty()) {
        return refuse(refusal);
    }
    m_flash.erase_loop(request.prog, request.seq);
    saved_program(request.prog);
    return percents(id::ERASE_SAMPLE_ANSWER, {0, 100});
}

std::vector<UnitFrame> UnitProgramHandler::protect(const UnitFrame& request)
{
    // Protection is checked as a read, so a protected program can still be unprotected; a nonzero
    // seq protects it and zero clears protection.
    const std::string refusal = check_program(request.prog, false);
    if (!refusal.empty()) {
        return refuse(refusal);
    }
    m_flash.set_protected(request.prog, request.seq != 0);
    saved_settings();
    return {frame(id::PROTECT_ANSWER)};
}

std::vector<UnitFrame> UnitProgramHandler::custom_group_set(const UnitFrame& request)
{
    if (request.payload.size() != 6) {
        return refuse("custom group needs six lengths");
    }
    // The six payload bytes overwrite the stored group in order. The group is a setting, so it is
    // saved with the settings and not with a program.
    std::copy(request.payload.begin(), request.payload.end(), m_flash.custom_group().begin());
    saved_settings();
    return {frame(id::CUSTOM_GROUP_SET_ANSWER)};
}

std::vector<UnitFrame> UnitProgramHandler::custom_group_get() const
{
    const auto& g = m_flash.custom_group();
    return {frame(id::CUSTOM_GROUP_GET_ANSWER, 0, 0, std::vector<uint8_t>(g.begin(), g.end()))};
}

std::vector<UnitFrame> UnitProgramHandler::flash_usage() const
{
    // The percentage travels in the prog field, not the payload.
    return {frame(id::FLASH_USAGE_ANSWER, m_flash.usage_percent())};
}

std::vector<UnitFrame> UnitProgramHandler::protection() const
{
    return {frame(id::PROTECTION_ANSWER, 0, 0, m_flash.protection_bitmap())};
}

std::vector<UnitFrame> UnitProgramHandler::sample_rate_answer() const
{
    uint32_t bits = 0;
    // The float's bits go out least significant byte first, whatever the host's byte order. For
    // example, 96000.0f has the bits 0x47BB8000 and is sent as 00 80 BB 47.
    static_assert(sizeof bits == sizeof sample_rate, "the rate goes out as four bytes");
    std::memcpy(&bits, &sample_rate, sizeof bits);
    std::vector<uint8_t> bytes(4);
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(bits >> (8 * i));
    }
    return {frame(id::SAMPLE_RATE_ANSWER, 0, 0, bytes)};
}

void UnitProgramHandler::saved_program(int program)
{
    // Until bind_folder has set a folder, changes stay only in memory.
    if (!m_folder.empty()) {
        m_flash.save_program(m_folder, program);
    }
}

void UnitProgramHandler::saved_settings()
{
    if (!m_folder.empty()) {
        m_flash.save_settings(m_folder);
    }
}
