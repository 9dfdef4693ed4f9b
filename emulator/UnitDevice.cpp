/*
 * Builds a whole device around one EmulatedUnit, acting as its message handler. Loader frames go
 * to UnitLoader, and every other frame cancels any loader session and goes to UnitProgramHandler.
 * Given a folder, the constructor restores the reported version from the saved firmware image and
 * arms the faults listed in the faults file. A finished programming writes the image back, raises
 * the upgrade count and may silence the unit. go-silent works through hears, which lets a set
 * number of matching requests through and then arms Silent for good.
 */
#include "UnitDevice.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "UnitInjection.h"
#include "UnitMessageId.h"

namespace fs = std::filesystem;

namespace {

// Long enough that nothing the PC sends is ever heard again.
constexpr int FOREVER = 1 << 30;

// Base 0 takes 0x62, 98 and 0142 alike as 98. Trailing characters or values outside 0..255 return
// false and leave stage unchanged.
bool parse_stage(std::istringstream& words, int& stage)
{
    std::string text;
    if (!(words >> text)) {
        return false;
    }
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 0);
    if (*end != '\0' || value < 0 || value > 255) {
        return false;
    }
    stage = static_cast<int>(value);
    return true;
}

}  // namespace

UnitDevice::UnitDevice(const std::string& folder) : m_folder(folder)
{
    m_unit.set_handler(this);
    // Without a folder no files are read, but the handler is still set.
    if (m_folder.empty()) {
        return;
    }
    std::error_code ec;
    // A failed create is ignored, and the reads below then find no files.
    fs::create_directories(m_folder, ec);
    m_programs.bind_folder(m_folder);
    ReadFirmware();
    ReadFaults();
}

UnitDevice::~UnitDevice()
{
    // m_unit is destroyed last among the members, so clearing the handler first leaves it holding
    // no pointer into a device being taken apart.
    m_unit.set_handler(nullptr);
}

std::shared_ptr<EmulatedUnit> UnitDevice::Open(const std::string& folder)
{
    auto device = std::make_shared<UnitDevice>(folder);
    // Aliasing constructor: the pointer to the unit shares ownership of the device, so the device
    // lives while any copy exists.
    return std::shared_ptr<EmulatedUnit>(device, &device->unit());
}

void UnitDevice::on_message(EmulatedUnit& unit, const UnitFrame& frame)
{
    if (frame.id != UnitMessageId::LOADER) {
        m_loader.cancel();
        m_programs.on_message(unit, frame);
        return;
    }
    // Answers are queued in order without delay, and the unit sends them one at a time.
    for (UnitFrame& answer : m_loader.answer(frame)) {
        unit.queue_frame(std::move(answer));
    }
    if (m_loader.programmed()) {
        Programmed(unit);
    }
}

void UnitDevice::on_link_reset(EmulatedUnit& unit)
{
    m_loader.cancel();
    m_programs.on_link_reset(unit);
}

bool UnitDevice::hears(EmulatedUnit& unit, const UnitFrame& frame)
{
    // Example: "go-silent 0x10 2" lets two 0x10 requests through. The third gets no ACK, and
    // nothing after it gets a reaction either.
    if (frame.id != m_silent_id) {
        return true;
    }
    if (m_silent_skip > 0) {
        --m_silent_skip;
        return true;
    }
    // Clearing the id keeps hears from arming Silent twice. The FOREVER count then swallows every
    // later event.
    m_silent_id = -1;
    unit.inject(UnitFault::Silent, FOREVER);
    return false;
}

void UnitDevice::Programmed(EmulatedUnit& unit)
{
    const std::vector<uint8_t> image = m_loader.take_image();
    ++m_upgrades;
    TakeVersion(image);
    if (!m_folder.empty()) {
        std::ofstream out(fs::path(m_folder) / FIRMWARE_FILE, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    if (no_comeback) {
        unit.inject(UnitFault::Silent, FOREVER);
    }
}

void UnitDevice::TakeVersion(const std::vector<uint8_t>& image)
{
    // Fewer than six bytes, or another tag, leaves the version as it was.
    if (image.size() >= 6 && image[0] == 'V' && image[1] == 'T' && image[2] == 'F' && image[3] == 'W') {
        m_programs.version_major = image[4];
        m_programs.version_minor = image[5];
    }
}

void UnitDevice::ReadFirmware()
{
    std::ifstream in(fs::path(m_folder) / FIRMWARE_FILE, std::ios::binary);
    if (!in) {
        return;
    }
    // Only the six header bytes are read, so a shorter file changes nothing.
    std::vector<uint8_t> head(6);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    if (in.gcount() == static_cast<std::streamsize>(head.size())) {
        TakeVersion(head);
    }
}

void UnitDevice::ReadFaults()
{
    std::ifstream in(fs::path(m_folder) / FAULTS_FILE);
    std::string line;
    // Unknown names, and lines whose stage fails to parse, are skipped. Repeated refuse or
    // wrong-answer lines add stages.
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        int stage = 0;
        if (name == "refuse" && parse_stage(words, stage)) {
            m_loader.refuse.insert(stage);
        } else if (name == "wrong-answer" && parse_stage(words, stage)) {
            m_loader.wrong_answer.insert(stage);
        } else if (name == "more-data") {
            m_loader.more_data = true;
        } else if (name == "ask-once-more") {
            m_loader.ask_once_more = true;
        } else if (name == "no-comeback") {
            no_comeback = true;
        } else if (name == "test-mode") {
            m_loader.test_mode = true;
        } else if (name == "error-answer" && parse_stage(words, stage)) {
            int skip = 0;
            // A missing or bad N leaves 0, and negative values are clamped to 0.
            words >> skip;
            m_programs.inject(static_cast<uint8_t>(stage), UnitInjection::error_text("FLASH_WRITE_FAILED"),
                              std::max(skip, 0));
        } else if (name == "go-silent" && parse_stage(words, stage)) {
            int skip = 0;
            words >> skip;
            // A later go-silent line replaces an earlier one.
            m_silent_id = stage;
            m_silent_skip = std::max(skip, 0);
        }
    }
}
