#include "launch.h"

#include <memory>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/intl.h>
#include <wx/mimetype.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "DesktopOpener.h"

namespace {

const char* const RUN_COMMAND_TITLE = "Run command";

void TellNoApplication(const wxString& text)
{
    wxMessageBox(text, RUN_COMMAND_TITLE, wxOK | wxICON_EXCLAMATION, nullptr);
}

bool IsProgramExtension(const wxString& ext)
{
    return ext.empty() || ext == "exe" || ext == "com" || ext == "cmd" || ext == "bat";
}

bool IsHTMLExtension(const wxString& ext)
{
    return ext == "html" || ext == "htm" || ext == "sgml";
}

}  // namespace

bool wxViewHTMLFile(const wxString& file)
{
    // A local page goes to the browser as a file URL; anything else is taken
    // as the address it is.
    if (wxFileExists(file)) {
        wxFileName name(file);
        name.MakeAbsolute();
        return DesktopOpener::Get().OpenURL(wxFileSystem::FileNameToURL(name));
    }
    return DesktopOpener::Get().OpenURL(file);
}

bool wxViewPDFFile(const wxString& file)
{
    return wxLaunchFile(file, _("Please download and install a suitable PDF viewer."));
}

bool wxPlaySoundFile(const wxString& file)
{
    return wxLaunchFile(file, _("Please download and install a suitable sound player."));
}

void wxSeparateCommandAndArguments(const wxString& line, wxString& command, wxString& arguments)
{
    command = line;
    arguments.clear();
    wxString copy = line;
    copy.Replace("\"", wxString());
    for (const char* ext : {".exe ", ".com ", ".bat ", ".cmd "}) {
        const int at = copy.Find(ext);
        if (at == wxNOT_FOUND)
            continue;
        const size_t end = size_t(at) + wxStrlen(ext) - 1;
        command = copy.Left(end);
        arguments = copy.Mid(end + 1);
        return;
    }
}

bool wxLaunchFile(const wxString& file, const wxString& hint)
{
    wxString command;
    wxString arguments;
    wxSeparateCommandAndArguments(file, command, arguments);
    const wxString ext = wxFileName(command).GetExt().Lower();

    if (IsHTMLExtension(ext))
        return wxViewHTMLFile(file);
    // Programs are never started from here, whatever the caller passes.
    if (IsProgramExtension(ext))
        return false;

    const wxString advice = hint.empty() ? _("Please install a suitable application.") : hint;
    std::unique_ptr<wxFileType> type(wxTheMimeTypesManager->GetFileTypeFromExtension(ext));
    if (!type) {
        TellNoApplication(wxString::Format(
            _("Could not determine the application for extension %s.\n%s"), ext, advice));
        return false;
    }
    wxString open;
    if (!type->GetOpenCommand(&open, wxFileType::MessageParameters(file, wxString())) ||
        open.empty()) {
        TellNoApplication(
            wxString::Format("Could not determine the command for running %s.\n%s", file, advice));
        return false;
    }
    // The desktop's own launcher opens the document; the looked-up command
    // line is never run, so no part of the file name can become a command.
    return DesktopOpener::Get().OpenDocument(file);
}
