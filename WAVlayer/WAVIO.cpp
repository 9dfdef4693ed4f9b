#include "WAVIO.h"

#include <fcntl.h>
#include <samplerate.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "AtomicFile.h"
#include "CProgramFile.h"
#include "ZantWAVState.h"

namespace {

const char* const kErrOpen = "Failed to open WAV file";
const char* const kErrFormat = "16 bit stereo WAV format only";
const char* const kErrTooBig = "WAV length too big";
const char* const kErrRead = "Failed to read WAV data";
const char* const kErrConvert = "Failed to convert sample rate";
const char* const kErrTempo = "Tempo out of range (60-240 BPM)";
const char* const kErrCreate = "Failed to create WAV data";
const char* const kErrWriteLength = "WAV write length mismatch";

constexpr int kChannels = 2;
constexpr int kExportRate = 44100;
// Tempo limits in tenths of a BPM.
constexpr double kMinTempoTenths = 600.0;
constexpr double kMaxTempoTenths = 2400.0;

using SndFile = std::unique_ptr<SNDFILE, int (*)(SNDFILE*)>;

// Opens without blocking and hands the descriptor to libsndfile only when it
// is a regular file: a FIFO or a device named like a WAV file would
// otherwise stall the caller, which is usually the GUI thread.
SndFile OpenRegularFile(const std::string& path, int flags, int mode, SF_INFO& info)
{
    SndFile none(nullptr, sf_close);
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        return none;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return none;
    }
    // libsndfile closes the descriptor itself, on failure too.
    return SndFile(sf_open_fd(fd, mode, &info, SF_TRUE), sf_close);
}

SndFile OpenForReading(const std::string& path, SF_INFO& info)
{
    info = SF_INFO{};
    return OpenRegularFile(path, O_RDONLY, SFM_READ, info);
}

// libsndfile writes through the temporary file's descriptor and leaves it
// open, so that the file is flushed and renamed only once it is complete.
SndFile CreateForWriting(const AtomicFile& file)
{
    SF_INFO info{};
    info.samplerate = kExportRate;
    info.channels = kChannels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    return SndFile(sf_open_fd(file.Descriptor(), SFM_WRITE, &info, SF_FALSE), sf_close);
}

// Each field of the format is taken out whole and compared, so that a
// related type such as WAVE_FORMAT_EXTENSIBLE or RF64 does not pass.
bool IsAcceptedInput(const SF_INFO& info)
{
    return (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV
        && (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16
        && info.channels == kChannels && info.samplerate > 0 && info.frames >= 0;
}

template <typename T>
bool Allocate(std::vector<T>& buffer, uint64_t count)
{
    try {
        if (count > buffer.max_size()) {
            return false;
        }
        buffer.resize(static_cast<std::size_t>(count));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

bool IsUsableRatio(double ratio)
{
    return std::isfinite(ratio) && src_is_valid_ratio(ratio) != 0;
}

// One call over the whole input; out is cut to the frames generated.
bool Resample(std::vector<float>& in, double ratio, uint64_t capacityFrames, std::vector<float>& out)
{
    const uint64_t inFrames = in.size() / kChannels;
    if (!IsUsableRatio(ratio) || !Allocate(out, capacityFrames * kChannels)) {
        return false;
    }
    if (inFrames == 0 || capacityFrames == 0) {
        out.clear();
        return true;
    }
    SRC_DATA data{};
    data.data_in = in.data();
    data.data_out = out.data();
    data.input_frames = static_cast<long>(inFrames);
    data.output_frames = static_cast<long>(capacityFrames);
    data.end_of_input = 1;
    data.src_ratio = ratio;
    if (src_simple(&data, SRC_SINC_MEDIUM_QUALITY, kChannels) != 0) {
        return false;
    }
    out.resize(static_cast<std::size_t>(data.output_frames_gen) * kChannels);
    return true;
}

bool ToShorts(const std::vector<float>& in, std::vector<short>& out)
{
    if (in.size() > static_cast<std::size_t>(INT_MAX) || !Allocate(out, in.size())) {
        return false;
    }
    if (!in.empty()) {
        src_float_to_short_array(in.data(), out.data(), static_cast<int>(in.size()));
    }
    return true;
}

bool ReadShorts(SNDFILE* file, sf_count_t frames, std::vector<short>& out)
{
    return Allocate(out, static_cast<uint64_t>(frames) * kChannels)
        && sf_readf_short(file, out.data(), frames) == frames;
}

bool ReadFloats(SNDFILE* file, sf_count_t frames, std::vector<float>& out)
{
    return Allocate(out, static_cast<uint64_t>(frames) * kChannels)
        && sf_readf_float(file, out.data(), frames) == frames;
}

// The tempo in tenths of a BPM at which a loop of beatQuarters lasts length
// frames at audioRate. Computed in double from exact integers: a tempo that
// is exactly a whole tenth comes out as that tenth, not one below it.
bool TempoTenths(uint64_t length, uint32_t beatQuarters, double audioRate, uint16_t& tenths)
{
    if (length == 0 || beatQuarters == 0) {
        return false;
    }
    // A beat is four beat quarters, so BPM = 60 / (length / audioRate /
    // (beatQuarters / 4)) = 15 x beatQuarters x audioRate / length.
    const double value = 150.0 * beatQuarters * audioRate / static_cast<double>(length);
    if (!(value >= kMinTempoTenths && value <= kMaxTempoTenths)) {
        return false;
    }
    tenths = static_cast<uint16_t>(std::floor(value));
    return true;
}

// The figure Analyse gives for a file of frames at fileRate in a loop of
// beatQuarters: the tempo, ANALYSE_TOO_LONG, or 0 outside 60 to 240 BPM.
float AnalysedTempo(sf_count_t frames, int fileRate, double audioRate, uint32_t beatQuarters)
{
    const double length = std::floor(static_cast<double>(frames) * audioRate / fileRate);
    if (length > CProgramFile::BufferLengthFor(beatQuarters)) {
        return WAVIO::ANALYSE_TOO_LONG;
    }
    if (frames == 0) {
        return 0.0f;
    }
    const double bpm = static_cast<double>(fileRate) * 60.0 * beatQuarters / static_cast<double>(frames) * 0.25;
    return (bpm >= 60.0 && bpm <= 240.0) ? static_cast<float>(bpm) : 0.0f;
}

// Decodes the open file at the unit's audio rate into interleaved frames.
// Returns null on success, else the failure text.
const char* Decode(SNDFILE* file, const SF_INFO& info, double ratio, std::vector<short>& frames)
{
    if (ratio == 1.0) {
        return ReadShorts(file, info.frames, frames) ? nullptr : kErrRead;
    }
    if (!IsUsableRatio(ratio)) {
        return kErrConvert;
    }
    std::vector<float> in;
    if (!ReadFloats(file, info.frames, in)) {
        return kErrRead;
    }
    const double outSamples = std::floor(static_cast<double>(info.frames) * kChannels * ratio);
    std::vector<float> out;
    if (!Resample(in, ratio, static_cast<uint64_t>(outSamples) / kChannels, out)) {
        return kErrConvert;
    }
    in = std::vector<float>();
    return ToShorts(out, frames) ? nullptr : kErrConvert;
}

}  // namespace

WAVIO::WAVIO(const char* path, float rate)
    : m_path(path ? path : ""), m_rate(rate)
{
}

bool WAVIO::Load(CSampleFile& loop)
{
    SF_INFO info;
    SndFile file = OpenForReading(m_path, info);
    if (!file) {
        return ZantWAVRefuse("%s", kErrOpen);
    }
    if (!IsAcceptedInput(info)) {
        return ZantWAVRefuse("%s", kErrFormat);
    }
    const double audioRate = static_cast<double>(m_rate) * 0.5;
    const double ratio = audioRate / info.samplerate;
    // A loop without sample memory holds nothing.
    const double capacity = loop.m_pSampleData ? loop.m_cInfo.m_dwBufferLength : 0;
    if (!(std::floor(static_cast<double>(info.frames) * ratio) <= capacity)) {
        return ZantWAVRefuse("%s", kErrTooBig);
    }
    // Decoded into scratch first: a refused import leaves the loop as it was.
    std::vector<short> frames;
    if (const char* error = Decode(file.get(), info, ratio, frames)) {
        return ZantWAVRefuse("%s", error);
    }
    file.reset();
    const uint64_t length = frames.size() / kChannels;
    uint16_t tenths = 0;
    if (!TempoTenths(length, loop.m_cInfo.m_wNumBeatQuarters, audioRate, tenths)) {
        return ZantWAVRefuse("%s", kErrTempo);
    }
    std::copy(frames.begin(), frames.end(), loop.m_pSampleData);
    loop.m_cInfo.m_dwSampleLength = static_cast<uint32_t>(length);
    loop.m_cInfo.m_wRecTempo = tenths;
    loop.m_cInfo.m_ucEmpty = 0;
    return true;
}

bool WAVIO::Save(const CSampleFile& loop)
{
    // Never more than the buffer holds, whatever SampleLength claims.
    const uint64_t n = std::min(loop.m_cInfo.m_dwSampleLength, loop.m_cInfo.m_dwBufferLength);
    if (n > 0 && !loop.m_pSampleData) {
        return ZantWAVRefuse("%s", kErrConvert);
    }
    const double ratio = 2.0 * kExportRate / m_rate;
    std::vector<float> in;
    if (n * kChannels > static_cast<uint64_t>(INT_MAX) || !Allocate(in, n * kChannels)) {
        return ZantWAVRefuse("%s", kErrConvert);
    }
    if (n > 0) {
        src_short_to_float_array(loop.m_pSampleData, in.data(), static_cast<int>(n * kChannels));
    }
    // Room for the whole loop at 44.1 kHz, however the unit's rate relates
    // to it, so an export is never cut short.
    const uint64_t capacity = static_cast<uint64_t>(std::ceil(static_cast<double>(n) * ratio)) + 1;
    std::vector<float> out;
    std::vector<short> frames;
    if (!Resample(in, ratio, capacity, out) || !ToShorts(out, frames)) {
        return ZantWAVRefuse("%s", kErrConvert);
    }
    // Replaced as a whole, like a program file: a failed export keeps the
    // old file, and a link at the path is replaced, not written through.
    AtomicFile target(m_path);
    if (!target.Open()) {
        return ZantWAVRefuse("%s", kErrCreate);
    }
    SndFile file = CreateForWriting(target);
    if (!file) {
        return ZantWAVRefuse("%s", kErrCreate);
    }
    const sf_count_t count = static_cast<sf_count_t>(frames.size() / kChannels);
    if (sf_writef_short(file.get(), frames.data(), count) != count) {
        return ZantWAVRefuse("%s", kErrWriteLength);
    }
    // Closing writes the header's final lengths.
    const bool closed = sf_close(file.release()) == 0;
    if (!closed || !target.Commit()) {
        return ZantWAVRefuse("%s", kErrCreate);
    }
    return true;
}

bool WAVIO::Analyse(float* out)
{
    SF_INFO info;
    SndFile file = OpenForReading(m_path, info);
    if (!file) {
        return false;
    }
    file.reset();
    if (!IsAcceptedInput(info)) {
        out[0] = ANALYSE_UNUSABLE_FORMAT;
        return true;
    }
    const double audioRate = static_cast<double>(m_rate) * 0.5;
    for (int i = 0; i < NUM_ANALYSED_LENGTHS; ++i) {
        out[i] = AnalysedTempo(info.frames, info.samplerate, audioRate, 1u << i);
    }
    return true;
}

bool WAVIO::IsWAV()
{
    SF_INFO info;
    const SndFile file = OpenForReading(m_path, info);
    return file && IsAcceptedInput(info);
}
