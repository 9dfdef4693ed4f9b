#pragma once

#include "Responder.h"

class LoaderFileSerialisable;
class USBInterface;

// Runs the unit's loader: each accepted stage answer makes it send the next
// stage's frame at once, from inside the transaction. Complete only once the
// unit accepted the checksum of the whole image.
class UpgradeFirmwareResponder : public Responder {
public:
    UpgradeFirmwareResponder(USBInterface* link, LoaderFileSerialisable* loader, int stage, int counter = 0);

    // Empty data blocks a unit may ask for after the image before its verdict.
    static constexpr int MAX_EMPTY_BLOCKS = 3;

    int respond(const stUSBPacketHeader& header) override;
    bool complete() override { return m_done; }

    int Stage() const { return m_stage; }
    int Counter() const { return m_counter; }

    // The stage that follows an accepted stage.
    static int NextStage(int stage);

private:
    int Send(int stage);

    USBInterface* m_link;
    LoaderFileSerialisable* m_loader;
    int m_stage;
    int m_counter;
    bool m_done = false;
    // Empty data blocks sent in a row since the image went out.
    int m_empty_blocks = 0;
};
