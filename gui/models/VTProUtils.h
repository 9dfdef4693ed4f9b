#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class CProgramFile;

// Conversions between the values a program stores and the texts a musician
// reads, and the checks and exports over the file library. Stateless.
class VTProUtils {
public:
    // Loop names live in a fixed 100-byte UTF-8 field that the unit does not
    // terminate: the reader stops at the field's end, and bytes that are not
    // UTF-8 show as replacement characters.
    static wxString LoopName2String(const char* name);
    // Writes the text as UTF-8 with its terminator, cut on a character
    // boundary so it always fits; the rest of the field is zeroed.
    static void String2LoopName(const wxString& text, char* name);

    static wxString AutoPlay2String(bool autoPlay);
    static bool String2AutoPlay(const wxString& text);
    static wxString LoopMode2String(unsigned mode);
    static unsigned String2LoopMode(const wxString& text);

    static long Volume2Long(int step);
    static int Long2Volume(long dB);
    static wxString Volume2String(int step);

    static wxString Sync2String(int sync);
    static int Long2Sync(long sync);

    static wxString BeatQuarters2String(int quarters);
    static wxString BPM2String(int tenths);
    static wxString ProgramNumber2String(int number);

    static int LoopMask2Loop(int mask);
    static int BeatQuarters2Index(int quarters);
    static int Index2BeatQuarters(int index);
    static wxString Version2String(int version, int beta);

    // The status-line text of a WAV file's tempo against the six loop
    // lengths; *mask gets the loops the file fits (mask may be null).
    static wxString GetWAVInfo(const wxString& path, const int quarters[6], int* mask);
    // Writes the program file; a failed save leaves whatever was at the path.
    static bool ExportProgramXML(const CProgramFile& program, const wxString& path);
    // Writes the WAV files of the non-empty loops in mask, paths[i] being
    // loop i's file; a loop with an empty path is skipped. False, with
    // nothing written, unless there are exactly six paths; otherwise true
    // when every file attempted was written.
    static bool ExportSampleWAVs(const CProgramFile& program, const wxArrayString& paths, int mask,
                                 bool overwrite);

private:
    static int HighestBit(int value);
};
