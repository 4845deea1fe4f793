// The [folders] family: the media and write folders, the current folder, company and app names,
// and the folder and file operations of the facade. The listing is in folder_listing.cpp.
//
// On this platform the write folder is the user's data folder ($XDG_DATA_HOME, else
// ~/.local/share), then "OrvApps", the company name and the executable's cleaned name. A backslash
// is a separator in every path the engine handles, as it is for game code written elsewhere; a real
// folder name holding a backslash is not supported.
//
// Sections:
//   [state]       the folder accessors
//   [names]       company and app names, and the write folder built from them
//   [queries]     read, write and documents paths, the current folder
//   [operations]  MakeFolder, DeleteFolder, DeleteFile, GetFileExists
#include "folders.h"

#include "common/source/base/error_report.h"
#include "file.h"
#include "file_paths.h"
#include "files_state.h"
#include "platform/platform.h"
#include <brightloom/engine.h>

#include <cstring>
#include <string>

namespace Orv
{

//-----------------------------------------------------------------------------
// [state]
//-----------------------------------------------------------------------------

namespace
{

FolderState& State() { return GetFilesState().folders; }

// Keeps the previous folder when the new one would not fit the 260-byte limit.
bool SetFolderPath(cString& folder, const cString& path, const char* kind)
{
    if (path.GetLength() > kMaxFolderPathBytes)
    {
        ReportErrorF("Invalid %s path \"%s\", must be shorter than 260 bytes", kind, path.GetStr());
        return false;
    }
    folder.SetStr(path);
    return true;
}

// The executable's folder (with its trailing '/') and its file name without extension.
void SplitExecutablePath(cString& folder, cString& fileName)
{
    cString path(Platform::GetExecutablePath().c_str());
    path.Replace('\\', '/');
    uint32_t nameStart = static_cast<uint32_t>(path.RevFind('/') + 1);
    path.SubStr(0, nameStart, folder);
    path.SubStr(nameStart, path.GetLength() - nameStart, fileName);
    // A leading full stop names a hidden file rather than starting an extension.
    int dot = fileName.RevFind('.');
    if (dot > 0) fileName.Trunc(static_cast<uint32_t>(dot));
}

void ReplaceFolderSeparators(cString& name)
{
    name.Replace('/', '_');
    name.Replace('\\', '_');
}

// A name made safe to be one folder level of the write folder.
void CleanFolderLevel(cString& name)
{
    ReplaceFolderSeparators(name);
    name.Strip("\\/.: \t*");
}

void ExecutableFolderLevel(cString& level)
{
    cString folder;
    SplitExecutablePath(folder, level);
    CleanFolderLevel(level);
    level.TruncChars(30);
}

// The user's data folder without a trailing separator; empty when the system has none.
cString AppDataBase()
{
    cString base(Platform::GetLocalAppDataFolder().c_str());
    base.Replace('\\', '/');
    while (base.EndsWith("/")) base.Trunc(base.GetLength() - 1);
    return base;
}

// base + "/OrvApps/" + company level + executable level + "/"
cString WriteFolderUnder(const cString& base)
{
    FolderState& state = State();
    cString folder(base);
    folder.Append("/OrvApps/");
    if (!state.companyName.IsEmpty()) folder.Append(state.companyName).AppendChar('/');
    cString exeLevel;
    ExecutableFolderLevel(exeLevel);
    folder.Append(exeLevel).AppendChar('/');
    return folder;
}

} // namespace

const cString& MediaFolder() { return State().mediaFolder; }
const cString& WriteFolder() { return State().writeFolder; }
const cString& CurrentFolder() { return State().currentFolder; }

//-----------------------------------------------------------------------------
// [names]
//-----------------------------------------------------------------------------

void BuildWriteFolder()
{
    FolderState& state = State();
    cString mediaFolder, exeName;
    SplitExecutablePath(mediaFolder, exeName);
    SetFolderPath(state.mediaFolder, mediaFolder, "read");
    if (state.appName.IsEmpty()) state.appName = exeName;

    cString base = AppDataBase();
    if (base.IsEmpty())
    {
        base = state.mediaFolder;
        while (base.EndsWith("/")) base.Trunc(base.GetLength() - 1);
    }
    // With neither folder known the base would be the file-system root; no write folder is safer.
    if (!base.IsEmpty() && SetFolderPath(state.writeFolder, WriteFolderUnder(base), "write") &&
        !CreatePath(state.writeFolder.GetStr()))
        ReportErrorF("Failed to create write path: %s", state.writeFolder.GetStr());

    if (!state.mediaFolder.IsEmpty()) Platform::SetWorkingFolder(state.mediaFolder.GetStr());
    MarkListingStale();
}

void Engine::SetCompanyName(const char* name)
{
    cString company(name);
    ReplaceFolderSeparators(company);
    company.Replace('.', '_');
    company.Replace(':', '_');
    company.Strip("\\/.:\t*");
    company.TruncChars(30);
    State().companyName = std::move(company);
}

void Engine::SetAppName(const char* name)
{
    if (!name || !*name)
    {
        ReportError("Failed to set app name, must have a length greater than 0.");
        return;
    }
    FolderState& state = State();
    cString app(name);
    ReplaceFolderSeparators(app);
    app.Replace('.', '_');
    app.Replace(':', '_');
    state.appName = app;

    cString base = AppDataBase();
    if (base.IsEmpty()) return;
    cString folder = WriteFolderUnder(base);
    CleanFolderLevel(app);
    folder.Append(app).AppendChar('/');
    if (!SetFolderPath(state.writeFolder, folder, "write")) return;
    MarkListingStale();
    SetFolder("");
    MakeFolder("media");
    SetFolder("media");
}

void Engine::SetRawWritePath(const char* path)
{
    FolderState& state = State();
    if (!path || !*path)
    {
        cString app(state.appName);
        SetAppName(app.GetStr());
        return;
    }
    // A relative write folder would resolve against the working folder, which is the media folder.
    if (!Platform::IsAbsolutePath(path))
    {
        ReportErrorF("Invalid path \"%s\", must be absolute", path);
        return;
    }
    cString folder(path);
    folder.Replace('\\', '/');
    if (!SetFolderPath(state.writeFolder, folder, "write")) return;
    MarkListingStale();
}

//-----------------------------------------------------------------------------
// [queries]
//-----------------------------------------------------------------------------

char* Engine::GetReadPath() { return State().mediaFolder.CopyToNew(); }
char* Engine::GetWritePath() { return State().writeFolder.CopyToNew(); }

char* Engine::GetDocumentsPath()
{
    cString documents(Platform::GetDocumentsFolder().c_str());
    if (documents.IsEmpty()) return State().writeFolder.CopyToNew();
    documents.Replace('\\', '/');
    // Ends in '/' like the other folders handed out, so every path is folder + name.
    if (!documents.EndsWith("/")) documents.AppendChar('/');
    return documents.CopyToNew();
}

int Engine::SetFolder(const char* path)
{
    cString& current = State().currentFolder;
    if (!path || !*path)
    {
        current.ClearTemp();
        MarkListingStale();
        return 1;
    }
    if (strcmp(path, "..") == 0)
    {
        int first = current.Find('/');
        if (first < 0 || first == static_cast<int>(current.GetLength()) - 1)
            current.ClearTemp();
        else
        {
            current.Trunc(static_cast<uint32_t>(current.RevFind('/')));
            current.Trunc(static_cast<uint32_t>(current.RevFind('/')));
            current.AppendChar('/');
        }
        MarkListingStale();
        return 1;
    }
    if (strchr(path, ':'))
    {
        ReportError("Invalid path for SetFolder, must be a relative path");
        return 0;
    }
    if (strstr(path, ".."))
    {
        ReportError("Invalid path for SetFolder, must not traverse backwards up the directory tree using ../");
        return 0;
    }
    cString folder;
    if (path[0] == '/' || path[0] == '\\')
        folder.SetStr(path + 1);
    else
    {
        folder.SetStr(current);
        folder.Append(path);
    }
    folder.Replace('\\', '/');
    if (!folder.IsEmpty() && !folder.EndsWith("/")) folder.AppendChar('/');
    current = std::move(folder);
    MarkListingStale();
    return 1;
}

char* Engine::GetFolder() { return State().currentFolder.CopyToNew(); }

//-----------------------------------------------------------------------------
// [operations]
//-----------------------------------------------------------------------------

namespace
{
bool IsPlainFolderName(const char* name) { return !strpbrk(name, ":/\\") && !strstr(name, ".."); }
} // namespace

int Engine::MakeFolder(const char* name)
{
    if (!name || !*name) return 0;
    cString path;
    if (IsRawName(name))
    {
        path.SetStr(name + 4);
        if (!EndsWithSeparator(path.GetStr())) path.AppendChar('/');
    }
    else
    {
        if (!IsPlainFolderName(name))
        {
            ReportError("Invalid folder name for MakeFolder, it must not contain the special characters / : \\ ..");
            return 0;
        }
        ResolveName(State().writeFolder, name, path);
        path.AppendChar('/');
    }
    CreatePath(path.GetStr());
    MarkListingStale();
    return 1;
}

void Engine::DeleteFolder(const char* name)
{
    if (!name || !*name) return;
    cString path;
    if (IsRawName(name))
    {
        if (!Platform::IsAbsolutePath(name + 4))
        {
            ReportErrorF("Invalid path \"%s\", must be absolute", name + 4);
            return;
        }
        path.SetStr(name + 4);
        path.Replace('\\', '/');
    }
    else
    {
        if (!IsPlainFolderName(name))
        {
            ReportError("Invalid folder name for DeleteFolder, it must not contain the special characters / : \\ ..");
            return;
        }
        const FolderState& state = State();
        if (state.writeFolder.IsEmpty()) return;
        path.SetStr(state.writeFolder);
        path.Append(state.currentFolder).Append(name);
    }
    if (Platform::RemoveFolder(path.GetStr())) MarkListingStale();
}

void Engine::DeleteFile(const char* name)
{
    if (!name) return;
    if (EndsWithSeparator(name))
    {
        ReportError("Invalid path for DeleteFile file, must not end in a forward or backward slash");
        return;
    }
    // Never the media folder: shipped files are not the game's to delete.
    cString path;
    if (!FindRawFile(name, path) && !FindFileInRoot(State().writeFolder, name, path)) return;
    if (Platform::RemoveFile(path.GetStr())) MarkListingStale();
}

int Engine::GetFileExists(const char* name) { return cFile::Exists(name) ? 1 : 0; }

} // namespace Orv
