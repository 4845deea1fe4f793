// Linux special folders: the executable's path and the XDG base directories.
#include "platform/platform.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace Orv::Platform
{

// Gives the running program's path from /proc/self/exe and the user's data and documents folders
// from the XDG variables or HOME, each empty when it cannot be found.
std::string GetExecutablePath()
{
    char path[PATH_MAX];
    // readlink writes no terminating zero, so its byte count sizes the string.
    ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0) return {};
    return std::string(path, static_cast<size_t>(n));
}

static std::string HomeFolder()
{
    const char* home = getenv("HOME");
    return home && home[0] ? std::string(home) : std::string();
}

std::string GetLocalAppDataFolder()
{
    const char* xdg = getenv("XDG_DATA_HOME");
    // A relative or empty value is ignored, as with XDG_DOCUMENTS_DIR below.
    if (xdg && xdg[0] == '/') return xdg;
    std::string home = HomeFolder();
    if (home.empty()) return {};
    return home + "/.local/share";
}

std::string GetDocumentsFolder()
{
    const char* xdg = getenv("XDG_DOCUMENTS_DIR");
    if (xdg && xdg[0] == '/') return xdg;
    std::string home = HomeFolder();
    if (home.empty()) return {};
    return home + "/Documents";
}

} // namespace Orv::Platform
