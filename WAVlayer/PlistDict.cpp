/*
 * Builds and reads property-list "dict" elements in a libxml2 tree. Writers append a "key" element
 * and then its value element, so each pair sits as two siblings in order. Readers walk the element
 * children, skipping text and comments, take the first matching key and use the next element as
 * its value. The typed getters all go through Find and convert with ParseInteger or IsTrue, so a
 * missing pair always leaves a message and false.
 */
#include "PlistDict.h"

#include <libxml/parserInternals.h>

#include <cstdio>
#include <cstring>
#include <limits>

#include "ZantWAVState.h"

namespace {

// Skips text, comment and other non-element nodes, so white space between plist elements never
// counts as a key or value; null when no element is left.
xmlNode* NextElement(xmlNode* node)
{
    while (node != nullptr && node->type != XML_ELEMENT_NODE) {
        node = node->next;
    }
    return node;
}

}  // namespace

xmlNode* PlistDict::Put(const char* key, const char* element, const char* text) const
{
    xmlNewTextChild(m_dict, nullptr, X("key"), X(key));
    // A null text gives an empty element, which is how "true", "false", "array" and "dict" values
    // are written.
    return xmlNewTextChild(m_dict, nullptr, X(element), text ? X(text) : nullptr);
}

void PlistDict::PutInteger(const char* key, long value) const
{
    // Twenty-four bytes hold even a 64-bit long: at most 19 digits, a sign and the terminator.
    char text[24];
    std::snprintf(text, sizeof text, "%ld", value);
    Put(key, "integer", text);
}

void PlistDict::PutBool(const char* key, bool value) const
{
    Put(key, value ? "true" : "false");
}

void PlistDict::PutIntegers(xmlNode* array, const long values[ARRAY_ENTRIES])
{
    for (int i = 0; i < ARRAY_ENTRIES; ++i) {
        char text[24];
        std::snprintf(text, sizeof text, "%ld", values[i]);
        xmlNewTextChild(array, nullptr, X("integer"), X(text));
    }
}

bool PlistDict::Find(const char* key, xmlNode*& value) const
{
    for (xmlNode* node = NextElement(m_dict->children); node != nullptr; node = NextElement(node->next)) {
        // Text joins every text piece of the key, so a key split into pieces still matches; only
        // the first matching key counts.
        if (IsNamed(node, "key") && Text(node) == key) {
            value = NextElement(node->next);
            // A key followed by another key, or by nothing, is refused rather than taking the next
            // key as its value.
            if (value == nullptr || IsNamed(value, "key")) {
                return ZantWAVRefuse("Error: no value for key \"%s\"", key);
            }
            return true;
        }
    }
    return ZantWAVRefuse("Error: missing key \"%s\"", key);
}

bool PlistDict::GetInteger(const char* key, int64_t& value) const
{
    xmlNode* node = nullptr;
    if (!Find(key, node)) {
        return false;
    }
    value = ParseInteger(Text(node));
    return true;
}

bool PlistDict::GetBool(const char* key, bool& value) const
{
    xmlNode* node = nullptr;
    if (!Find(key, node)) {
        return false;
    }
    value = IsTrue(node);
    return true;
}

bool PlistDict::GetText(const char* key, std::string& text) const
{
    xmlNode* node = nullptr;
    if (!Find(key, node)) {
        return false;
    }
    text = Text(node);
    return true;
}

bool PlistDict::GetEntries(const char* key, xmlNode* entries[ARRAY_ENTRIES]) const
{
    xmlNode* array = nullptr;
    if (!Find(key, array)) {
        return false;
    }
    xmlNode* node = NextElement(array->children);
    // node->next is read only after the body has seen node non-null, so a short array stops at the
    // null test; entries past six are ignored.
    for (int i = 0; i < ARRAY_ENTRIES; ++i, node = NextElement(node->next)) {
        if (node == nullptr) {
            return ZantWAVRefuse("Error: \"%s\" holds fewer than six entries", key);
        }
        entries[i] = node;
    }
    return true;
}

bool PlistDict::GetIntegers(const char* key, int64_t values[ARRAY_ENTRIES]) const
{
    xmlNode* entries[ARRAY_ENTRIES];
    if (!GetEntries(key, entries)) {
        return false;
    }
    for (int i = 0; i < ARRAY_ENTRIES; ++i) {
        values[i] = ParseInteger(Text(entries[i]));
    }
    return true;
}

std::string PlistDict::Text(const xmlNode* element)
{
    std::string text;
    for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
        if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) && child->content) {
            text += reinterpret_cast<const char*>(child->content);
        }
    }
    return text;
}

std::string_view PlistDict::TextView(const xmlNode* element, std::string& scratch)
{
    const xmlNode* only = element->children;
    // A lone CDATA node, or text in several pieces, takes the copying path below.
    if (only != nullptr && only->next == nullptr && only->type == XML_TEXT_NODE && only->content != nullptr) {
        // The view points into the node's own content and stays valid only while the node lives.
        return reinterpret_cast<const char*>(only->content);
    }
    scratch = Text(element);
    return scratch;
}

void PlistDict::AdoptText(xmlNode* element, char* content)
{
    xmlNode* text = xmlNewDocText(element->doc, nullptr);
    // The node takes content as its own and frees it with itself; the caller must not free it.
    text->content = reinterpret_cast<xmlChar*>(content);
    // Sample data is base64, which holds no character XML escapes: written
    // as it stands, without a scan of its millions of characters.
    text->name = xmlStringTextNoenc;
    xmlAddChild(element, text);
}

int64_t PlistDict::ParseInteger(const std::string& text)
{
    size_t i = 0;
    // The '\0' test is needed because strchr also finds the terminator of its set, so a zero byte
    // would otherwise count as white space.
    while (i < text.size() && std::strchr(" \t\n\v\f\r", text[i]) != nullptr && text[i] != '\0') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // A negative number may reach one more in magnitude, 9223372036854775808 for
    // "-9223372036854775808".
    const uint64_t limit = negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                    : uint64_t(std::numeric_limits<int64_t>::max());
    uint64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const unsigned digit = unsigned(text[i] - '0');
        // Tests magnitude * 10 + digit > limit without overflowing, and a saturated value stays at
        // limit: "99999999999999999999" ends at 9223372036854775807.
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    if (negative) {
        // Negating a magnitude of 2^63 would overflow int64_t, so that case maps straight to the
        // minimum.
        return magnitude == limit ? std::numeric_limits<int64_t>::min() : -int64_t(magnitude);
    }
    return int64_t(magnitude);
}

bool PlistDict::IsTrue(const xmlNode* element)
{
    return IsNamed(element, "true");
}

bool PlistDict::IsNamed(const xmlNode* node, const char* name)
{
    // An element in a namespace never matches, even with the right local name.
    return node != nullptr && node->type == XML_ELEMENT_NODE && node->ns == nullptr &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}
