// The [files] family of the facade: file ids over cFile.
#include "common/source/base/error_report.h"
#include "common/source/base/idmap.h"
#include "file.h"
#include "files_state.h"
#include <brightloom/engine.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace Orv
{

namespace
{

// The id table lives in engine-wide state, and ResetFolderState deletes every cFile still in it.
cIdMap<cFile>& Files() { return GetFilesState().files; }

// Every facade call goes through here, so a bad id is reported once and the caller returns its
// neutral value.
cFile* FindFile(uint32_t id)
{
    cFile* file = Files().Find(id);
    if (!file) ReportMissing("File", id);
    return file;
}

// A missing id still yields a zero-terminated array from new[] rather than null.
char* NewEmptyString()
{
    char* text = new char[1];
    text[0] = 0;
    return text;
}

// A position past INT_MAX, for example 3 GiB, reads as 2147483647. Values at or below it pass
// through unchanged.
int ClampToInt(int64_t value) { return static_cast<int>(std::min<int64_t>(value, INT_MAX)); }

// The object is held by a unique_ptr until it is in the table: in error mode 2 a failed open
// throws out of here.
bool OpenInto(uint32_t id, const char* name, bool write, bool append)
{
    auto file = std::make_unique<cFile>();
    bool opened = write ? file->OpenToWrite(name, append) : file->OpenToRead(name);
    if (!opened) return false;
    // The table takes the pointer only after the open succeeds. On failure the unique_ptr deletes
    // the object and no id is used.
    Files().Add(file.release(), id);
    return true;
}

uint32_t OpenWithNewId(const char* name, bool write, bool append)
{
    // An id of 0 means the table has no free slot; 0 is never a valid file id.
    uint32_t id = Files().FindFreeId();
    if (id == 0)
    {
        ReportErrorF("Failed to open file for %s, no free IDs found", write ? "writing" : "reading");
        return 0;
    }
    return OpenInto(id, name, write, append) ? id : 0;
}

void OpenWithId(uint32_t id, const char* name, bool write, bool append)
{
    const char* purpose = write ? "writing" : "reading";
    if (id == 0)
    {
        ReportErrorF("Failed to open file for %s, ID must be greater than 0", purpose);
        return;
    }
    // An id already in use is refused, so the file open under it stays open.
    if (Files().Find(id))
    {
        ReportErrorF("Failed to open file for %s, File %u already exists", purpose, id);
        return;
    }
    OpenInto(id, name, write, append);
}

} // namespace

uint32_t Engine::OpenToRead(const char* name) { return OpenWithNewId(name, false, false); }
void Engine::OpenToRead(uint32_t id, const char* name) { OpenWithId(id, name, false, false); }
// Only positive values request append; 0 and negatives pass false.
uint32_t Engine::OpenToWrite(const char* name, int append) { return OpenWithNewId(name, true, append > 0); }

void Engine::OpenToWrite(uint32_t id, const char* name, int append) { OpenWithId(id, name, true, append > 0); }

void Engine::CloseFile(uint32_t id)
{
    // The object is taken out of the table before deletion, so the id is free again and the
    // destructor closes the stream.
    cFile* file = Files().Remove(id);
    if (!file)
    {
        ReportMissing("File", id);
        return;
    }
    delete file;
}

int Engine::FileEOF(uint32_t id)
{
    cFile* file = FindFile(id);
    // A missing id reads as end of file, so a loop that reads until EOF still stops.
    return !file || file->IsEOF() ? 1 : 0;
}

int Engine::FileIsOpen(uint32_t id)
{
    cFile* file = FindFile(id);
    return file && file->IsOpen() ? 1 : 0;
}

int Engine::GetFilePos(uint32_t id)
{
    cFile* file = FindFile(id);
    return file ? ClampToInt(file->GetPos()) : 0;
}

void Engine::SetFilePos(uint32_t id, int pos)
{
    if (cFile* file = FindFile(id)) file->Seek(pos);
}

int Engine::GetFileSize(uint32_t id)
{
    cFile* file = FindFile(id);
    return file ? ClampToInt(file->GetSize()) : 0;
}

// The byte comes back as 0 to 255, so it is never negative.
int Engine::ReadByte(uint32_t id)
{
    cFile* file = FindFile(id);
    return file ? file->ReadByte() : 0;
}

int Engine::ReadInteger(uint32_t id)
{
    cFile* file = FindFile(id);
    return file ? file->ReadInteger() : 0;
}

float Engine::ReadFloat(uint32_t id)
{
    cFile* file = FindFile(id);
    return file ? file->ReadFloat() : 0.0f;
}

char* Engine::ReadLine(uint32_t id)
{
    cFile* file = FindFile(id);
    if (!file) return NewEmptyString();
    cString line;
    // The length or -1 is not used; whatever the line holds is copied out.
    file->ReadLine(line);
    return line.CopyToNew();
}

char* Engine::ReadString(uint32_t id)
{
    cFile* file = FindFile(id);
    if (!file) return NewEmptyString();
    cString text;
    file->ReadString(text);
    return text.CopyToNew();
}

char* Engine::ReadString2(uint32_t id)
{
    cFile* file = FindFile(id);
    if (!file) return NewEmptyString();
    cString text;
    file->ReadString2(text);
    return text.CopyToNew();
}

void Engine::WriteByte(uint32_t id, int value)
{
    // Only the low 8 bits are written: 300 writes 44 and -1 writes 255.
    if (cFile* file = FindFile(id)) file->WriteByte(static_cast<unsigned char>(value));
}

void Engine::WriteInteger(uint32_t id, int value)
{
    if (cFile* file = FindFile(id)) file->WriteInteger(value);
}

void Engine::WriteFloat(uint32_t id, float value)
{
    if (cFile* file = FindFile(id)) file->WriteFloat(value);
}

void Engine::WriteLine(uint32_t id, const char* text)
{
    cFile* file = FindFile(id);
    if (!file) return;
    // A null pointer is refused, while an empty string is passed on to the write.
    if (!text)
    {
        ReportError("Failed to write line, the string has not been assigned a value");
        return;
    }
    file->WriteLine(text);
}

void Engine::WriteString(uint32_t id, const char* text)
{
    cFile* file = FindFile(id);
    if (!file) return;
    if (!text)
    {
        ReportError("Failed to write string, the string has not been assigned a value");
        return;
    }
    file->WriteString(text);
}

void Engine::WriteString2(uint32_t id, const char* text)
{
    cFile* file = FindFile(id);
    if (!file) return;
    if (!text)
    {
        ReportError("Failed to write string, the string has not been assigned a value");
        return;
    }
    file->WriteString2(text);
}

} // namespace Orv
