/*
 * Emulates the firmware loader's session. answer applies the fault settings first and then accept,
 * which enforces the stage order through previous() and m_stage and checks each stage's payload.
 * Any refusal resets m_stage, so the PC must begin again with START. Data blocks are appended and
 * summed until m_length bytes have come. verdict then compares the sum with the checksum sent,
 * sets programmed() and ends the session.
 */
#include "UnitLoader.h"

#include "UnitLoopRecord.h"

namespace {

// RESP_LOADER: the stage answer in prog, the status in seq.
constexpr uint8_t LOADER_ANSWER = 0xD0;

UnitFrame stage_answer(int answer, int status)
{
    return UnitFrame::make(LOADER_ANSWER, answer, status);
}

uint32_t le32(const std::vector<uint8_t>& p)
{
    return UnitLoopRecord::get32(p, 0);
}

}  // namespace

// A session runs START, ERASE, ADDRESS, LENGTH, CHECKSUM, then DATA repeated; START and unknown
// stages give -1.
int UnitLoader::previous(int stage)
{
    switch (stage) {
        case ERASE:
            return START;
        case ADDRESS:
            return ERASE;
        case LENGTH:
            return ADDRESS;
        case CHECKSUM:
            return LENGTH;
        case DATA:
            return CHECKSUM;
        default:
            return -1;
    }
}

std::vector<uint8_t> UnitLoader::take_image()
{
    // Moving the image out also clears programmed(), so the same image is not reported twice.
    m_programmed = false;
    return std::move(m_image);
}

std::vector<UnitFrame> UnitLoader::answer(const UnitFrame& request)
{
    const int stage = request.prog;
    // Status 1, but with the request's own stage byte instead of stage + 1.
    if (wrong_answer.count(stage) != 0) {
        m_stage = 0;
        return {stage_answer(stage, 1)};
    }
    if (refuse.count(stage) != 0 || !accept(request)) {
        m_stage = 0;
        // A refusal is the next stage byte with status 0; a refused LENGTH (0x64) is answered 0x65
        // with status 0.
        return {stage_answer(stage + 1, 0)};
    }
    // Checked after accept, so the block that completes the image gets the verdict; with
    // ask_once_more that block is answered with a request for more, and the empty block after it
    // gets the verdict.
    if (stage == DATA && m_image.size() == m_length && !more_data) {
        if (!ask_once_more || m_asked_once_more) {
            return {verdict()};
        }
        m_asked_once_more = true;
    }
    return {stage_answer(stage + 1, 1)};
}

bool UnitLoader::accept(const UnitFrame& request)
{
    const int stage = request.prog;
    const int before = previous(stage);
    // START is always in order and restarts the session; DATA may follow itself.
    const bool in_order = stage == START || m_stage == before || (stage == DATA && m_stage == DATA);
    if (!in_order) {
        return false;
    }
    const std::vector<uint8_t>& p = request.payload;
    switch (stage) {
        case START:
            if (!p.empty()) {
                return false;
            }
            m_image.clear();
            m_erased.clear();
            m_programmed = false;
            m_sum = 0;
            m_counter = 0;
            m_asked_once_more = false;
            break;
        case ERASE:
            if (!accept_erase(p)) {
                return false;
            }
            break;
        case ADDRESS:
            if (p.size() != 4) {
                return false;
            }
            m_address = le32(p);
            break;
        case LENGTH:
            if (p.size() != 4 || le32(p) == 0 || le32(p) % 4 != 0 || le32(p) > MAX_IMAGE) {
                return false;
            }
            m_length = le32(p);
            break;
        case CHECKSUM:
            if (p.size() != 2) {
                return false;
            }
            // Little-endian: bytes 34 12 give 0x1234.
            m_checksum = static_cast<uint16_t>(p[0] | p[1] << 8);
            break;
        case DATA:
            if (!accept_data(request)) {
                return false;
            }
            break;
        default:
            return false;
    }
    m_stage = stage;
    return true;
}

bool UnitLoader::accept_erase(const std::vector<uint8_t>& payload)
{
    int last = -1;
    for (uint8_t byte : payload) {
        int sector = -1;
        for (int i = 0; i < 7; ++i) {
            // A byte counts only if it is 0x80 plus exactly one of bits 0 to 6; 0x84 is sector 2.
            if (byte == (0x80 | (1 << i))) {
                sector = i;
            }
        }
        // Sectors must rise strictly, so repeats, descending order and unknown bytes (sector -1)
        // are refused: 84 88 passes, 88 84 does not. An empty list is accepted.
        if (sector <= last || (byte == BOOT_SECTOR_ERASE && !test_mode)) {
            return false;
        }
        last = sector;
    }
    m_erased = payload;
    return true;
}

bool UnitLoader::accept_data(const UnitFrame& request)
{
    const size_t left = m_length - m_image.size();
    const std::vector<uint8_t>& p = request.payload;
    // An empty block is what the PC sends when asked for data after the
    // image; it is taken only then.
    if (request.seq != (m_counter & 0xFF) || p.size() > MAX_BLOCK || p.size() > left || (p.empty() && left != 0)) {
        return false;
    }
    m_image.insert(m_image.end(), p.begin(), p.end());
    for (uint8_t b : p) {
        m_sum += b;
    }
    ++m_counter;
    return true;
}

UnitFrame UnitLoader::verdict()
{
    // Only the low 16 bits of the running sum count; bytes FF and 02 sum to 0x0101.
    const bool good = static_cast<uint16_t>(m_sum & 0xFFFF) == m_checksum;
    m_programmed = good;
    m_stage = 0;
    return stage_answer(CHECKSUM_ANSWER, good ? 1 : 0);
}
