#pragma once

#include <array>
#include <memory>

class Responder;
class Serialisable;
class USBBridge;
class USBClock;

// The framed byte link to the unit: data frames with start and end bytes,
// byte stuffing, a checksum and a 7-bit sequence number; ACK and NAK frames
// with bounded resending; the RESET handshake; and one blocking transaction
// that sends a request and hands each accepted answer to a responder until the
// unit falls silent. One transaction at a time, on the calling thread.
class USBInterface {
public:
    static constexpr unsigned char ESC = 0xF0;
    static constexpr unsigned char STX = 0xF1;
    static constexpr unsigned char ETX = 0xF2;
    static constexpr unsigned char ACK = 0xF3;
    static constexpr unsigned char NAK = 0xF4;
    static constexpr unsigned char RESET = 0xF5;
    static constexpr unsigned char RESET_MAGIC = 0x09;

    static constexpr int TX_FRAME_SIZE = 4000;
    static constexpr int TX_STUFFED_SIZE = 8000;
    static constexpr int RX_BUFFER_SIZE = 32000;
    // Frame overhead: STX, sequence, five header bytes, checksum, ETX.
    static constexpr int FRAME_OVERHEAD = 9;
    static constexpr int MAX_TX_PAYLOAD = TX_FRAME_SIZE - FRAME_OVERHEAD;
    static constexpr int MAX_RX_PAYLOAD = 3968;
    // NAKs tolerated for one frame before giving up.
    static constexpr int MAX_RESENDS = 2;

    static constexpr int HANDSHAKE_PAUSE_MS = 1000;
    static constexpr int HANDSHAKE_WINDOW_S = 4;
    static constexpr int SILENCE_S = 2;
    // An exchange ends with EXCHANGE_TIMEOUT when the unit keeps the line
    // busy (stray bytes, repeats, rejected frames) without the responder
    // taking a frame for this long: a working unit answers within the
    // silence, so a minute is thirty times what it ever needs; the program's
    // job queue gives up on a job after 59 seconds without progress.
    static constexpr int STALL_LIMIT_S = 60;
    // No exchange lasts longer than this. The longest one a working unit
    // holds is a full program read or sent: 17,136,000 bytes of samples
    // (six loops of 351 beat quarters in all) in 4,326 data packets, each
    // allowed to come up to one second after the one before it without
    // ending the exchange by silence: 72 minutes; 80 leave room for the
    // records and a few resends.
    static constexpr int EXCHANGE_LIMIT_S = 80 * 60;

    // The real bridge through libftdi on the production clock.
    USBInterface();
    USBInterface(std::unique_ptr<USBBridge> bridge, std::shared_ptr<USBClock> clock);
    virtual ~USBInterface();
    USBInterface(const USBInterface&) = delete;
    USBInterface& operator=(const USBInterface&) = delete;

    int open();
    int close();
    // USB reset and purge of the bridge, sequence numbers restarted, RESET sent.
    int reset();
    // The RESET handshake, attempted for about five seconds: 0 once the unit
    // answered with exactly F5 09, else RESET_TIMEOUT.
    int reset_interface();

    // Builds and stuffs a data frame into txstuffed; sends it when send is true.
    int encode(int id, int prog, int seq, Serialisable& payload, bool send);
    // The same with a one-byte payload, not sent.
    int encode(int id, int prog, int seq, int byte);

    int write_data();
    int read_data();

    // Checksum of a data frame (first byte STX) or check byte of an ACK or NAK;
    // 0 for anything else. A data frame must hold its announced payload.
    static int checksum(const unsigned char* frame);

    int find_som(int seq);
    int next_byte(bool unstuff);
    int validate();
    int ack();
    int nak();

    // Sends the frame waiting in txstuffed and handles the unit's frames until
    // it has been silent for 1 to 2 seconds. 0 when the exchange completed (the
    // responder got what it needs, no resend limit was reached); otherwise the
    // failure's code, which is also the last error.
    int transact(Responder& responder);

    void debug_state(int ret);

    USBBridge& bridge() { return *m_bridge; }
    USBClock& clock() { return *m_clock; }

    // Link state, in the open so tests and the trace can see it.
    bool is_open = false;
    std::array<unsigned char, TX_FRAME_SIZE> txframe{};
    std::array<unsigned char, TX_STUFFED_SIZE> txstuffed{};
    int txlen = 0;
    // ACK, NAK and RESET are built here, so the data frame in flight stays
    // intact for a resend.
    std::array<unsigned char, 3> txcontrol{};
    std::array<unsigned char, RX_BUFFER_SIZE> rxbuf{};
    int rxlen = 0;
    int rxraw = 0;
    int rxmsg = 0;
    int rxptr = 0;
    int txseq = -1;
    int txtry = 0;
    int rxseq = -1;
    int nkseq = 0;
    bool txack = false;
    bool txnak = false;
    // The fault test's inverted bit is still in txstuffed.
    bool txfaulted = false;

private:
    int write_bytes(const unsigned char* data, int len);
    int write_control(unsigned char control, int seq);
    int validate_data();
    int receive_frames(Responder& responder, int& failure);
    int classify_frame(int& result, int& failure);
    int handle_nak(int seq, int& failure);
    int finish(Responder& responder, int failure);

    std::unique_ptr<USBBridge> m_bridge;
    std::shared_ptr<USBClock> m_clock;
};
