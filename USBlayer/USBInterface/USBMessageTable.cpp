/*
 * Maps protocol message ids and loader stage numbers to the spelling of their enumerators.
 * Messages sit in one table of id, stringised name and direction. find searches it linearly, and
 * both USBMessage_name and USBMessage_from_unit go through find. Loader stages are a plain array
 * indexed by the stage's offset from the first stage.
 */
#include "USBMessageTable.h"

namespace {

// One table row: the enum value, its enumerator spelling, and whether the unit sends it.
struct NamedId {
    int id;
    const char* name;
    bool from_unit;
};

// #id stringises the argument, so each name matches the enumerator written in the table.
#define TO_UNIT(id)    \
    {                  \
        id, #id, false \
    }
#define FROM_UNIT(id) \
    {                 \
        id, #id, true \
    }
// find returns the first entry with a matching id, so a duplicated id would hide its later row.
// DATA_PACKET is marked as sent by the unit, so USBMessage_from_unit is true for it.
const NamedId kMessages[] = {
    TO_UNIT(REQ_USB_RESET),
    TO_UNIT(REQ_FULL_PROGRAM_INFO_LIST),
    TO_UNIT(REQ_SINGLE_PROGRAM_INFO),
    TO_UNIT(REQ_GET_SINGLE_PROGRAM),
    TO_UNIT(REQ_PUT_SINGLE_PROGRAM),
    TO_UNIT(REQ_PUT_SINGLE_SAMPLE_INFO),
    TO_UNIT(REQ_ERASE_PROGRAM),
    TO_UNIT(REQ_ERASE_ALL),
    TO_UNIT(REQ_ERASE_SAMPLE),
    FROM_UNIT(DATA_PACKET),  // both ways
    TO_UNIT(REQ_LOADER),
    TO_UNIT(REQ_PROGRAM_PROTECT),
    TO_UNIT(REQ_CUSTOM_GROUP_SET),
    TO_UNIT(REQ_FLASH_USAGE_PERCENT),
    TO_UNIT(REQ_GET_ALL_PROGRAM_PROTECT),
    TO_UNIT(REQ_CUSTOM_GROUP_GET),
    TO_UNIT(REQ_UNIT_SAMPLE_RATE),
    FROM_UNIT(RESP_USB_RESET),
    FROM_UNIT(RESP_USB_ERROR),
    FROM_UNIT(RESP_FULL_PROGRAM_INFO_LIST),
    FROM_UNIT(RESP_SINGLE_PROGRAM_INFO),
    FROM_UNIT(RESP_GET_SINGLE_PROGRAM),
    FROM_UNIT(RESP_PUT_SINGLE_PROGRAM),
    FROM_UNIT(RESP_PUT_SINGLE_SAMPLE_INFO),
    FROM_UNIT(RESP_ERASE_PROGRAM),
    FROM_UNIT(RESP_ERASE_ALL),
    FROM_UNIT(RESP_ERASE_SAMPLE),
    FROM_UNIT(RESP_DATA_PACKET),
    FROM_UNIT(RESP_LOADER),
    FROM_UNIT(RESP_PROGRAM_PROTECT),
    FROM_UNIT(RESP_CUSTOM_GROUP_SET),
    FROM_UNIT(RESP_FLASH_USAGE_PERCENT),
    FROM_UNIT(RESP_GET_ALL_PROGRAM_PROTECT),
    FROM_UNIT(RESP_CUSTOM_GROUP_GET),
    FROM_UNIT(RESP_UNIT_SAMPLE_RATE),
    FROM_UNIT(RESP_DEBUG),
};
#undef TO_UNIT
#undef FROM_UNIT

#define STAGE(id) #id
// USBLoader_stage_name indexes this array by stage minus the first stage, so the entries must stay
// in value order with no gaps. For example, 0x66 gives index 6, which is
// "USB_SET_LOADER_START_ADDRESS".
const char* const kStages[] = {
    STAGE(USB_START_SOFTWARE_LOADER),     STAGE(USB_START_SOFTWARE_LOADER_RESP),
    STAGE(USB_LOADER_ERASE_FLASH_SECTOR), STAGE(USB_LOADER_ERASE_FLASH_SECTOR_RESP),
    STAGE(USB_SET_LOADER_LENGTH),         STAGE(USB_SET_LOADER_LENGTH_RESP),
    STAGE(USB_SET_LOADER_START_ADDRESS),  STAGE(USB_SET_LOADER_START_ADDRESS_RESP),
    STAGE(USB_SET_LOADER_DATA),           STAGE(USB_SET_LOADER_DATA_RESP),
    STAGE(USB_SEND_LOADER_CHECKSUM),      STAGE(USB_SEND_LOADER_CHECKSUM_RESP),
};
#undef STAGE

// Returns nullptr when no entry carries the id.
const NamedId* find(int id)
{
    for (const NamedId& entry : kMessages) {
        if (entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

const char* USBMessage_name(int id)
{
    const NamedId* entry = find(id);
    return entry != nullptr ? entry->name : nullptr;
}

bool USBMessage_from_unit(int id)
{
    const NamedId* entry = find(id);
    // An id missing from the table counts as not sent by the unit.
    return entry != nullptr && entry->from_unit;
}

const char* USBLoader_stage_name(int stage)
{
    // Keeps the index inside the array: 0x5F or 0x6C both give null.
    if (stage < USB_START_SOFTWARE_LOADER || stage > USB_SEND_LOADER_CHECKSUM_RESP) {
        return nullptr;
    }
    return kStages[stage - USB_START_SOFTWARE_LOADER];
}
