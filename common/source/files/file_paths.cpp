/*
 * Turns names from game code into disk paths and checks them before anything is opened.
 * ResolveName does the joining: backslashes become '/', a name containing "../" is cut to its last
 * component, and the result is root, then current folder, then name. FindRawFile and
 * FindFileInRoot each screen a name, build its path and then ask OpensForReading whether a regular
 * file actually opens there. CreatePath works on its own, walking an absolute path and making each
 * missing folder before the last '/'.
 */
#include "file_paths.h"

#include "common/source/base/error_report.h"
#include "folders.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace Orv
{

bool IsRawName(const char* name) { return name && strncmp(name, "raw:", 4) == 0; }

bool EndsWithSeparator(const char* name)
{
    size_t n = name ? strlen(name) : 0;
    return n > 0 && (name[n - 1] == '/' || name[n - 1] == '\\');
}

// With root "/data/" and current folder "save/": "a\b.txt" gives "/data/save/a/b.txt",
// "x/../y.txt" gives "/data/save/y.txt", and "/top.txt" gives "/data/top.txt". Callers pass roots
// that end in '/', since nothing is inserted between root and the rest.
void ResolveName(const cString& root, const char* name, cString& out)
{
    cString clean(name);
    clean.Replace('\\', '/');
    if (clean.FindStr("../") >= 0)
    {
        cString fileName;
        uint32_t start = static_cast<uint32_t>(clean.RevFind('/') + 1);
        clean.SubStr(start, clean.GetLength() - start, fileName);
        clean = std::move(fileName);
    }
    out.SetStr(root);
    if (clean.StartsWith("/"))
    {
        out.Append(clean.GetStr() + 1);
        return;
    }
    out.Append(CurrentFolder());
    out.Append(clean);
}

bool OpensForReading(const char* path)
{
    // A folder opens for reading with stdio here, but it is not a file to anyone asking.
    if (Platform::GetPathKind(path) != Platform::PathKind::File) return false;
    FILE* file = Platform::OpenFile(path, "rb");
    if (!file) return false;
    fclose(file);
    return true;
}

bool FindRawFile(const char* name, cString& out)
{
    // A name ending in a separator names a folder, so it is refused before the platform is asked.
    if (!IsRawName(name) || EndsWithSeparator(name)) return false;
    // Absolute as given: a leading backslash is not a root, whatever it becomes later.
    const char* rest = name + 4;
    if (!Platform::IsAbsolutePath(rest)) return false;
    out.SetStr(rest);
    out.Replace('\\', '/');
    return OpensForReading(out.GetStr());
}

bool FindFileInRoot(const cString& root, const char* name, cString& out)
{
    if (root.IsEmpty() || !name || !*name || IsRawName(name)) return false;
    if (strchr(name, ':') || strstr(name, "../") || strstr(name, "..\\") || EndsWithSeparator(name)) return false;
    ResolveName(root, name, out);
    return OpensForReading(out.GetStr());
}

bool CreatePath(const char* path)
{
    if (!path || !Platform::IsAbsolutePath(path))
    {
        ReportErrorF("Invalid path \"%s\", must be absolute", path ? path : "");
        return false;
    }
    // Raw bytes rather than cString: a folder name on disk need not be UTF-8.
    std::string walk(path);
    for (char& c : walk)
        if (c == '\\') c = '/';

    // Tracks where the current folder name began. For "/a//b/c.txt", the '/' at index 2 creates
    // "/a", then the '/' at index 3 equals the start and the empty name is refused.
    size_t componentStart = 1; // past the root '/'
    for (size_t i = 1; i < walk.size(); i++)
    {
        if (walk[i] != '/') continue;
        if (i == componentStart)
        {
            ReportErrorF("Invalid path \"%s\", folder names must have at least one character", path);
            return false;
        }
        std::string folder = walk.substr(0, i);
        // A folder that already exists is kept. If making it fails but it exists afterwards, the
        // walk goes on.
        if (Platform::GetPathKind(folder.c_str()) == Platform::PathKind::None &&
            !Platform::MakeFolder(folder.c_str()) &&
            Platform::GetPathKind(folder.c_str()) != Platform::PathKind::Folder) // made meanwhile by another
        {
            ReportErrorF("Failed to create path \"%s\", the app may not have permission to create it", path);
            return false;
        }
        componentStart = i + 1;
    }
    // Only text before each '/' is ever created, so a trailing file name like "c.txt" is left
    // alone.
    return true;
}

} // namespace Orv
