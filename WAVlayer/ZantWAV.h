#pragma once

#include "CProgramFile.h"
#include "CSampleFile.h"
#include "CSampleInfo.h"
#include "ZantWAVExport.h"

// The file library's flat interface. Every function that loads, saves or
// rewrites a file empties the last-error text first; the others leave it.
extern "C" {

ZANTWAV_API void ZantWAVSetSampleRate(float rate);
ZANTWAV_API const char* ZantWAVGetLastError();

ZANTWAV_API bool ZantWAVIsWAVFile(const char* path);
ZANTWAV_API bool ZantWAVAnalyseWAVFile(const char* path, float out[8]);
ZANTWAV_API bool ZantWAVLoadSampleWAV(const char* path, CSampleFile& loop);
ZANTWAV_API bool ZantWAVSaveSampleWAV(const CSampleFile& loop, const char* path);

ZANTWAV_API bool ZantWAVLoadProgramXML(const char* path, CProgramFile& program);
// Reads a program file as ZantWAVLoadProgramXML does, refusing the same
// files, but without decoding the sample data: the program's records are
// those a full load gives, and it holds no sample block.
ZANTWAV_API bool ZantWAVLoadProgramRecordsXML(const char* path, CProgramFile& program);
ZANTWAV_API bool ZantWAVSaveProgramXML(const CProgramFile& program, const char* path);
ZANTWAV_API bool ZantWAVLoadSampleXML(const char* path, CSampleFile& loop);
ZANTWAV_API bool ZantWAVSaveSampleXML(const CSampleFile& loop, const char* path);
ZANTWAV_API bool ZantWAVUpdateProgramXML(const char* path, const CSampleInfo& info);
ZANTWAV_API bool ZantWAVEraseSampleXML(const char* path, int loop);
ZANTWAV_API bool ZantWAVSetProgramNumberXML(const char* path, int number);

ZANTWAV_API bool ZantWAVApplySyncOffset(CSampleFile& loop);

}  // extern "C"
