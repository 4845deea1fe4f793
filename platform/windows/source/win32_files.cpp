// File and folder operations on Win32. Shared by the Windows platform and, on Windows, the
// headless platform, which works on real files under a folder the test chooses.
//
// The engine's paths are UTF-8; every call here goes through the wide-character API so that names
// outside the ANSI code page survive. A path that is not valid UTF-8 fails instead of reaching the
// system with replacement characters in it, where it could name (or create) some other file.
#include "platform/platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>

namespace Orv::Platform
{

namespace
{

// False for text that is not valid UTF-8. An empty text gives an empty result.
bool Widen(const char* text, std::wstring& wide)
{
    wide.clear();
    if (!text) return false;
    if (!text[0]) return true;
    int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    if (length <= 0) return false;
    wide.resize(static_cast<size_t>(length));
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, wide.data(), length) != length) return false;
    wide.pop_back(); // the terminator the count included
    return true;
}

// False for a name holding a lone surrogate, which no UTF-8 path could name again.
bool Narrow(const wchar_t* text, std::string& narrow)
{
    narrow.clear();
    if (!text[0]) return true;
    int length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return false;
    narrow.resize(static_cast<size_t>(length));
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, narrow.data(), length, nullptr, nullptr) != length)
        return false;
    narrow.pop_back();
    return true;
}

// A path the system can be asked about: valid UTF-8 and not empty (an empty name would otherwise
// mean the current folder or the current drive's root to some calls).
bool WidePath(const char* path, std::wstring& wide) { return Widen(path, wide) && !wide.empty(); }

} // namespace

// A drive-letter path ("C:/games", "C:\games", also the drive-relative "C:games") or a network
// path ("\\server\share"). A path starting with one slash is relative to the current drive.
bool IsAbsolutePath(const char* path)
{
    if (!path || !path[0]) return false;
    return path[1] == ':' || (path[0] == '\\' && path[1] == '\\');
}

PathKind GetPathKind(const char* path)
{
    std::wstring wide;
    if (!WidePath(path, wide)) return PathKind::None;
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::None;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::File;
}

bool MakeFolder(const char* path)
{
    std::wstring wide;
    return WidePath(path, wide) && CreateDirectoryW(wide.c_str(), nullptr);
}

bool RemoveFolder(const char* path)
{
    std::wstring wide;
    return WidePath(path, wide) && RemoveDirectoryW(wide.c_str());
}

bool RemoveFile(const char* path)
{
    std::wstring wide;
    return WidePath(path, wide) && DeleteFileW(wide.c_str());
}

bool SetWorkingFolder(const char* path)
{
    std::wstring wide;
    return WidePath(path, wide) && SetCurrentDirectoryW(wide.c_str());
}

std::FILE* OpenFile(const char* path, const char* mode)
{
    std::wstring widePath, wideMode;
    if (!WidePath(path, widePath) || !Widen(mode, wideMode)) return nullptr;
    return _wfopen(widePath.c_str(), wideMode.c_str());
}

bool ListFolder(const char* path, std::vector<FolderEntry>& entries)
{
    entries.clear();
    std::wstring pattern;
    if (!WidePath(path, pattern)) return false;
    if (pattern.back() != L'/' && pattern.back() != L'\\') pattern += L'\\';
    pattern += L'*';

    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
    {
        // A drive's root has no "." or "..": when empty, the search finds nothing at all.
        return GetLastError() == ERROR_FILE_NOT_FOUND && GetPathKind(path) == PathKind::Folder;
    }
    do
    {
        std::string name;
        // A name with a lone surrogate cannot be named back in UTF-8; it is left out rather than
        // listed under a name that opens nothing.
        if (!Narrow(found.cFileName, name)) continue;
        if (name == "." || name == "..") continue;
        entries.push_back({name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return true;
}

} // namespace Orv::Platform
