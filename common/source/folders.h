// Engine-internal side of the files and folders family.
#pragma once

namespace Orv
{

// Builds the media and write folders from the executable's path and the company name, creates
// the write folder and makes the media folder the working directory. Run by InitGraphics.
void BuildWriteFolder();

} // namespace Orv
