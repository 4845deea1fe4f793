// Engine-internal side of the files and folders family.
//
// Two roots serve every name: the media folder (where the executable lives, read-only by
// convention) and the per-user write folder. The current folder is a sub-folder of both. All of it
// belongs to the main thread; a file used on another thread only reads the paths.
#pragma once

#include "common/source/base/orv_string.h"

namespace Orv
{

// Builds the media and write folders from the executable's path and the company name, creates
// the write folder and makes the media folder the working directory. Run by InitGraphics.
void BuildWriteFolder();

// Closes every open file and forgets the folders, names and listing: the family's state before
// InitGraphics, so one process can start the engine many times.
void ResetFolderState();

// Both roots end in '/' (or are empty when the system could not supply them); the current folder
// is empty or ends in '/'.
const cString& MediaFolder();
const cString& WriteFolder();
const cString& CurrentFolder();

// Files or folders may have changed: the next listing query rebuilds the listing. Thread-safe.
void MarkListingStale();

} // namespace Orv
