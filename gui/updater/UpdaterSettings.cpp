/*
 * Binds the updater's settings to preference keys and default values defined elsewhere, and reads
 * them into a fresh UpdaterSettings. Load reads only the five server fields; the key, time-out,
 * installer pause and folders keep their built-in values.
 */
#include "UpdaterSettings.h"

#include "PreferenceKeys.h"
#include "Preferences.h"

const char* const UpdaterSettings::KEY_HOST = PreferenceKeys::UPDATER_HOST;
const char* const UpdaterSettings::KEY_PORT = PreferenceKeys::UPDATER_PORT;
const char* const UpdaterSettings::KEY_FOLDER = PreferenceKeys::UPDATER_FOLDER;
const char* const UpdaterSettings::KEY_USER = PreferenceKeys::UPDATER_USER;
const char* const UpdaterSettings::KEY_PASSWORD = PreferenceKeys::UPDATER_PASSWORD;

const char* const UpdaterSettings::DEFAULT_HOST = PreferenceKeys::UPDATER_HOST_DEFAULT;
const int UpdaterSettings::DEFAULT_PORT = PreferenceKeys::UPDATER_PORT_DEFAULT;
const char* const UpdaterSettings::DEFAULT_FOLDER = PreferenceKeys::UPDATER_FOLDER_DEFAULT;
const char* const UpdaterSettings::DEFAULT_USER = PreferenceKeys::UPDATER_USER_DEFAULT;
const char* const UpdaterSettings::DEFAULT_PASSWORD = PreferenceKeys::UPDATER_PASSWORD_DEFAULT;

// Only the public half lives here; the maker keeps the private half away
// from every build.
const char* const UpdaterSettings::MAKER_PUBLIC_KEY =
    "53bd40c98c07033119b38a4b65fb711ac4f1b4f5fbbda3acd113b3c11e4ad853";

UpdaterSettings UpdaterSettings::Load(Preferences& preferences)
{
    UpdaterSettings settings;
    settings.host = preferences.ReadString(KEY_HOST, DEFAULT_HOST);
    settings.port = preferences.ReadInt(KEY_PORT, DEFAULT_PORT);
    settings.folder = preferences.ReadString(KEY_FOLDER, DEFAULT_FOLDER);
    settings.user = preferences.ReadString(KEY_USER, DEFAULT_USER);
    settings.password = preferences.ReadString(KEY_PASSWORD, DEFAULT_PASSWORD);
    // A port outside 1 to 65535, such as 0 or 70000 from an edited preference, falls back to the
    // default instead of reaching the connection.
    if (settings.port < 1 || settings.port > 65535)
        settings.port = DEFAULT_PORT;
    return settings;
}
