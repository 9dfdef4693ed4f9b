#pragma once

#include <memory>
#include <string>
#include <vector>

#include "EmulatedUnit.h"
#include "UnitLoader.h"
#include "UnitMessageHandler.h"
#include "UnitProgramHandler.h"

// A whole emulated unit: its link, its programs and its firmware loader.
// Kept in a folder, it finds there what it held before: the flash, the last
// firmware it was given (whose first bytes "VTFW", major, minor name the
// version it reports), and a text file "faults" with one fault a line, read
// when the unit is made:
//   refuse STAGE        the loader refuses that stage (status 0)
//   wrong-answer STAGE  the loader answers that stage with a wrong code
//   more-data           the loader keeps asking for data after the last block
//   ask-once-more       the loader asks for one block more after the last
//                       one, then gives its verdict
//   no-comeback         after programming the unit answers nothing more
//   test-mode           the boot sector may be erased
//   error-answer ID [N] the request with message id ID that comes after N
//                       more of them is answered with an error text
//   go-silent ID [N]    the request with message id ID that comes after N
//                       more of them, and everything after it, gets no
//                       reaction at all, as if the cable was pulled
// STAGE is the stage byte, e.g. 0x62.
class UnitDevice : public UnitMessageHandler {
public:
    static constexpr const char* FIRMWARE_FILE = "firmware.bin";
    static constexpr const char* FAULTS_FILE = "faults";

    // An empty folder keeps nothing between runs.
    explicit UnitDevice(const std::string& folder = "");
    ~UnitDevice() override;

    // The unit of a new device kept in folder; the device lives as long as the
    // pointer.
    static std::shared_ptr<EmulatedUnit> Open(const std::string& folder);

    void on_message(EmulatedUnit& unit, const UnitFrame& frame) override;
    void on_link_reset(EmulatedUnit& unit) override;
    bool hears(EmulatedUnit& unit, const UnitFrame& frame) override;

    EmulatedUnit& unit() { return m_unit; }
    UnitProgramHandler& programs() { return m_programs; }
    UnitLoader& loader() { return m_loader; }

    bool no_comeback = false;
    // Images programmed since the unit was made.
    int upgrades() const { return m_upgrades; }

private:
    void Programmed(EmulatedUnit& unit);
    void TakeVersion(const std::vector<uint8_t>& image);
    void ReadFirmware();
    void ReadFaults();

    EmulatedUnit m_unit;
    UnitProgramHandler m_programs;
    UnitLoader m_loader;
    std::string m_folder;
    int m_upgrades = 0;
    // The go-silent fault: the message id that ends the link (-1: none) and
    // how many of its requests are still heard first.
    int m_silent_id = -1;
    int m_silent_skip = 0;
};
