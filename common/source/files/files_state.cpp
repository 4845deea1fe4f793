#include "files_state.h"

#include "common/source/core/engine_families.h"
#include "folders.h"

namespace Orv
{

namespace
{

FilesState g_Files;

} // namespace

void ResetFolderState()
{
    cIdMap<cFile>& files = g_Files.files;
    for (cFile* file = files.First(); file; file = files.Next()) delete file;
    files.Clear();
    g_Files.folders = FolderState{};
    g_Files.listing = FolderListing{};
    g_Files.listingStale = true;
}

namespace
{
// Every start builds the write folder, with or without a renderer.
void PrepareFiles(bool) { BuildWriteFolder(); }
const FamilyRegistration kFiles({FamilyOrder::Files, nullptr, &ResetFolderState, &PrepareFiles});
} // namespace

FilesState& GetFilesState() { return g_Files; }

} // namespace Orv
