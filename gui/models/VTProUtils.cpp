#include "VTProUtils.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include "CProgramFile.h"
#include "CSampleInfo.h"
#include "ComposerConstants.h"
#include "ZantWAV.h"

namespace {

const wxUniChar REPLACEMENT_CHARACTER(0xFFFD);
const wchar_t* const FRACTIONS[4] = {L"", L"\u00BC", L"\u00BD", L"\u00BE"};

// Length of the UTF-8 sequence at s (at most n bytes), or 0 when it is not a
// well-formed one (stray continuation, overlong form, surrogate, beyond
// U+10FFFF, cut short).
size_t DecodeUTF8(const unsigned char* s, size_t n, wxUint32& cp)
{
    const unsigned char lead = s[0];
    size_t len;
    wxUint32 min;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        len = 2, min = 0x80, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        len = 3, min = 0x800, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        len = 4, min = 0x10000, cp = lead & 0x07;
    } else {
        return 0;
    }
    if (len > n)
        return 0;
    for (size_t i = 1; i < len; ++i) {
        if ((s[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// A sibling file to write into before it replaces path; created empty with
// the permissions a new file gets, so a rename keeps the usual mode. Its
// name is hidden (a leading dot): a save cut short by a crash leaves a file
// that the arranger and the file browser never take for a program or loop.
wxString CreateSiblingFile(const wxString& path)
{
    const wxFileName target(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const wxString hidden = wxString::Format(".%s.%ld-%d.part", target.GetFullName(), long(getpid()), attempt);
        const wxString name = wxFileName(target.GetPath(), hidden).GetFullPath();
        const int fd = open(name.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            return name;
        }
        if (errno != EEXIST)
            break;
    }
    return wxString();
}

// Saves into a file beside path and moves it over path only once complete,
// so a failed save never costs the file that was there.
template <typename Save>
bool SaveThenReplace(const wxString& path, Save save)
{
    const wxString part = CreateSiblingFile(path);
    if (part.empty())
        return false;
    struct stat existing;
    if (stat(path.fn_str(), &existing) == 0)
        chmod(part.fn_str(), existing.st_mode & 07777);
    if (!save(part) || rename(part.fn_str(), path.fn_str()) != 0) {
        wxRemoveFile(part);
        return false;
    }
    return true;
}

}  // namespace

wxString VTProUtils::LoopName2String(const char* name)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(name);
    const size_t n = strnlen(name, CSampleInfo::NAME_LENGTH);
    wxString text;
    for (size_t i = 0; i < n;) {
        wxUint32 cp = 0;
        const size_t len = DecodeUTF8(bytes + i, n - i, cp);
        if (len == 0) {
            text += REPLACEMENT_CHARACTER;
            ++i;
        } else {
            text += wxUniChar(cp);
            i += len;
        }
    }
    return text;
}

void VTProUtils::String2LoopName(const wxString& text, char* name)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    size_t len = utf8.length();
    const size_t room = CSampleInfo::NAME_LENGTH - 1;
    if (len > room) {
        len = room;
        // Step back over continuation bytes so no character is split.
        while (len > 0 && (static_cast<unsigned char>(utf8.data()[len]) & 0xC0) == 0x80)
            --len;
    }
    std::memset(name, 0, CSampleInfo::NAME_LENGTH);
    std::memcpy(name, utf8.data(), len);
}

// Texts and values meet through the tables' indices, so a text reads back
// as the value it was made from however the translations stood when the
// tables were filled.
wxString VTProUtils::AutoPlay2String(bool autoPlay)
{
    return PLAY_MODES[autoPlay ? 0 : 1];
}

bool VTProUtils::String2AutoPlay(const wxString& text)
{
    return text == PLAY_MODES[0];
}

wxString VTProUtils::LoopMode2String(unsigned mode)
{
    if (mode < WXSIZEOF(LOOP_MODES))
        return LOOP_MODES[mode];
    return wxString::Format("%u", mode);
}

unsigned VTProUtils::String2LoopMode(const wxString& text)
{
    for (unsigned mode = 0; mode < WXSIZEOF(LOOP_MODES); ++mode) {
        if (text == LOOP_MODES[mode])
            return mode;
    }
    return 0;
}

long VTProUtils::Volume2Long(int step)
{
    return long(step) - 15;
}

int VTProUtils::Long2Volume(long dB)
{
    return int(dB + 15);
}

wxString VTProUtils::Volume2String(int step)
{
    const int dB = step - 15;
    const wxString value = dB != 0 ? wxString::Format("%+d", dB) : wxString("0");
    return value + " " + _("dB");
}

wxString VTProUtils::Sync2String(int sync)
{
    const int bar = sync / 32 + 1;
    const int step = sync % 32 + 1;
    return wxString::Format("%s%d-%d%s", bar <= 9 ? " " : "", bar, step, step <= 9 ? " " : "");
}

int VTProUtils::Long2Sync(long sync)
{
    return int(sync);
}

wxString VTProUtils::BeatQuarters2String(int quarters)
{
    const int whole = quarters / 4;
    const int rest = quarters % 4;
    wxString text;
    if (whole != 0)
        text << whole;
    if (rest > 0)
        text += FRACTIONS[rest];
    return text;
}

wxString VTProUtils::BPM2String(int tenths)
{
    return wxString::Format("%g", tenths / 10.0);
}

wxString VTProUtils::ProgramNumber2String(int number)
{
    if (static_cast<unsigned>(number) <= CProgramFile::MAX_PROGRAM)
        return wxString::Format("P-%02d", number + 1);
    return "P-  ";
}

int VTProUtils::HighestBit(int value)
{
    int index = 0;
    for (unsigned bits = static_cast<unsigned>(value) >> 1; bits != 0; bits >>= 1)
        ++index;
    return index;
}

int VTProUtils::LoopMask2Loop(int mask)
{
    return HighestBit(mask);
}

int VTProUtils::BeatQuarters2Index(int quarters)
{
    return HighestBit(quarters);
}

int VTProUtils::Index2BeatQuarters(int index)
{
    if (index < 0 || index > 30)
        return 0;
    return 1 << index;
}

wxString VTProUtils::Version2String(int version, int beta)
{
    wxString text = wxString::Format("%d.%02d", version / 100, version % 100);
    if (beta != 0)
        text << "b" << beta;
    return text;
}

wxString VTProUtils::GetWAVInfo(const wxString& path, const int quarters[6], int* mask)
{
    if (mask)
        *mask = 0;
    if (path.empty())
        return wxString();
    float figures[8] = {};
    if (!ZantWAVAnalyseWAVFile(path.fn_str(), figures))
        return wxString();
    if (figures[0] < -1.0f)
        return "Not 16 bit stereo WAV";

    wxString parts;
    bool tooLong = false;
    bool inRangeOrUnused = false;
    for (int i = 0; i < 8; ++i) {
        const int q = 1 << i;
        const float f = figures[i];
        if (f < 0.0f)
            tooLong = true;
        else if (f >= 0.0f)
            inRangeOrUnused = true;
        if (f <= 0.0f)
            continue;
        int first = -1;
        for (int j = 0; j < 6 && first < 0; ++j) {
            if (quarters[j] == q)
                first = j;
        }
        if (first < 0)
            continue;
        parts += wxString::Format(" %.1f(%s %s)", f, BeatQuarters2String(q), _("Beats"));
        for (int k = first; k < 6 && mask; ++k) {
            if (quarters[k] == q)
                *mask |= 1 << k;
        }
    }
    if (!parts.empty())
        return _("BPM") + ":" + parts;
    if (tooLong && inRangeOrUnused)
        return _("WAV too long or BPM out of range");
    if (tooLong)
        return _("WAV too long");
    if (inRangeOrUnused)
        return _("BPM out of range");
    return wxString();
}

bool VTProUtils::ExportProgramXML(const CProgramFile& program, const wxString& path)
{
    return SaveThenReplace(path, [&program](const wxString& part) {
        return ZantWAVSaveProgramXML(program, part.fn_str());
    });
}

bool VTProUtils::ExportSampleWAVs(const CProgramFile& program, const wxArrayString& paths, int mask,
                                  bool overwrite)
{
    // Paths are by loop index: any other count means the caller mixed up
    // which file belongs to which loop.
    if (paths.size() != size_t(CProgramFile::NUM_LOOPS))
        return false;
    bool ok = true;
    for (int i = 0; i < CProgramFile::NUM_LOOPS; ++i) {
        const CSampleFile& loop = program.GetSampleFile(i);
        // An empty path is a loop the caller has no file for.
        if (!(mask & (1 << i)) || loop.m_cInfo.m_ucEmpty != 0 || paths[i].empty())
            continue;
        if (!overwrite && wxFileExists(paths[i]))
            continue;
        const bool saved = SaveThenReplace(paths[i], [&loop](const wxString& part) {
            return ZantWAVSaveSampleWAV(loop, part.fn_str());
        });
        ok = ok && saved;
    }
    return ok;
}
