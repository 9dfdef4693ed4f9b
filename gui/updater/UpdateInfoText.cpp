/*
 * Splits text at spaces, tabs, CR and LF, pairs the tokens alternately as key and value in a hash
 * map, and reads decimal ints back from that map.
 */
#include "UpdateInfoText.h"

#include <climits>

void UpdateInfoText::Parse(const std::string& text, Map& info)
{
    info.clear();
    wxString key;
    bool haveKey = false;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
            ++i;
        const size_t start = i;
        while (i < text.size() && !(text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
            ++i;
        if (i == start)
            break;
        // "ver 102 file a.bin x" gives ver→102, file→a.bin and x→empty.
        const wxString token = wxString::FromAscii(text.data() + start, i - start);
        if (haveKey)
            info[key] = token;
        else
            key = token;
        haveKey = !haveKey;
    }
    if (haveKey)
        info[key] = wxString();
}

bool UpdateInfoText::ReadNumber(const Map& info, const wxString& key, int& value)
{
    const auto it = info.find(key);
    long number = 0;
    // Where long is wider than int, the range check refuses a value such as 3000000000 instead of
    // truncating it.
    if (it == info.end() || !it->second.ToLong(&number, 10) || number < INT_MIN || number > INT_MAX)
        return false;
    value = static_cast<int>(number);
    return true;
}
