// File and folder operations on POSIX. Shared by the Linux platform and the headless platform,
// which works on real files under a folder the test chooses.
#include "platform/platform.h"

#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orv::Platform
{

bool IsAbsolutePath(const char* path) { return path && path[0] == '/'; }

PathKind GetPathKind(const char* path)
{
    struct stat info;
    if (stat(path, &info) != 0) return PathKind::None;
    return S_ISDIR(info.st_mode) ? PathKind::Folder : PathKind::File;
}

bool MakeFolder(const char* path) { return mkdir(path, 0755) == 0; }
bool RemoveFolder(const char* path) { return rmdir(path) == 0; }
bool RemoveFile(const char* path) { return unlink(path) == 0; }
bool SetWorkingFolder(const char* path) { return chdir(path) == 0; }
std::FILE* OpenFile(const char* path, const char* mode) { return std::fopen(path, mode); }

bool ListFolder(const char* path, std::vector<FolderEntry>& entries)
{
    entries.clear();
    DIR* folder = opendir(path);
    if (!folder) return false;
    std::string base(path);
    if (!base.empty() && base.back() != '/') base += '/';
    while (dirent* entry = readdir(folder))
    {
        std::string name(entry->d_name);
        if (name == "." || name == "..") continue;
        entries.push_back({name, GetPathKind((base + name).c_str()) == PathKind::Folder});
    }
    closedir(folder);
    return true;
}

} // namespace Orv::Platform
