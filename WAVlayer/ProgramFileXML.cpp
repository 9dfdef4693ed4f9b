#include "ProgramFileXML.h"

#include "CSampleMemoryAllocator.h"
#include "PlistDict.h"
#include "SampleFileXML.h"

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

bool CProgramFileXML::Encode(xmlNode* dict) const
{
    if (m_nLoopGroup < 0 || m_nLoopGroup >= NUM_GROUPS) {
        return PlistDict::Refuse("Error: loop group %ld is not 0, 1 or 2", long(m_nLoopGroup));
    }
    const PlistDict out(dict);
    xmlNode* loopEmpty = out.Put("LoopEmpty", "array");
    for (bool empty : m_bLoopEmpty) {
        xmlNewChild(loopEmpty, nullptr, reinterpret_cast<const xmlChar*>(empty ? "true" : "false"), nullptr);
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
        xmlNode* loopDict = xmlNewChild(loops, nullptr, reinterpret_cast<const xmlChar*>("dict"), nullptr);
        const char comment[] = {' ', 'L', 'o', 'o', 'p', ' ', char('A' + n), ' ', '\0'};
        xmlAddChild(loopDict, xmlNewComment(reinterpret_cast<const xmlChar*>(comment)));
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
    if (!DecodeLoops(context) || !CheckLoopsFit()) {
        FreeLoopBuffers();
        return false;
    }
    *m_pTarget = *this;
    return true;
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
    if (m_nLoopGroup < 0 || m_nLoopGroup >= NUM_GROUPS) {
        return PlistDict::Refuse("Error: loop group %ld is not 0, 1 or 2", long(m_nLoopGroup));
    }
    for (int n = 0; n < NUM_LOOPS; ++n) {
        custom[n] = int32_t(custom[n]);
        m_stCustomGroup.lengths[n] = int32_t(custom[n]);
        m_bLoopEmpty[n] = PlistDict::IsTrue(flags[n]);
    }
    if (!FitsBlock(custom)) {
        return PlistDict::Refuse("Error: the custom loop lengths do not fit the sample memory");
    }
    m_bProgramEmpty = programEmpty;
    m_nProgramNumber = int32_t(number);
    return true;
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
        return PlistDict::Refuse("Error: the loops' lengths do not fit the sample memory");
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
