// Sections:
//   [finding]  Exists, ResolveReadPath
//   [opening]  OpenToRead, OpenToWrite, Close, position and size
//   [reading]  the read guards and typed reads
//   [writing]  the write guards and typed writes
#include "file.h"

#include "common/source/base/error_report.h"
#include "file_paths.h"
#include "folders.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Orv
{

namespace
{

uint32_t FromLittleEndian(const unsigned char* b)
{
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
}

void ToLittleEndian(uint32_t value, unsigned char* b)
{
    for (int i = 0; i < 4; i++) b[i] = static_cast<unsigned char>(value >> (8 * i));
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

} // namespace

//-----------------------------------------------------------------------------
// [finding]
//-----------------------------------------------------------------------------

bool cFile::Exists(const char* name)
{
    cString path(name);
    return ResolveReadPath(path);
}

bool cFile::ResolveReadPath(cString& name)
{
    const char* text = name.GetStr();
    cString path;
    // The write folder before the media folder, so a file the game wrote shadows the shipped one.
    if (FindRawFile(text, path) || FindFileInRoot(WriteFolder(), text, path) ||
        FindFileInRoot(MediaFolder(), text, path))
    {
        name = std::move(path);
        return true;
    }
    return false;
}

//-----------------------------------------------------------------------------
// [opening]
//-----------------------------------------------------------------------------

bool cFile::OpenToRead(const char* name)
{
    if (!name || !*name) return false;
    Close();
    m_iMode = kRead;
    cString path(name);
    if (!ResolveReadPath(path))
    {
        ReportErrorF("Could not find file %s", name);
        return false;
    }
    m_pFile = Platform::OpenFile(path.GetStr(), "rb");
    if (!m_pFile)
    {
        ReportErrorF("Failed to open file for reading %s", path.GetStr());
        return false;
    }
    return true;
}

bool cFile::OpenToWrite(const char* name, bool append)
{
    if (!name || !*name) return false;
    Close();
    m_iMode = kWrite;
    cString path;
    if (IsRawName(name))
    {
        // Checked for being absolute before any backslash turns into a separator.
        if (!CreatePath(name + 4)) return false;
        path.SetStr(name + 4);
        path.Replace('\\', '/');
    }
    else
    {
        ResolveName(WriteFolder(), name, path);
        if (!CreatePath(path.GetStr())) return false;
    }
    m_pFile = Platform::OpenFile(path.GetStr(), append ? "ab" : "wb");
    if (!m_pFile)
    {
        ReportErrorF("Failed to open file for writing %s", path.GetStr());
        return false;
    }
    MarkListingStale();
    return true;
}

void cFile::Close()
{
    if (m_pFile) fclose(m_pFile);
    m_pFile = nullptr;
}

bool cFile::IsEOF() const { return !m_pFile || feof(m_pFile); }

int64_t cFile::GetPos() const
{
    if (!m_pFile) return 0;
    long pos = ftell(m_pFile);
    return pos < 0 ? 0 : pos;
}

void cFile::Seek(int64_t pos)
{
    if (m_pFile) fseek(m_pFile, static_cast<long>(pos), SEEK_SET);
}

int64_t cFile::GetSize() const
{
    if (!m_pFile) return 0;
    long pos = ftell(m_pFile);
    fseek(m_pFile, 0, SEEK_END);
    long size = ftell(m_pFile);
    fseek(m_pFile, pos, SEEK_SET);
    return size < 0 ? 0 : size;
}

//-----------------------------------------------------------------------------
// [reading]
//-----------------------------------------------------------------------------

// notOpenMessage null: a missing stream is not worth a report.
bool cFile::CanRead(const char* notOpenMessage)
{
    if (!m_pFile)
    {
        if (notOpenMessage) ReportError(notOpenMessage);
        return false;
    }
    if (m_iMode != kRead)
    {
        ReportError("Cannot read from file opened for writing");
        return false;
    }
    return true;
}

unsigned char cFile::ReadByte()
{
    if (!CanRead(nullptr)) return 0;
    unsigned char value = 0;
    if (fread(&value, 1, 1, m_pFile) != 1) return 0;
    return value;
}

int32_t cFile::ReadInteger()
{
    if (!CanRead(nullptr)) return 0;
    unsigned char bytes[4];
    if (fread(bytes, 1, 4, m_pFile) != 4) return 0;
    return static_cast<int32_t>(FromLittleEndian(bytes));
}

float cFile::ReadFloat()
{
    if (!CanRead(nullptr)) return 0;
    unsigned char bytes[4];
    if (fread(bytes, 1, 4, m_pFile) != 4) return 0;
    uint32_t bits = FromLittleEndian(bytes);
    float value;
    memcpy(&value, &bits, sizeof(value));
    return value;
}

// Reads up to the stop byte and leaves the position just after it; at the end of the file the
// rest of the file is the result.
int cFile::ReadUntil(char stop, bool trimLineEnds, cString& out)
{
    // A byte at a time through the stream's own buffer: reading a block and seeking back to the
    // stop would throw that buffer away, a system call or two for every line.
    std::string& bytes = m_Scratch;
    bytes.clear();
    const int stopByte = static_cast<unsigned char>(stop);
    for (int c = getc(m_pFile); c != EOF && c != stopByte; c = getc(m_pFile)) bytes.push_back(static_cast<char>(c));
    size_t first = 0, have = bytes.size();
    if (trimLineEnds)
    {
        while (have > 0 && IsLineEnd(bytes[have - 1])) have--;
        while (first < have && IsLineEnd(bytes[first])) first++;
    }
    out.SetStrN(bytes.data() + first, static_cast<uint32_t>(have - first));
    return static_cast<int>(out.GetLength());
}

int cFile::ReadLine(cString& out)
{
    if (!CanRead("Cannot read from file, file not open")) return -1;
    return ReadUntil('\n', true, out);
}

int cFile::ReadString2(cString& out)
{
    if (!CanRead("Cannot read from file, file not open")) return -1;
    return ReadUntil('\0', false, out);
}

int cFile::ReadString(cString& out)
{
    if (!CanRead("Cannot read from file, file not open")) return -1;
    out.ClearTemp();
    unsigned char bytes[4];
    uint32_t count = 0;
    if (fread(bytes, 1, 4, m_pFile) == 4) count = FromLittleEndian(bytes);
    if (count == 0) return 0;

    // The count is whatever the file says; never allocate more than the file can still give.
    int64_t available = std::max<int64_t>(GetSize() - GetPos(), 0);
    uint64_t want = std::min<uint64_t>(count, static_cast<uint64_t>(available));
    if (want > cString::kMaxBytes)
    {
        // No string can hold it: step over the bytes instead of reading them.
        Seek(GetPos() + static_cast<int64_t>(want));
    }
    else
    {
        std::vector<char> data(static_cast<size_t>(want));
        size_t got = fread(data.data(), 1, data.size(), m_pFile);
        out.SetStrN(data.data(), static_cast<uint32_t>(got));
    }
    // A count that runs past the end: touch the end so IsEOF says so, as a full read would have.
    if (count > want)
    {
        int c = fgetc(m_pFile);
        if (c != EOF) ungetc(c, m_pFile);
    }
    return static_cast<int>(out.GetLength());
}

int cFile::ReadData(void* buffer, uint32_t length)
{
    if (!CanRead("cFile::ReadData() cannot not read from file, file not open")) return -1;
    if (!buffer || length == 0) return 0;
    return static_cast<int>(fread(buffer, 1, length, m_pFile));
}

//-----------------------------------------------------------------------------
// [writing]
//-----------------------------------------------------------------------------

bool cFile::CanWrite()
{
    if (!m_pFile) return false;
    if (m_iMode != kWrite)
    {
        ReportError("Cannot write to file opened for reading");
        return false;
    }
    return true;
}

void cFile::WriteByte(unsigned char value)
{
    if (!CanWrite()) return;
    fwrite(&value, 1, 1, m_pFile);
}

void cFile::WriteInteger(int32_t value)
{
    if (!CanWrite()) return;
    unsigned char bytes[4];
    ToLittleEndian(static_cast<uint32_t>(value), bytes);
    fwrite(bytes, 1, 4, m_pFile);
}

void cFile::WriteFloat(float value)
{
    if (!CanWrite()) return;
    uint32_t bits;
    memcpy(&bits, &value, sizeof(bits));
    unsigned char bytes[4];
    ToLittleEndian(bits, bytes);
    fwrite(bytes, 1, 4, m_pFile);
}

void cFile::WriteLine(const char* text)
{
    if (!CanWrite() || !text) return;
    fwrite(text, 1, strlen(text), m_pFile);
    fwrite("\r\n", 1, 2, m_pFile);
}

void cFile::WriteString(const char* text)
{
    if (!CanWrite() || !text) return;
    size_t length = strlen(text);
    unsigned char bytes[4];
    ToLittleEndian(static_cast<uint32_t>(length), bytes);
    fwrite(bytes, 1, 4, m_pFile);
    fwrite(text, 1, length, m_pFile);
}

void cFile::WriteString2(const char* text)
{
    if (!CanWrite() || !text) return;
    fwrite(text, 1, strlen(text) + 1, m_pFile);
}

void cFile::WriteData(const void* buffer, uint32_t length)
{
    if (!CanWrite() || !buffer) return;
    fwrite(buffer, 1, length, m_pFile);
}

} // namespace Orv
