#pragma once

#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <ctime>
#include <string>

#include "CProgramFile.h"
#include "CSampleFile.h"

// One property-list document and its file, for one call: a save, a load,
// or a load followed by a save of the same file.
class XMLIO {
public:
    explicit XMLIO(const char* path);
    XMLIO(const XMLIO&) = delete;
    XMLIO& operator=(const XMLIO&) = delete;
    ~XMLIO();

    void SetObjectVersion(double version) { m_dObjectVersion = version; }

    // Writes the program (or the loop) to the path. The file is replaced
    // only once the whole document is on disk. False when it could not be
    // written, or, with a message, when the program holds a loop no reader
    // could take back.
    bool Save(const CProgramFile& program);
    bool Save(const CSampleFile& loop);

    // Reads a program file into program, which then holds one new sample
    // block (freed with CSampleMemoryAllocator::FreeSampleData). On false
    // the message is in the last-error text and program is as it was.
    bool Load(CProgramFile& program);
    // Records only: Load then reads and checks the program as usual and
    // sets its loops' records as the full load does, but decodes no sample
    // data and leaves every data pointer null.
    void SetRecordsOnly(bool recordsOnly) { m_bRecordsOnly = recordsOnly; }
    // Reads a loop file into loop, whose data pointer is then a new buffer
    // the caller owns (array delete). On false loop is as it was.
    bool Load(CSampleFile& loop);

    // Parses the file and finds the top dictionary.
    bool LoadPreamble();
    void LoadCleanup();
    // Starts a new document with its top dictionary, the creation time and
    // the object version.
    void SavePreamble();
    // Writes the document to the path and frees it.
    bool SaveCleanup();

    static const char* const PUBLIC_ID;
    static const char* const SYSTEM_ID;
    static const char* const TOP_DICT_XPATH;

private:
    void ReadCreationTime();
    bool FindTopValue(const char* key, xmlNode*& value);
    void SetParseError();
    bool WriteDocument();

    std::string m_path;
    xmlDoc* m_pDoc;
    xmlXPathContext* m_pContext;
    xmlXPathObject* m_pTopDict;
    xmlNode* m_pDict;
    time_t m_tCreationTime;
    double m_dObjectVersion;
    bool m_bRecordsOnly = false;
};
