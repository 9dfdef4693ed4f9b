/*
 * Runs the unit's framed protocol over a bridge and a clock supplied at construction. encode
 * builds a frame in txframe and its stuffed wire form in txstuffed, and transact sends it.
 * transact then keeps reading into rxbuf, and receive_frames finds each frame start, unstuffs and
 * checks the frame in place (validate), and decides whether to ACK, NAK, resend or ignore it
 * (classify_frame). Each accepted data frame's header goes to the responder. txseq and rxseq
 * persist between transactions and restart only on reset or a reset request.
 */
#include "USBInterface.h"

#include "ByteSerialisable.h"
#include "FtdiBridge.h"
#include "Responder.h"
#include "Serialisable.h"
#include "USBBridge.h"
#include "USBClock.h"
#include "USBDebug.h"
#include "USBErrors.h"
#include "USBMessageTable.h"
#include "stUSBPacketHeader.h"

namespace {

// The six protocol bytes 0xF0 to 0xF5; any of these inside a frame must be escaped.
bool is_control(int byte)
{
    return byte >= USBInterface::ESC && byte <= USBInterface::RESET;
}

// Frame errors repaired by asking the unit to send again.
bool needs_nak(int result)
{
    switch (result) {
        case BAD_RESP_ID:
        case BAD_DATA_LENGTH:
        case BAD_STX_CHKSUM:
        case BAD_ETX:
        case END_OF_MESSAGE:
        case UNSTUFFED_RESET:
        case UNSTUFFED_NAK:
        case UNSTUFFED_ACK:
        case UNSTUFFED_ETX:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Stores the driver's text, then records FTDI_ERROR at the caller's line; the macro evaluates to
// FTDI_ERROR.
#define BRIDGE_FAILURE() USBErrors_set_error(USBErrors_set_ftdi_error(m_bridge->error_text()), __FILE__, __LINE__)

USBInterface::USBInterface() : USBInterface(std::make_unique<FtdiBridge>(), USBClock::from_environment()) {}

USBInterface::USBInterface(std::unique_ptr<USBBridge> bridge, std::shared_ptr<USBClock> clock)
    : m_bridge(std::move(bridge)), m_clock(std::move(clock))
{
    USBDebug_init();
}

USBInterface::~USBInterface()
{
    close();
}

int USBInterface::open()
{
    if (is_open) {
        return 0;
    }
    if (m_bridge->open() < 0) {
        return BRIDGE_FAILURE();
    }
    is_open = true;
    return 0;
}

int USBInterface::close()
{
    if (!is_open) {
        return 0;
    }
    if (m_bridge->close() < 0) {
        return BRIDGE_FAILURE();
    }
    is_open = false;
    return 0;
}

int USBInterface::reset()
{
    if (m_bridge->usb_reset() < 0) {
        return BRIDGE_FAILURE();
    }
    if (m_bridge->purge() < 0) {
        return BRIDGE_FAILURE();
    }
    // Both are set to -1 so that the next frame sent and the next frame expected are both numbered
    // 0.
    txseq = -1;
    rxseq = -1;
    return write_control(RESET, RESET_MAGIC);
}

int USBInterface::reset_interface()
{
    const long long t0 = m_clock->now_seconds();
    do {
        m_clock->sleep_ms(HANDSHAKE_PAUSE_MS);
        if (reset() < 0) {
            continue;
        }
        const int count = read_data();
        if (count <= 0) {
            continue;
        }
        rxraw = 0;
        find_som(-1);
        // A try succeeds only when the first frame is RESET with its magic and the read holds
        // exactly those two bytes. Anything else, including a failed reset or an empty read,
        // pauses and tries again.
        if (validate() == RESET && count == 2) {
            USBDebug_dump(DEBUG_FRAME_RECEIVED, rxbuf.data(), 2);
            return 0;
        }
    } while (m_clock->now_seconds() - t0 <= HANDSHAKE_WINDOW_S);
    return USB_ERROR(RESET_TIMEOUT);
}

int USBInterface::encode(int id, int prog, int seq, Serialisable& payload, bool send)
{
    // A reset request restarts the numbering, so it goes out as frame 0.
    if (id == REQ_USB_RESET) {
        txseq = -1;
        rxseq = -1;
    }
    const int previous_seq = txseq;
    const unsigned char previous_frame_seq = txframe[1];
    txseq = (txseq + 1) & 0x7F;
    txframe[0] = STX;
    txframe[1] = static_cast<unsigned char>(txseq);
    txframe[2] = static_cast<unsigned char>(id);
    txframe[3] = static_cast<unsigned char>(prog);
    txframe[4] = static_cast<unsigned char>(seq);
    int n = payload.serialise(txframe.data() + 7);
    if (n < 0 || n > MAX_TX_PAYLOAD) {
        // Nothing was built: the next frame must carry the number this one would
        // have had, or the unit would reject it as out of sequence.
        txseq = previous_seq;
        txframe[1] = previous_frame_seq;
        return USB_ERROR(n < 0 ? n : BAD_DATA_LENGTH);
    }
    // The length is big-endian: a 300-byte payload gives 1 then 44.
    txframe[5] = static_cast<unsigned char>(n / 256);
    txframe[6] = static_cast<unsigned char>(n % 256);
    txframe[7 + n] = static_cast<unsigned char>(checksum(txframe.data()));
    txframe[8 + n] = ETX;
    USBDebug_dump(DEBUG_FRAME_SENT, txframe.data(), n + FRAME_OVERHEAD);

    int out = 0;
    txstuffed[out++] = STX;
    // Every byte between STX and ETX is stuffed, checksum included. A control byte becomes ESC and
    // its low seven bits, so 0xF2 goes out as F0 72 and the receiver ORs 0x80 back. Even with
    // every byte doubled, the frame fits txstuffed's 8000 bytes.
    for (int i = 1; i <= 7 + n; ++i) {
        const unsigned char byte = txframe[i];
        if (is_control(byte)) {
            txstuffed[out++] = ESC;
            txstuffed[out++] = static_cast<unsigned char>(byte & 0x7F);
        } else {
            txstuffed[out++] = byte;
        }
    }
    txstuffed[out++] = ETX;
    txlen = out;
    txfaulted = false;

    if (send) {
        txtry = 0;
        return write_data();
    }
    // When the frame is not sent, the stuffed length is returned so that transact can send it
    // later.
    return txlen;
}

int USBInterface::encode(int id, int prog, int seq, int byte)
{
    ByteSerialisable payload(byte);
    return encode(id, prog, seq, payload, false);
}

int USBInterface::write_data()
{
    return write_bytes(txstuffed.data(), txlen);
}

int USBInterface::write_bytes(const unsigned char* data, int len)
{
    const int written = m_bridge->write(data, len);
    if (written < 0) {
        return BRIDGE_FAILURE();
    }
    USBDebug_dump(DEBUG_RAW_SENT, data, len);
    return written;
}

int USBInterface::write_control(unsigned char control, int seq)
{
    txcontrol[0] = control;
    txcontrol[1] = static_cast<unsigned char>(seq);
    int len = 2;
    if (control != RESET) {
        // ACK and NAK carry a check byte; RESET is just F5 09.
        txcontrol[2] = static_cast<unsigned char>(checksum(txcontrol.data()));
        len = 3;
    }
    USBDebug_dump(DEBUG_FRAME_SENT, txcontrol.data(), len);
    return write_bytes(txcontrol.data(), len);
}

int USBInterface::read_data()
{
    int count = m_bridge->read(rxbuf.data(), RX_BUFFER_SIZE);
    if (count < 0) {
        return BRIDGE_FAILURE();
    }
    if (count > RX_BUFFER_SIZE) {
        count = RX_BUFFER_SIZE;
    }
    if (count > 0) {
        USBDebug_dump(DEBUG_RAW_RECEIVED, rxbuf.data(), count);
        // rxlen changes only when bytes came, so an empty read leaves the previous length.
        rxlen = count;
    }
    return count;
}

int USBInterface::checksum(const unsigned char* frame)
{
    switch (frame[0]) {
        case STX: {
            // The frame must already be unstuffed, because the length is read from bytes 5 and 6.
            const int n = frame[5] * 256 + frame[6];
            unsigned long sum = 0;
            for (int i = 1; i <= 6 + n; ++i) {
                sum += frame[i];
            }
            // Folds the sum bytewise until it fits one byte: 0x1F3 gives 0xF3 + 0x01 = 0xF4. The
            // result can be a control byte, which is why encode stuffs the checksum too.
            while (sum > 255) {
                sum = (sum & 0xFF) + ((sum >> 8) & 0xFF) + ((sum >> 16) & 0xFF) + ((sum >> 24) & 0xFF);
            }
            return static_cast<int>(sum);
        }
        case ACK:
        case NAK: {
            // Folded to seven bits, so the check byte is never a control byte: ACK 0xF3 with
            // sequence 5 sums to 248, which folds to 120 + 1 = 121.
            int s = frame[0] + frame[1];
            while (s > 127) {
                s = (s & 0x7F) + (s >> 7);
            }
            return s;
        }
        default:
            return 0;
    }
}

int USBInterface::find_som(int seq)
{
    for (; rxraw < rxlen; ++rxraw) {
        const unsigned char byte = rxbuf[rxraw];
        // Control frames match on any sequence. A data frame must carry seq unless seq is -1.
        if (byte == ACK || byte == NAK || byte == RESET) {
            return byte;
        }
        if (byte == STX && (seq == -1 || (rxraw + 1 < rxlen && rxbuf[rxraw + 1] == seq))) {
            return byte;
        }
    }
    return USB_ERROR(NO_START_OF_MESSAGE);
}

int USBInterface::next_byte(bool unstuff)
{
    if (rxraw >= rxlen) {
        return END_OF_MESSAGE;
    }
    int byte = rxbuf[rxraw];
    if (unstuff) {
        if (byte == ESC) {
            // An ESC as the very last byte of the read ends the frame as incomplete.
            if (rxraw + 1 >= rxlen) {
                rxraw = rxlen;
                return END_OF_MESSAGE;
            }
            // Restores the control byte: F0 72 gives 0xF2.
            byte = rxbuf[++rxraw] | 0x80;
        } else if (byte > ESC && byte <= RESET) {
            // Left in place: a bare STX starts the next frame for find_som.
            return USB_ERROR(-byte);
        }
    }
    ++rxraw;
    // Unstuffed bytes are written back over the raw ones. rxptr never passes rxraw, so from rxmsg
    // on the buffer holds the clean frame that checksum and the responder read.
    rxbuf[rxptr++] = static_cast<unsigned char>(byte);
    return byte;
}

int USBInterface::validate()
{
    // rxmsg marks where the frame starts, for the checksum and for the header handed on.
    rxmsg = rxptr = rxraw;
    if (rxraw >= rxlen) {
        // An exhausted read yields 0, which receive_frames takes as the end of the read.
        return USB_ERROR(0);
    }
    const int first = next_byte(false);
    switch (first) {
        case RESET: {
            const int magic = next_byte(false);
            if (magic < 0) {
                return magic;
            }
            if (magic != RESET_MAGIC) {
                return USB_ERROR(BAD_RESET_MAGIC);
            }
            break;
        }
        case ACK:
        case NAK: {
            for (int i = 0; i < 2; ++i) {
                const int byte = next_byte(false);
                if (byte < 0) {
                    return byte;
                }
            }
            // ACK and NAK bytes are taken without unstuffing, and their check byte is compared
            // with checksum at the frame start.
            if (rxbuf[rxmsg + 2] != checksum(rxbuf.data() + rxmsg)) {
                return USB_ERROR(first == ACK ? BAD_ACK_CHKSUM : BAD_NAK_CHKSUM);
            }
            break;
        }
        case STX: {
            const int result = validate_data();
            if (result < 0) {
                return result;
            }
            break;
        }
        default:
            return USB_ERROR(BAD_MSG_ID);
    }
    USB_ERROR(0);
    return first;
}

int USBInterface::validate_data()
{
    const int seq = next_byte(false);
    if (seq < 0) {
        return seq;
    }
    const int id = next_byte(true);
    if (id < 0) {
        return id;
    }
    if (!USBMessage_from_unit(id)) {
        return USB_ERROR(BAD_RESP_ID);
    }
    int header[4];
    for (int& byte : header) {
        byte = next_byte(true);
        if (byte < 0) {
            return byte;
        }
    }
    // header holds prog, seq and the two length bytes. A length over MAX_RX_PAYLOAD is refused
    // before any payload is read.
    const int n = header[2] * 256 + header[3];
    if (n > MAX_RX_PAYLOAD) {
        return USB_ERROR(BAD_DATA_LENGTH);
    }
    int byte = 0;
    for (int i = 0; i <= n; ++i) {  // the payload, then the checksum
        byte = next_byte(true);
        if (byte < 0) {
            return byte;
        }
    }
    if (byte != checksum(rxbuf.data() + rxmsg)) {
        return USB_ERROR(BAD_STX_CHKSUM);
    }
    const int end = next_byte(false);
    if (end < 0) {
        return end;
    }
    if (end != ETX) {
        return USB_ERROR(BAD_ETX);
    }
    return 0;
}

int USBInterface::ack()
{
    return write_control(ACK, rxseq);
}

int USBInterface::nak()
{
    return write_control(NAK, nkseq);
}

int USBInterface::transact(Responder& responder)
{
    // The fault test inverts one bit of the stuffed frame so that the unit NAKs it; handle_nak
    // removes the bit before resending.
    if (USBDebug_test_flags(DEBUG_FAULT_TEST) && txlen > 5) {
        txstuffed[5] ^= 1;
        txfaulted = true;
    }
    txtry = 0;
    const int written = write_data();
    if (written < 0) {
        return written;
    }
    int failure = 0;
    long long last_heard = m_clock->now_seconds();
    const long long started = last_heard;
    long long last_progress = last_heard;
    int accepted = responder.accepted;
    for (;;) {
        const int count = read_data();
        if (count < 0) {
            return count;
        }
        if (count > 0) {
            last_heard = m_clock->now_seconds();
            const int result = receive_frames(responder, failure);
            if (result < 0) {
                return result;
            }
            // The frames just handled may have sent the unit more to do (a data
            // packet, a loader stage): its silence counts from then, not from
            // before our own work.
            last_heard = m_clock->now_seconds();
        } else {
            m_clock->idle();
        }
        const long long now = m_clock->now_seconds();
        if (now >= last_heard + SILENCE_S) {
            return finish(responder, failure);
        }
        // Progress is counted in frames the responder accepted, not in bytes, so repeats and
        // rejected frames do not hold off the stall limit.
        if (responder.accepted != accepted) {
            accepted = responder.accepted;
            last_progress = now;
        }
        if (now - last_progress >= STALL_LIMIT_S || now - started >= EXCHANGE_LIMIT_S) {
            return USB_ERROR(EXCHANGE_TIMEOUT);
        }
    }
}

int USBInterface::receive_frames(Responder& responder, int& failure)
{
    // Each read is parsed from its start. A frame cut off by the end of the read gives
    // END_OF_MESSAGE, which draws a NAK.
    rxraw = 0;
    while (rxraw < rxlen) {
        if (find_som(-1) < 0) {
            break;
        }
        txack = false;
        txnak = false;
        // The sequence number expected next: -1 gives 0, and 127 wraps to 0.
        nkseq = (rxseq + 1) & 0x7F;
        int result = validate();
        if (result == 0) {
            break;
        }
        USBDebug_dump(DEBUG_FRAME_RECEIVED, rxbuf.data() + rxmsg, rxptr - rxmsg);
        const int written = classify_frame(result, failure);
        if (written < 0) {
            return written;
        }
        debug_state(result);
        if (txnak) {
            const int sent = nak();
            return sent < 0 ? sent : 0;  // the rest of this read is dropped
        }
        if (txack) {
            const int sent = ack();
            if (sent < 0) {
                return sent;
            }
            // The header starts at the id, after STX and the sequence byte, in the unstuffed
            // frame.
            const auto* header = reinterpret_cast<const stUSBPacketHeader*>(rxbuf.data() + rxmsg + 2);
            const int answer = responder.respond(*header);
            if (answer < 0) {
                return answer;
            }
        }
    }
    return 0;
}

int USBInterface::classify_frame(int& result, int& failure)
{
    const int seq = rxbuf[rxmsg + 1];
    switch (result) {
        case STX:
            // A data frame with the expected number is accepted. A repeat of the last accepted
            // number gets neither ACK nor NAK and is not handed on. Any other number is NAKed with
            // the expected one.
            if (seq == nkseq) {
                txack = true;
                rxseq = seq;
            } else if (seq != rxseq) {
                txnak = true;
                result = BAD_STX_SEQUENCE;
            }
            return 0;
        case ACK:
            // A mismatched ACK is only recorded, and the exchange goes on.
            if (seq != txseq) {
                USB_ERROR(BAD_ACK_SEQUENCE);
            }
            return 0;
        case NAK:
            return handle_nak(seq, failure);
        default:
            // Other results are frame errors. Those listed in needs_nak ask for a resend; the
            // rest, such as an unescaped STX, are skipped and parsing resumes from the current
            // byte.
            txnak = needs_nak(result);
            return 0;
    }
}

int USBInterface::handle_nak(int seq, int& failure)
{
    if (seq != txframe[1]) {
        USB_ERROR(BAD_NAK_SEQUENCE);
        return 0;
    }
    // With MAX_RESENDS at 2, the first two NAKs each cause a resend. The third records
    // TRANSMIT_RETRY_FAILED in failure, and finish returns it once the unit falls silent.
    if (++txtry > MAX_RESENDS) {
        failure = USB_ERROR(TRANSMIT_RETRY_FAILED);
        return 0;
    }
    if (txfaulted) {
        txstuffed[5] ^= 1;
        txfaulted = false;
    }
    const int written = write_data();
    return written < 0 ? written : 0;
}

int USBInterface::finish(Responder& responder, int failure)
{
    if (failure != 0) {
        return USB_ERROR(failure);
    }
    if (!responder.complete()) {
        // Silence from the start, or silence part-way through the answer.
        return USB_ERROR(responder.accepted > 0 ? INCOMPLETE_ANSWER : NO_START_OF_MESSAGE);
    }
    USB_ERROR(0);
    return 0;
}

void USBInterface::debug_state(int ret)
{
    USBDebug_trace(DEBUG_LINK_STATE,
                   "ret=%d err='%s' txseq=%d txtry=%d txack=%d txnak=%d rxseq=%d nkseq=%d rxmsg=%d rxptr=%d "
                   "rxraw=%d rxlen=%d\n",
                   ret, USBErrors_get_error_string(), txseq, txtry, txack ? 1 : 0, txnak ? 1 : 0, rxseq, nkseq, rxmsg,
                   rxptr, rxraw, rxlen);
}
