#include "UpgradeFirmwareResponder.h"

#include "LoaderFileSerialisable.h"
#include "USBDelegate.h"
#include "USBErrors.h"
#include "USBInterface.h"
#include "USBMessageTable.h"

UpgradeFirmwareResponder::UpgradeFirmwareResponder(USBInterface* link, LoaderFileSerialisable* loader, int stage,
                                                   int counter)
    : Responder(RESP_LOADER, loader), m_link(link), m_loader(loader), m_stage(stage), m_counter(counter)
{}

int UpgradeFirmwareResponder::NextStage(int stage)
{
    switch (stage) {
        case USB_START_SOFTWARE_LOADER:
            return USB_LOADER_ERASE_FLASH_SECTOR;
        case USB_LOADER_ERASE_FLASH_SECTOR:
            return USB_SET_LOADER_START_ADDRESS;
        case USB_SET_LOADER_START_ADDRESS:
            return USB_SET_LOADER_LENGTH;
        case USB_SET_LOADER_LENGTH:
            return USB_SEND_LOADER_CHECKSUM;
        default:
            return USB_SET_LOADER_DATA;
    }
}

int UpgradeFirmwareResponder::respond(const stUSBPacketHeader& header)
{
    const int r = init(header);
    if (r < 0) {
        return r;
    }
    const int answer = Prog;
    const int status = Seq;
    const bool in_data = m_stage == USB_SET_LOADER_DATA;
    if (m_done) {
        // The exchange was over; the unit has nothing more to say.
        return USB_ERROR(m_stage - LOADER_CODE_BASE);
    }
    if (answer == m_stage + 1) {
        if (status == 0) {
            return USB_ERROR(m_stage + 1 - LOADER_CODE_BASE);
        }
        if (in_data && m_loader->AllSent() && ++m_empty_blocks > MAX_EMPTY_BLOCKS) {
            // The whole image is out and the empty blocks did not satisfy the
            // unit: it has lost count.
            return USB_ERROR(m_stage - LOADER_CODE_BASE);
        }
        // After the last block, a request for more data gets an empty block.
        return Send(NextStage(m_stage));
    }
    if (in_data && answer == USB_SEND_LOADER_CHECKSUM_RESP) {
        if (status == 0) {
            return USB_ERROR(BAD_DATA_CHECKSUM_RESP);
        }
        if (!m_loader->AllSent()) {
            // A verdict on an image the unit has not all received.
            return USB_ERROR(m_stage - LOADER_CODE_BASE);
        }
        m_done = true;
        USBDelegate::progress = 100;
        return 0;
    }
    return USB_ERROR(m_stage - LOADER_CODE_BASE);
}

int UpgradeFirmwareResponder::Send(int stage)
{
    m_stage = stage;
    m_loader->SetStage(stage);
    const bool data = stage == USB_SET_LOADER_DATA;
    const int written = m_link->encode(REQ_LOADER, stage, data ? m_counter : 0, *m_loader, true);
    if (written < 0) {
        return written;
    }
    if (data) {
        m_counter = (m_counter + 1) & 0xFF;
    }
    USBDelegate::progress = m_loader->progress();
    return 0;
}
