#pragma once

#include <string>

#include <wx/string.h>

class Preferences;

// Where the update server is and how long the updater waits for it. The
// server's address and login are preferences; the defaults name a reserved
// ".example" host, so a program nobody configured never reaches a real one.
struct UpdaterSettings {
    static const char* const KEY_HOST;
    static const char* const KEY_PORT;
    static const char* const KEY_FOLDER;
    static const char* const KEY_USER;
    static const char* const KEY_PASSWORD;

    static const char* const DEFAULT_HOST;
    static const int DEFAULT_PORT;
    static const char* const DEFAULT_FOLDER;
    static const char* const DEFAULT_USER;
    static const char* const DEFAULT_PASSWORD;

    // The public half of the maker's Ed25519 key that signs "update.txt",
    // as 64 hexadecimal digits.
    static const char* const MAKER_PUBLIC_KEY;

    wxString host = DEFAULT_HOST;
    int port = DEFAULT_PORT;
    wxString folder = DEFAULT_FOLDER;
    wxString user = DEFAULT_USER;
    wxString password = DEFAULT_PASSWORD;
    std::string publicKeyHex = MAKER_PUBLIC_KEY;
    // Seconds a silent server is waited for before a step fails.
    long timeoutSeconds = 30;
    // The pause after starting the installer, before the program closes.
    int installerPauseMs = 2000;
    // Folder of a firmware file delivered beside the program.
    wxString bundledFolder;
    // Folder of the downloads; empty for the cache's "bin".
    wxString downloadFolder;

    // Server settings from the preferences, the rest as built.
    static UpdaterSettings Load(Preferences& preferences);
};
