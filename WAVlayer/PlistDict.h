#pragma once

#include <libxml/tree.h>

#include <cstdint>
#include <string>
#include <string_view>

// One "dict" element of a property list: appends key and value pairs when
// writing, and finds values by key, in any order, when reading. The read
// functions refuse a missing pair with a message in the last-error text and
// return false.
class PlistDict {
public:
    enum { ARRAY_ENTRIES = 6 };

    explicit PlistDict(xmlNode* dict) : m_dict(dict) {}

    xmlNode* Node() const { return m_dict; }

    // A C string as libxml2 takes names and texts.
    static const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

    // Appends the pair key and a value element of the given name with an
    // optional text; returns the value element.
    xmlNode* Put(const char* key, const char* element, const char* text = nullptr) const;
    void PutInteger(const char* key, long value) const;
    void PutBool(const char* key, bool value) const;
    // Appends six integer entries to an "array" value.
    static void PutIntegers(xmlNode* array, const long values[ARRAY_ENTRIES]);

    // The value element that follows the first key of this name.
    bool Find(const char* key, xmlNode*& value) const;
    bool GetInteger(const char* key, int64_t& value) const;
    bool GetBool(const char* key, bool& value) const;
    bool GetText(const char* key, std::string& text) const;
    // The first six child elements of the key's array; fewer are refused.
    bool GetEntries(const char* key, xmlNode* entries[ARRAY_ENTRIES]) const;
    bool GetIntegers(const char* key, int64_t values[ARRAY_ENTRIES]) const;

    // The text of an element: its own text and CDATA children. Entity
    // references are not followed, so a document cannot grow its values.
    static std::string Text(const xmlNode* element);
    // The same, without a copy when the element holds one text node; a
    // text in pieces is joined in scratch.
    static std::string_view TextView(const xmlNode* element, std::string& scratch);
    // Appends a text node that takes over content, a buffer from xmlMalloc
    // holding only characters that need no escaping (base64), and that is
    // therefore written unescaped.
    static void AdoptText(xmlNode* element, char* content);
    // A signed decimal: leading white space and a sign allowed, stops at the
    // first other character, 0 without digits, saturated at 64 bits.
    static int64_t ParseInteger(const std::string& text);
    static bool IsTrue(const xmlNode* element);
    static bool IsNamed(const xmlNode* node, const char* name);

private:
    xmlNode* m_dict;
};
