// Windows special folders: the module's path and the shell's known folders, in UTF-8 with '/'.
#include "platform/platform.h"
#include "win32_system.h"
#include "win32_text.h"

#include <knownfolders.h>
#include <shlobj.h>
#include <vector>

namespace Orv::Platform
{

namespace
{
// The folder asked for is created when it does not exist yet, as it may not on a fresh account.
std::string KnownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    std::string result;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path)) && path)
        result = Win32::ToEnginePath(Win32::Utf16ToUtf8(reinterpret_cast<const char16_t*>(path)));
    CoTaskMemFree(path);
    return result;
}
} // namespace

std::string GetExecutablePath()
{
    // The path may be longer than MAX_PATH; grow until it fits.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;)
    {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size())
            return Win32::ToEnginePath(Win32::Utf16ToUtf8(reinterpret_cast<const char16_t*>(buffer.data()), length));
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::string GetLocalAppDataFolder() { return KnownFolder(FOLDERID_LocalAppData); }

std::string GetDocumentsFolder() { return KnownFolder(FOLDERID_Documents); }

} // namespace Orv::Platform
