#pragma once

#include <wx/string.h>

// Open documents and web pages with the application the desktop associates
// with them. Nothing is ever executed as a program: a file that names one is
// refused.

// A local file or web address in the default browser; false when no browser
// could be started.
bool wxViewHTMLFile(const wxString& file);
bool wxViewPDFFile(const wxString& file);
bool wxPlaySoundFile(const wxString& file);
// Opens the file with its associated application; when there is none the
// user is told, with the hint, and the result is false.
bool wxLaunchFile(const wxString& file, const wxString& hint);
// Splits a line after the first ".exe ", ".com ", ".bat " or ".cmd "; double
// quotes are dropped. A line with none of them is all command.
void wxSeparateCommandAndArguments(const wxString& line, wxString& command, wxString& arguments);
