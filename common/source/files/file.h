// cFile: one open file, with the engine's typed reads and writes.
//
// Values are little-endian: an integer is 4 bytes two's complement, a float 4 bytes IEEE single,
// a byte 1 byte. A "string" is a 4-byte byte count and the bytes; a "string2" is the bytes and a
// zero; a line is the bytes and CR LF. A cFile may be used on any thread as long as it is not
// shared; it closes itself when destroyed.
//
// The file ids of the facade (OpenToRead, ReadInteger, ...) live in file_facade.cpp.
#pragma once

#include "common/source/base/orv_string.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace Orv
{

class cFile
{
public:
    enum Mode : uint32_t
    {
        kRead = 0,
        kWrite = 1,
    };

    cFile() = default;
    ~cFile() { Close(); }
    cFile(const cFile&) = delete;
    cFile& operator=(const cFile&) = delete;

    // Whether a read of the name would find a file: a "raw:" absolute path, else the write
    // folder, else the media folder.
    static bool Exists(const char* name);
    // Replaces the name by the path a read would open; false (name untouched) if none.
    static bool ResolveReadPath(cString& name);

    bool OpenToRead(const char* name);
    bool OpenToWrite(const char* name, bool append);
    void Close();

    bool IsOpen() const { return m_pFile != nullptr; }
    bool IsEOF() const;
    int64_t GetPos() const;
    void Seek(int64_t pos); // from the start; a position the stream refuses leaves it where it was
    int64_t GetSize() const;

    // Reads return 0 (or -1 for the string forms) when the guards refuse, and report why.
    unsigned char ReadByte();
    int32_t ReadInteger();
    float ReadFloat();
    int ReadLine(cString& out);                  // new length in bytes, or -1
    int ReadString(cString& out);                // new length in bytes, or -1
    int ReadString2(cString& out);               // new length in bytes, or -1
    int ReadData(void* buffer, uint32_t length); // bytes read, or -1

    void WriteByte(unsigned char value);
    void WriteInteger(int32_t value);
    void WriteFloat(float value);
    void WriteLine(const char* text);
    void WriteString(const char* text);
    void WriteString2(const char* text);
    void WriteData(const void* buffer, uint32_t length);

private:
    bool CanRead(const char* notOpenMessage);
    bool CanWrite();
    int ReadUntil(char stop, bool trimLineEnds, cString& out);

    FILE* m_pFile = nullptr;
    uint32_t m_iMode = kRead;
    std::string m_Scratch; // the line being read, kept so reading lines does not allocate each time
};

} // namespace Orv
