#pragma once

// The five bytes after a data frame's sequence number; the payload follows
// directly in memory.
struct stUSBPacketHeader {
    unsigned char ID;
    unsigned char Prog;
    unsigned char Seq;
    unsigned char LenHi;
    unsigned char LenLo;
};
static_assert(sizeof(stUSBPacketHeader) == 5, "the header is five bytes on the wire");
