// The listing of the current folder: the files and folders found under the media folder (flag 1)
// and under the write folder (flag 2), rebuilt on the first count or first-name query after
// anything marked it stale.
//
// A walk (GetFirstFile, then GetNextFile until "") continues over the listing it started on:
// writing a file inside the walk marks the listing stale without cutting the walk short. Only a
// count or first-name query in the middle of a walk rebuilds it, and that ends the walk.
#include "files_state.h"
#include "folders.h"
#include "platform/platform.h"
#include <brightloom/engine.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <unordered_map>
#include <vector>

namespace Orv
{

namespace
{

constexpr uint32_t kInMedia = 1;
constexpr uint32_t kInWrite = 2;

FolderListing& GetListing() { return GetFilesState().listing; }

bool Matches(const ListedName& entry, int mode)
{
    if (mode == 0) return entry.flags & kInMedia;
    if (mode == 1) return entry.flags & kInWrite;
    return true;
}

void AddNamesFrom(const cString& root, uint32_t flag, FolderListing& listing)
{
    if (root.IsEmpty()) return;
    cString folder(root);
    folder.Append(CurrentFolder());
    std::vector<Platform::FolderEntry> entries;
    if (!Platform::ListFolder(folder.GetStr(), entries)) return;

    std::unordered_map<std::string, size_t> fileIndex, folderIndex;
    for (size_t i = 0; i < listing.files.names.size(); i++) fileIndex[listing.files.names[i].name.GetStr()] = i;
    for (size_t i = 0; i < listing.folders.names.size(); i++) folderIndex[listing.folders.names[i].name.GetStr()] = i;

    for (const Platform::FolderEntry& entry : entries)
    {
        cString name(entry.name.c_str());
        std::vector<ListedName>& names = entry.isFolder ? listing.folders.names : listing.files.names;
        auto& index = entry.isFolder ? folderIndex : fileIndex;
        auto found = index.find(name.GetStr());
        if (found != index.end())
        {
            names[found->second].flags |= flag;
            continue;
        }
        index.emplace(name.GetStr(), names.size());
        names.push_back({std::move(name), flag});
    }
}

void RebuildIfStale()
{
    if (!GetFilesState().listingStale.exchange(false)) return;
    FolderListing& listing = GetListing();
    listing = FolderListing{};
    AddNamesFrom(MediaFolder(), kInMedia, listing);
    AddNamesFrom(WriteFolder(), kInWrite, listing);
    // Newest first, as names are met.
    std::reverse(listing.files.names.begin(), listing.files.names.end());
    std::reverse(listing.folders.names.begin(), listing.folders.names.end());
    // A walk in progress has nothing left on a new listing.
    listing.files.cursor = listing.files.names.size();
    listing.folders.cursor = listing.folders.names.size();
}

int CountNames(const NameList& list, int mode)
{
    return static_cast<int>(std::count_if(list.names.begin(), list.names.end(),
                                          [mode](const ListedName& entry) { return Matches(entry, mode); }));
}

char* NextName(NameList& list)
{
    while (list.cursor < list.names.size())
    {
        const ListedName& entry = list.names[list.cursor++];
        if (Matches(entry, list.mode)) return entry.name.CopyToNew();
    }
    return cString().CopyToNew();
}

char* FirstName(NameList& list, int mode)
{
    list.mode = mode;
    list.cursor = 0;
    return NextName(list);
}

constexpr int kAllNames = -1;

} // namespace

void MarkListingStale() { GetFilesState().listingStale = true; }

int Engine::GetFileCount() { return GetFileCount(kAllNames); }
int Engine::GetFolderCount() { return GetFolderCount(kAllNames); }

int Engine::GetFileCount(int mode)
{
    RebuildIfStale();
    return CountNames(GetListing().files, mode);
}

int Engine::GetFolderCount(int mode)
{
    RebuildIfStale();
    return CountNames(GetListing().folders, mode);
}

char* Engine::GetFirstFile() { return GetFirstFile(kAllNames); }
char* Engine::GetFirstFolder() { return GetFirstFolder(kAllNames); }

char* Engine::GetFirstFile(int mode)
{
    RebuildIfStale();
    return FirstName(GetListing().files, mode);
}

char* Engine::GetFirstFolder(int mode)
{
    RebuildIfStale();
    return FirstName(GetListing().folders, mode);
}

char* Engine::GetNextFile() { return NextName(GetListing().files); }
char* Engine::GetNextFolder() { return NextName(GetListing().folders); }

} // namespace Orv
