#include "UpdaterSettings.h"

#include "Preferences.h"

const char* const UpdaterSettings::KEY_HOST = "/Updater/Host";
const char* const UpdaterSettings::KEY_PORT = "/Updater/Port";
const char* const UpdaterSettings::KEY_FOLDER = "/Updater/Folder";
const char* const UpdaterSettings::KEY_USER = "/Updater/User";
const char* const UpdaterSettings::KEY_PASSWORD = "/Updater/Password";

const char* const UpdaterSettings::DEFAULT_HOST = "update.vortel.example";
const int UpdaterSettings::DEFAULT_PORT = 21;
const char* const UpdaterSettings::DEFAULT_FOLDER = "/products/vtpro";
const char* const UpdaterSettings::DEFAULT_USER = "vtprupd";
const char* const UpdaterSettings::DEFAULT_PASSWORD = "Vt7upd!";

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
    if (settings.port < 1 || settings.port > 65535)
        settings.port = DEFAULT_PORT;
    return settings;
}
