#include "files_state.h"

#include "common/source/core/engine_families.h"
#include "folders.h"

namespace Orv
{

FilesState& GetFilesState()
{
    static FilesState state;
    return state;
}

void ResetFolderState()
{
    FilesState& state = GetFilesState();
    for (cFile* file = state.files.First(); file; file = state.files.Next()) delete file;
    state.files.Clear();
    state.folders = FolderState{};
    state.listing = FolderListing{};
    state.listingStale = true;
}

namespace
{
// Every start builds the write folder, with or without a renderer.
void PrepareFiles(bool) { BuildWriteFolder(); }
const FamilyRegistration kFiles({FamilyOrder::Files, nullptr, &ResetFolderState, &PrepareFiles});
} // namespace

} // namespace Orv
