#pragma once

// Faults the emulated unit can be told to commit. Each is armed with a count:
// the number of times it is applied.
enum class UnitFault {
    // On the unit's next data frame transmissions:
    CorruptChecksum,  // checksum off by one
    BareControlByte,  // a bare control byte (the parameter, 0xF1..0xF5) after the id
    OversizeLength,   // the length announces 3,969 bytes
    WrongEtx,         // the closing byte is not ETX
    RepeatFrame,      // the frame goes out twice in a row
    SkipSequence,     // the sequence number is one too high
    SplitFrame,       // the frame is cut in two, delivered by two reads
    // On the unit's answers to the PC's data frames:
    BadAckCheck,     // the ACK carries a wrong check byte
    BadAckSequence,  // the ACK names another sequence number
    BadNakCheck,     // a NAK with a wrong check byte goes before the ACK
    BadNakSequence,  // a NAK naming a sequence number never sent goes before the ACK
    NakPcFrames,     // the PC's next data frames are rejected with a NAK
    // On everything the PC sends:
    Silent,  // the next frames of any kind get no reaction at all
    // On the answer to the PC's RESET:
    ResetWrongMagic,  // F5 08 instead of F5 09
    ResetExtraByte,   // F5 09 followed by one more byte
};
