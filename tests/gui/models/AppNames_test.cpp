#include "AppNames.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filename.h>

#include "Preferences.h"
#include "ProTreeUtils.h"
#include "TempPath.h"

namespace {

// The application's names as a test sets them, restored afterwards.
class AppNamesTest : public testing::Test {
protected:
    void SetUp() override
    {
        vendor = wxTheApp->GetVendorName();
        app = wxTheApp->GetAppName();
    }
    void TearDown() override
    {
        wxTheApp->SetVendorName(vendor);
        wxTheApp->SetAppName(app);
    }

    // The folders named after the vendor: the playlist root, the cache and
    // the configuration.
    static std::vector<wxString> VendorFolders()
    {
        return {ProTreeUtils::PlaylistRoot().GetDirs().Last(), wxFileName::DirName(TempPath::GetVendorDir()).GetDirs().Last(),
                wxFileName(Preferences::ConfigFilePath()).GetDirs().Last()};
    }

    wxString vendor;
    wxString app;
};

TEST_F(AppNamesTest, EveryFolderTakesTheVendorFromOnePlace)
{
    wxTheApp->SetVendorName("Other Maker");
    EXPECT_EQ(AppNames::Vendor(), "Other Maker");
    for (const wxString& folder : VendorFolders())
        EXPECT_EQ(folder, "Other Maker");

    // Without a vendor name every folder falls back on the same one.
    wxTheApp->SetVendorName("");
    EXPECT_EQ(AppNames::Vendor(), AppNames::VENDOR_FALLBACK);
    for (const wxString& folder : VendorFolders())
        EXPECT_EQ(folder, AppNames::VENDOR_FALLBACK);
}

TEST_F(AppNamesTest, TheConfigurationIsNamedAfterTheApplication)
{
    EXPECT_EQ(AppNames::Application(), "VTProArranger");
    EXPECT_EQ(wxFileName(Preferences::ConfigFilePath()).GetName(), "VTProArranger");
}

}  // namespace
