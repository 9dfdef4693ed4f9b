#include "XMLIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <libxml/parser.h>
#include <libxml/xmlsave.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>

#include "AtomicFile.h"
#include "CSampleMemoryAllocator.h"
#include "PlistDict.h"
#include "ProgramFileXML.h"
#include "SampleFileXML.h"
#include "ZantWAVState.h"

namespace {

// Blank text between elements is dropped; nothing is fetched from the
// network, no external subset or entity is loaded and none is expanded;
// parse errors reach the caller through the last-error text, not standard
// error.
const int PARSE_OPTIONS = XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOERROR |
                          XML_PARSE_NOWARNING;

// Writes all of a chunk or fails: libxml2's own descriptor writer takes a
// short write at the end of a document for success and loses the rest.
int WriteAll(void* context, const char* buffer, int length)
{
    const int fd = *static_cast<int*>(context);
    int done = 0;
    while (done < length) {
        const ssize_t wrote = ::write(fd, buffer + done, static_cast<size_t>(length - done));
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return -1;
        }
        done += static_cast<int>(wrote);
    }
    return length;
}

int CloseNothing(void*)
{
    return 0;
}

// Keeps the tail of a path so the message fits the last-error text, cut at
// the start of a UTF-8 character so the text stays displayable.
std::string FittingPath(const std::string& path, size_t room)
{
    if (path.size() <= room) {
        return path;
    }
    size_t start = path.size() - (room - 3);
    while (start < path.size() && (static_cast<unsigned char>(path[start]) & 0xC0) == 0x80) {
        ++start;
    }
    return "..." + path.substr(start);
}

}  // namespace

const char* const XMLIO::PUBLIC_ID = "-//Apple Computer//DTD PLIST 1.0//EN";
const char* const XMLIO::SYSTEM_ID = "http://www.apple.com/DTDs/PropertyList-1.0.dtd";
const char* const XMLIO::TOP_DICT_XPATH = "/plist/dict";

XMLIO::XMLIO(const char* path)
    : m_path(path ? path : ""),
      m_pDoc(nullptr),
      m_pContext(nullptr),
      m_pTopDict(nullptr),
      m_pDict(nullptr),
      m_tCreationTime(0),
      m_dObjectVersion(1.0)
{
}

XMLIO::~XMLIO()
{
    LoadCleanup();
}

void XMLIO::SavePreamble()
{
    LoadCleanup();
    m_pDoc = xmlNewDoc(PlistDict::X("1.0"));
    xmlCreateIntSubset(m_pDoc, PlistDict::X("plist"), PlistDict::X(PUBLIC_ID), PlistDict::X(SYSTEM_ID));
    xmlNode* root = xmlNewDocNode(m_pDoc, nullptr, PlistDict::X("plist"), nullptr);
    xmlNewProp(root, PlistDict::X("version"), PlistDict::X("1.0"));
    xmlDocSetRootElement(m_pDoc, root);
    m_pDict = xmlNewChild(root, nullptr, PlistDict::X("dict"), nullptr);

    // The local clock time; the "Z" is part of the layout, not a zone.
    m_tCreationTime = std::time(nullptr);
    struct tm local {};
    localtime_r(&m_tCreationTime, &local);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &local);
    const PlistDict top(m_pDict);
    top.Put("CreationTime", "date", when);

    // Written in the C locale's form whatever the user's locale is.
    char version[64];
    const auto printed = std::to_chars(version, version + sizeof version - 1, m_dObjectVersion,
                                       std::chars_format::fixed, 6);
    *printed.ptr = '\0';
    top.Put("ObjectVersion", "real", version);
}

bool XMLIO::SaveCleanup()
{
    const bool written = WriteDocument();
    LoadCleanup();
    return written;
}

bool XMLIO::WriteDocument()
{
    AtomicFile file(m_path);
    if (m_pDoc == nullptr || !file.Open()) {
        return false;
    }
    int fd = file.Descriptor();
    xmlOutputBuffer* out = xmlOutputBufferCreateIO(WriteAll, CloseNothing, &fd, nullptr);
    if (out == nullptr) {
        return false;
    }
    // The buffer is flushed and closed by the save; the descriptor stays.
    if (xmlSaveFormatFileTo(out, m_pDoc, "UTF-8", 1) < 0) {
        return false;
    }
    return file.Commit();
}

bool XMLIO::Save(const CProgramFile& program)
{
    SavePreamble();
    const PlistDict top(m_pDict);
    CProgramFileXML encoder;
    encoder.Assign(program);
    if (!encoder.Encode(top.Put("ProgramFile", "dict"))) {
        LoadCleanup();
        return false;
    }
    return SaveCleanup();
}

bool XMLIO::Save(const CSampleFile& loop)
{
    SavePreamble();
    const PlistDict top(m_pDict);
    CSampleFileXML encoder;
    encoder.Assign(loop);
    if (!encoder.Encode(top.Put("SampleFile", "dict"))) {
        LoadCleanup();
        return false;
    }
    return SaveCleanup();
}

void XMLIO::SetParseError()
{
    const size_t room = sizeof WAVError - sizeof "Error: unable to parse file \"\"";
    ZantWAVRefuse("Error: unable to parse file \"%s\"", FittingPath(m_path, room).c_str());
}

bool XMLIO::LoadPreamble()
{
    LoadCleanup();
    // Opened without blocking and read only when it is a regular file: a
    // FIFO or a device dropped on the program would otherwise hang it.
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) {
            m_pDoc = xmlReadFd(fd, nullptr, nullptr, PARSE_OPTIONS);
        }
        ::close(fd);
    }
    if (m_pDoc == nullptr) {
        SetParseError();
        return false;
    }
    m_pContext = xmlXPathNewContext(m_pDoc);
    if (m_pContext == nullptr) {
        ZantWAVRefuse("Error: unable to create new XPath context");
        LoadCleanup();
        return false;
    }
    m_pTopDict = xmlXPathEvalExpression(PlistDict::X(TOP_DICT_XPATH), m_pContext);
    if (m_pTopDict == nullptr || m_pTopDict->nodesetval == nullptr || m_pTopDict->nodesetval->nodeNr == 0) {
        ZantWAVRefuse("can't evaluate xpath \"%s\"", TOP_DICT_XPATH);
        LoadCleanup();
        return false;
    }
    m_pDict = m_pTopDict->nodesetval->nodeTab[0];
    m_pContext->node = m_pDict;

    ReadCreationTime();
    return true;
}

void XMLIO::LoadCleanup()
{
    if (m_pTopDict) {
        xmlXPathFreeObject(m_pTopDict);
        m_pTopDict = nullptr;
    }
    if (m_pContext) {
        xmlXPathFreeContext(m_pContext);
        m_pContext = nullptr;
    }
    if (m_pDoc) {
        xmlFreeDoc(m_pDoc);
        m_pDoc = nullptr;
    }
    m_pDict = nullptr;
}

void XMLIO::ReadCreationTime()
{
    // Kept for completeness: nothing acts on it, and a file without it
    // reads the same.
    for (xmlNode* node = m_pDict->children; node != nullptr; node = node->next) {
        if (PlistDict::IsNamed(node, "key") && PlistDict::Text(node) == "CreationTime" && node->next != nullptr) {
            struct tm when {};
            if (std::sscanf(PlistDict::Text(node->next).c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &when.tm_year,
                            &when.tm_mon, &when.tm_mday, &when.tm_hour, &when.tm_min, &when.tm_sec) == 6) {
                when.tm_year -= 1900;
                when.tm_mon -= 1;
                when.tm_isdst = -1;
                m_tCreationTime = std::mktime(&when);
            }
            return;
        }
    }
}

bool XMLIO::FindTopValue(const char* key, xmlNode*& value)
{
    if (!PlistDict(m_pDict).Find(key, value)) {
        return false;
    }
    if (!PlistDict::IsNamed(value, "dict")) {
        return ZantWAVRefuse("Error: \"%s\" is not a dictionary", key);
    }
    return true;
}

bool XMLIO::Load(CProgramFile& program)
{
    xmlNode* dict = nullptr;
    if (!LoadPreamble()) {
        return false;
    }
    if (!FindTopValue("ProgramFile", dict)) {
        LoadCleanup();
        return false;
    }
    CProgramFile read;
    CProgramFileXML decoder(&read);
    decoder.SetRecordsOnly(m_bRecordsOnly);
    m_pContext->node = dict;
    const bool decoded = decoder.Decode(m_pContext);
    m_pContext->node = m_pDict;
    LoadCleanup();
    if (!decoded) {
        return false;
    }
    // One block for the six loops; each loop's own buffer moves into its
    // slice (the decoder has made sure that every loop fits its slice).
    short* buffers[CProgramFile::NUM_LOOPS];
    for (int n = 0; n < CProgramFile::NUM_LOOPS; ++n) {
        buffers[n] = read.GetSampleFile(n).m_pSampleData;
    }
    CSampleMemoryAllocator allocator(read);
    bool laidOut = false;
    try {
        laidOut = allocator.Alloc(false, true);
    } catch (const std::bad_alloc&) {
        for (CSampleFile& loop : read.m_cSampleFiles) {
            loop.m_pSampleData = nullptr;
        }
    }
    for (int n = 0; n < CProgramFile::NUM_LOOPS; ++n) {
        const CSampleFile& loop = read.GetSampleFile(n);
        if (laidOut && buffers[n] != nullptr) {
            std::memcpy(loop.m_pSampleData, buffers[n], size_t(loop.m_cInfo.m_dwSampleLength) * 4);
        }
        delete[] buffers[n];
    }
    if (!laidOut) {
        CSampleMemoryAllocator::FreeSampleData(read);
        return ZantWAVRefuse("Error: the loops do not fit the sample memory");
    }
    if (m_bRecordsOnly) {
        // The layout step sets the loops' lengths, buffers and indices;
        // its block held nothing and goes at once.
        CSampleMemoryAllocator::FreeSampleData(read);
    }
    program = read;
    return true;
}

bool XMLIO::Load(CSampleFile& loop)
{
    xmlNode* dict = nullptr;
    if (!LoadPreamble()) {
        return false;
    }
    if (!FindTopValue("SampleFile", dict)) {
        LoadCleanup();
        return false;
    }
    CSampleFileXML decoder(&loop);
    m_pContext->node = dict;
    const bool decoded = decoder.Decode(m_pContext);
    LoadCleanup();
    return decoded;
}
