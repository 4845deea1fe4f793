// The path rules: how a name handed to the engine becomes a path on disk.
//
// Names use '/' or '\' as separators; both mean the same. A relative name is resolved against a
// root (the write folder or the media folder) and the current folder. A "raw:" name carries an
// absolute path and bypasses both roots. A name with "../" in it is cut to its file name, so no
// relative name ever leaves its root.
#pragma once

#include "common/source/base/orv_string.h"

namespace Orv
{

// A folder path and its terminator fit in 260 bytes.
constexpr uint32_t kMaxFolderPathBytes = 259;

bool IsRawName(const char* name); // starts with "raw:"
bool EndsWithSeparator(const char* name);

// out = root + current folder + name; a leading '/' skips the current folder.
void ResolveName(const cString& root, const char* name, cString& out);

// The path names an existing file (not a folder) that opens for binary reading.
bool OpensForReading(const char* path);

// The lookups a read tries in turn. Each sets out to the path that opens, or returns false.
// A raw name must be absolute as given; a relative name must not be raw, hold ':' or "../"
// (either separator), or end in a separator. An empty root finds nothing.
bool FindRawFile(const char* name, cString& out);
bool FindFileInRoot(const cString& root, const char* name, cString& out);

// Creates every missing folder along an absolute path; whatever follows the last '/' is a file
// name and is left alone. Reports its own failures.
bool CreatePath(const char* path);

} // namespace Orv
