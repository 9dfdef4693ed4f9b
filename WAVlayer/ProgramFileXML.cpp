#include "ProgramFileXML.h"

#include "CSampleMemoryAllocator.h"
#include "PlistDict.h"
#include "SampleFileXML.h"
#include "ZantWAVState.h"

CProgramFileXML::CProgramFileXML(CProgramFile* target) : m_pTarget(target) {}

CProgramFileXML::~CProgramFileXML() = default;

void CProgramFileXML::Assign(const CProgramFile& program)
{
    CProgramFile::operator=(program);
}

bool CProgramFileXML::FitsBlock(const int64_t beatQuarters[NUM_LOOPS])
{
    uint64_t total = 0;
    for (int n = 0; n < NUM_LOOPS; ++n) {
        if (beatQuarters[n] < 0 || beatQuarters[n] > CSampleMemoryAllocator::BLOCK_VALUES) {
            return false;
        }
        total += CSampleMemoryAllocator::SliceValues(uint64_t(beatQuarters[n]));
    }
    return total < CSampleMemoryAllocator::BLOCK_VALUES;
}

bool CProgramFileXML::CheckHeader() const
{
    if (m_nLoopGroup < 0 || m_nLoopGroup >= NUM_GROUPS) {
        return ZantWAVRefuse("Error: loop group %ld is not 0, 1 or 2", long(m_nLoopGroup));
    }
    if (m_nProgramNumber < 0 || m_nProgramNumber > MAX_PROGRAM) {
        return ZantWAVRefuse("Error: program number %ld is not 0 to %d", long(m_nProgramNumber), int(MAX_PROGRAM));
    }
    int64_t custom[NUM_LOOPS];
    for (int n = 0; n < NUM_LOOPS; ++n) {
        custom[n] = m_stCustomGroup.lengths[n];
    }
    if (!FitsBlock(custom)) {
        return ZantWAVRefuse("Error: the custom loop lengths do not fit the sample memory");
    }
    return true;
}

bool CProgramFileXML::CheckCustomGroupMatches() const
{
    // A custom group that disagrees with the loops would later give an
    // emptied loop a buffer longer than its slice, and an import into it
    // would write into the next loop's samples. The slice is the one the
    // allocator gives the loop.
    for (int n = 0; n < NUM_LOOPS; ++n) {
        const uint64_t longest = BufferLengthFor(uint32_t(LongestLoopLength(n)));
        const auto beatQuarters = static_cast<uint16_t>(
            CSampleFileXML::SlotBeatQuarters(m_cSampleFiles[n].m_cInfo, m_nLoopGroup, n));
        if (2 * longest > CSampleMemoryAllocator::SliceValues(beatQuarters)) {
            return ZantWAVRefuse("Error: the custom group does not match loop %c", char('A' + n));
        }
    }
    return true;
}

bool CProgramFileXML::Encode(xmlNode* dict) const
{
    // What the reader would refuse is not written: a save that cannot be
    // opened again is lost work.
    if (!CheckHeader() || !CheckLoopsFit() || !CheckCustomGroupMatches()) {
        return false;
    }
    const PlistDict out(dict);
    xmlNode* loopEmpty = out.Put("LoopEmpty", "array");
    for (bool empty : m_bLoopEmpty) {
        xmlNewChild(loopEmpty, nullptr, PlistDict::X(empty ? "true" : "false"), nullptr);
    }
    out.PutBool("ProgramEmpty", m_bProgramEmpty);
    out.PutInteger("ProgramNumber", m_nProgramNumber);
    long custom[NUM_LOOPS];
    for (int n = 0; n < NUM_LOOPS; ++n) {
        custom[n] = m_stCustomGroup.lengths[n];
    }
    PlistDict::PutIntegers(out.Put("CustomGroup", "array"), custom);
    out.PutInteger("LoopGroup", m_nLoopGroup);

    xmlNode* loops = out.Put("SampleFiles", "array");
    for (int n = 0; n < NUM_LOOPS; ++n) {
        xmlNode* loopDict = xmlNewChild(loops, nullptr, PlistDict::X("dict"), nullptr);
        const char comment[] = {' ', 'L', 'o', 'o', 'p', ' ', char('A' + n), ' ', '\0'};
        xmlAddChild(loopDict, xmlNewComment(PlistDict::X(comment)));
        CSampleFileXML loop;
        loop.Assign(m_cSampleFiles[n]);
        loop.SetSlot(m_nLoopGroup, n);
        if (!loop.Encode(loopDict)) {
            return false;
        }
    }
    return true;
}

bool CProgramFileXML::Decode(xmlXPathContext* context)
{
    const PlistDict in(context->node);
    if (!DecodeHeader(in)) {
        return false;
    }
    bool loopsRead = false;
    try {
        loopsRead = DecodeLoops(context) && CheckLoopsFit() && CheckCustomGroupMatches();
    } catch (...) {
        // The buffers decoded so far are only held here.
        FreeLoopBuffers();
        throw;
    }
    if (!loopsRead) {
        FreeLoopBuffers();
        return false;
    }
    ReconcileEmptyFlags();
    *m_pTarget = *this;
    return true;
}

void CProgramFileXML::ReconcileEmptyFlags()
{
    // The loops' own records decide: a loop is empty when its file carries
    // no samples for it (Empty not 0), and the program is empty when every
    // loop is. Flags that say otherwise would show a loop with samples as
    // empty, or offer an empty one for playing and export.
    bool all = true;
    for (int n = 0; n < NUM_LOOPS; ++n) {
        m_bLoopEmpty[n] = m_cSampleFiles[n].m_cInfo.m_ucEmpty != 0;
        all = all && m_bLoopEmpty[n];
    }
    m_bProgramEmpty = all;
}

bool CProgramFileXML::DecodeHeader(const PlistDict& in)
{
    xmlNode* flags[NUM_LOOPS];
    bool programEmpty = false;
    int64_t number = 0;
    int64_t custom[NUM_LOOPS];
    int64_t group = 0;
    if (!in.GetEntries("LoopEmpty", flags) || !in.GetBool("ProgramEmpty", programEmpty) ||
        !in.GetInteger("ProgramNumber", number) || !in.GetIntegers("CustomGroup", custom) ||
        !in.GetInteger("LoopGroup", group)) {
        return false;
    }
    m_nLoopGroup = int32_t(group);
    m_nProgramNumber = int32_t(number);
    for (int n = 0; n < NUM_LOOPS; ++n) {
        m_stCustomGroup.lengths[n] = int32_t(custom[n]);
        m_bLoopEmpty[n] = PlistDict::IsTrue(flags[n]);
    }
    m_bProgramEmpty = programEmpty;
    // A number that does not fit 32 bits is not cut into one that does.
    if (number != m_nProgramNumber) {
        return ZantWAVRefuse("Error: program number %lld is not 0 to %d", static_cast<long long>(number),
                             int(MAX_PROGRAM));
    }
    return CheckHeader();
}

bool CProgramFileXML::DecodeLoops(xmlXPathContext* context)
{
    xmlNode* const dict = context->node;
    xmlNode* loops[NUM_LOOPS];
    if (!PlistDict(dict).GetEntries("SampleFiles", loops)) {
        return false;
    }
    bool ok = true;
    for (int n = 0; n < NUM_LOOPS && ok; ++n) {
        CSampleFileXML loop(&m_cSampleFiles[n]);
        loop.SetSlot(m_nLoopGroup, n);
        loop.SetRecordsOnly(m_bRecordsOnly);
        context->node = loops[n];
        ok = loop.Decode(context);
    }
    context->node = dict;
    return ok;
}

bool CProgramFileXML::CheckLoopsFit() const
{
    int64_t lengths[NUM_LOOPS];
    for (int n = 0; n < NUM_LOOPS; ++n) {
        lengths[n] = CSampleFileXML::SlotBeatQuarters(m_cSampleFiles[n].m_cInfo, m_nLoopGroup, n);
    }
    if (!FitsBlock(lengths)) {
        return ZantWAVRefuse("Error: the loops' lengths do not fit the sample memory");
    }
    return true;
}

void CProgramFileXML::FreeLoopBuffers()
{
    for (CSampleFile& loop : m_cSampleFiles) {
        delete[] loop.m_pSampleData;
        loop.m_pSampleData = nullptr;
    }
}
