/*
 * Tests of the updater dialog's window. The full constructor must build the log, gauge, OK and
 * Cancel controls with their ids and defaults, and lay out the log above a row of gauge, OK and
 * Cancel. A screenshot of the dialog is saved for inspection. The class-name constructor must
 * build no controls.
 */
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include "GUIIds.h"
#include "UpdaterDialog.h"
#include "UpdaterRig.h"

namespace {

// Copies the window's area of the screen into a PNG in the build folder's screenshots folder; the
// Yield first lets pending paint events draw the window.
void Screenshot(wxWindow* window, const wxString& name)
{
    wxTheApp->Yield(true);
    const wxRect rect = window->GetScreenRect();
    wxBitmap bitmap(rect.width, rect.height);
    wxMemoryDC memory(bitmap);
    wxScreenDC screen;
    memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    // The bitmap is released from the memory DC before it is saved, as wxWidgets requires of a
    // bitmap used outside the DC.
    memory.SelectObject(wxNullBitmap);
    // The PNG handler is registered only when absent, so repeated screenshots don't add it again.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const wxString dir = wxString(VTPRO_BINARY_DIR) + "/screenshots";
    wxFileName::Mkdir(dir, 0755, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(bitmap.SaveFile(dir + "/" + name + ".png", wxBITMAP_TYPE_PNG));
}

TEST(UpdaterDialogTest, LogGaugeAndButtons)
{
    auto* dialog = new UpdaterDialog(nullptr, ID_UPDATERDIALOG, "Vortel Pro Software Update", wxDefaultPosition,
                                     wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    EXPECT_EQ(dialog->GetSize(), wxSize(400, 300));
    ASSERT_NE(dialog->m_UpdateLogText, nullptr);
    EXPECT_EQ(dialog->m_UpdateLogText->GetId(), ID_UPDATELOGTEXT);
    EXPECT_FALSE(dialog->m_UpdateLogText->IsEditable());
    EXPECT_TRUE(dialog->m_UpdateLogText->IsMultiLine());
    EXPECT_EQ(dialog->m_UpdateGauge->GetId(), ID_UPDATEGAUGE);
    EXPECT_EQ(dialog->m_UpdateGauge->GetRange(), 100);
    EXPECT_EQ(dialog->m_UpdateGauge->GetValue(), 1);
    EXPECT_EQ(dialog->m_UpdateOKButton->GetId(), ID_UPDATEOKBUTTON);
    EXPECT_EQ(dialog->GetDefaultItem(), dialog->m_UpdateOKButton);
    auto* cancel = wxDynamicCast(dialog->FindWindow(wxID_EXIT), wxButton);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->GetLabel(), "Cancel");
    EXPECT_TRUE(dialog->HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
    EXPECT_FALSE(dialog->GetBitmapResource("anything").IsOk());
    EXPECT_FALSE(dialog->GetIconResource("other.xpm").IsOk());
    EXPECT_TRUE(UpdaterDialog::ShowToolTips());
    // Its layout keeps the log above a row of gauge, OK and Cancel.
    dialog->Show();
    dialog->Layout();
    EXPECT_LT(dialog->m_UpdateLogText->GetRect().GetBottom(), dialog->m_UpdateGauge->GetRect().GetTop());
    EXPECT_LT(dialog->m_UpdateGauge->GetRect().GetRight(), dialog->m_UpdateOKButton->GetRect().GetLeft());
    EXPECT_LT(dialog->m_UpdateOKButton->GetRect().GetRight(), cancel->GetRect().GetLeft());
    dialog->m_UpdateLogText->AppendText(
        "This will check the software versions...\nClick OK to continue update "
        "or Cancel to quit...\n");
    dialog->m_UpdateGauge->SetValue(42);
    // A condition that never holds turns PumpUntil into a 300 ms wait that keeps handling events,
    // so the appended text and gauge value are painted before the screenshot.
    PumpUntil([] { return false; }, 300);
    Screenshot(dialog, "UpdaterDialog");
    dialog->Destroy();
    // Destroy on a top-level window defers the deletion to idle time; the Yield lets that happen
    // before the test ends.
    wxTheApp->Yield(true);
}

TEST(UpdaterDialogTest, CanBeCreatedByClassName)
{
    wxObject* object = wxCreateDynamicObject("UpdaterDialog");
    ASSERT_NE(object, nullptr);
    auto* dialog = wxDynamicCast(object, UpdaterDialog);
    ASSERT_NE(dialog, nullptr);
    // Dynamic creation uses the default constructor, which builds no controls, so the pointers
    // stay null and the object can be deleted directly.
    EXPECT_EQ(dialog->m_UpdateLogText, nullptr);
    delete dialog;
}

}  // namespace
