// Engine-wide state of the files and folders family.
#pragma once

#include "common/source/base/idmap.h"
#include "common/source/base/orv_string.h"
#include "file.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Orv
{

struct FolderState
{
    cString mediaFolder;
    cString writeFolder;
    cString currentFolder;
    cString companyName;
    cString appName;
};

struct ListedName
{
    cString name;
    uint32_t flags; // 1 found under the media folder, 2 under the write folder
};

struct NameList
{
    std::vector<ListedName> names; // head first
    size_t cursor = 0;             // next entry GetNext* looks at
    int mode = -1;                 // remembered by GetFirst*
};

struct FolderListing
{
    NameList files;
    NameList folders;
};

struct FilesState
{
    cIdMap<cFile> files{512}; // open file ids
    FolderState folders;
    FolderListing listing;
    // Set from any thread that writes a file; read by the main thread.
    std::atomic<bool> listingStale{true};
};

FilesState& GetFilesState();

} // namespace Orv
