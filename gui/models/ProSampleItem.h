#pragma once

#include "CSampleInfo.h"
#include "ProItem.h"

// A loop of a program. Points at the loop record inside the parent program
// item's copy, so it lives no longer than that item's records.
class ProSampleItem : public ProItem {
public:
    explicit ProSampleItem(CSampleInfo& info);
    ~ProSampleItem() override;

    bool IsSampleInfo() const override;
    // The loop's letter, a colon, a blank and its name: "B: Bass".
    wxString GetLabel() const override;

    CSampleInfo* m_info;
};
