// Finding, opening, reading and writing files, by file id and through cFile.
#include "common/source/files/file.h"
#include "files_fixture.h"

#include <climits>
#include <cstring>
#include <functional>

namespace fs = std::filesystem;
using Orv::cFile;
using Orv::Engine;

// Each test calls FilesFixture::Start, then drives files both by engine file id and through cFile
// directly.
class FileTest : public FilesFixture
{
protected:
    // The whole of a file read back through a file id with ReadLine.
    std::string ReadFirstLine(const char* name)
    {
        uint32_t id = Engine::OpenToRead(name);
        // A failed open returns id 0. The marker gives a readable mismatch instead of a read from
        // id 0.
        if (!id) return "<not found>";
        // Take frees the text that ReadLine hands out. For an empty or one-line file the line is
        // the whole content.
        std::string line = Take(Engine::ReadLine(id));
        Engine::CloseFile(id);
        return line;
    }
};

//-----------------------------------------------------------------------------
// Finding and opening
//-----------------------------------------------------------------------------

TEST_F(FileTest, TheWriteFolderShadowsTheMediaFolder)
{
    // Start calls InitGraphics in render mode 3, which builds the media and write folders under
    // the test root.
    Start();
    WriteBytes(Media() / "level.txt", "media");
    EXPECT_EQ(ReadFirstLine("level.txt"), "media");
    WriteBytes(Write() / "level.txt", "write");
    // A copy in the write folder wins over one of the same name in the media folder.
    EXPECT_EQ(ReadFirstLine("level.txt"), "write");
    EXPECT_EQ(Engine::GetFileExists("level.txt"), 1);

    Orv::cString path("level.txt");
    // ResolveReadPath rewrites the name in place to the full path of the copy that would be read.
    ASSERT_TRUE(cFile::ResolveReadPath(path));
    EXPECT_EQ(path.GetStr(), (Write() / "level.txt").generic_string());

    // A folder is not a file, even where the system would open it for reading.
    fs::create_directories(Write() / "sub");
    EXPECT_EQ(Engine::GetFileExists("sub"), 0);
    EXPECT_EQ(Engine::GetFileExists("missing.txt"), 0);
}

TEST_F(FileTest, NamesThatCouldLeaveARootAreNotFoundForReading)
{
    Start();
    WriteBytes(Write() / "sub" / "f.txt", "x");
    // This file sits in the folder just above the write folder, where a climbing name would
    // arrive.
    WriteBytes(m_Root / "appdata" / "OrvApps" / "outside.txt", "x");
    Engine::SetFolder("sub");
    EXPECT_EQ(Engine::GetFileExists("f.txt"), 1);
    // Each name is reported missing: upward parts in either slash style, a trailing separator, a
    // colon and an empty name. That includes the first name, which would climb out and land back
    // on the real file.
    for (const char* name : {"../brightloom_tests/sub/f.txt", "..\\brightloom_tests\\sub\\f.txt", "../outside.txt",
                             "../../outside.txt", "f.txt/", "f.txt\\", "sub:f.txt", ""})
        EXPECT_EQ(Engine::GetFileExists(name), 0) << name;
}

TEST_F(FileTest, RawAbsolutePathsReadAndWriteAnywhere)
{
    Start();
    // After "raw:", an absolute path bypasses the media and write folders. Missing parent folders
    // are created for writing.
    std::string raw = "raw:" + (m_Root / "elsewhere" / "deep" / "data.bin").generic_string();
    uint32_t id = Engine::OpenToWrite(raw.c_str(), 0);
    ASSERT_NE(id, 0u);
    Engine::WriteInteger(id, 77);
    Engine::CloseFile(id);
    // 77 is 0x4D, written as four little-endian bytes.
    EXPECT_EQ(ReadBytes(m_Root / "elsewhere" / "deep" / "data.bin"), std::string("\x4D\0\0\0", 4));

    id = Engine::OpenToRead(raw.c_str());
    ASSERT_NE(id, 0u);
    EXPECT_EQ(Engine::ReadInteger(id), 77);
    Engine::CloseFile(id);
    EXPECT_EQ(Engine::GetFileExists(raw.c_str()), 1);
    // A trailing slash makes even a raw name not found.
    EXPECT_EQ(Engine::GetFileExists((raw + "/").c_str()), 0);
    EXPECT_TRUE(TakeReportedLines().empty());

    // Relative after "raw:": not found for reading, refused for writing, nothing created.
    EXPECT_EQ(Engine::OpenToRead("raw:relative/data.bin"), 0u);
    EXPECT_EQ(LastError(), "Could not find file raw:relative/data.bin");
    EXPECT_EQ(Engine::OpenToWrite("raw:relative/data.bin", 0), 0u);
    EXPECT_EQ(LastError(), "Invalid path \"relative/data.bin\", must be absolute");
    EXPECT_FALSE(fs::exists(Media() / "relative"));
}

TEST_F(FileTest, UpwardNamesAreWrittenIntoTheWriteFolderAndCurrentFolder)
{
    Start();
    Engine::SetFolder("sub");
    // For writing, the ".." parts cannot climb. Each name lands directly in the current folder
    // under the write folder, and nothing is reported.
    for (const char* name : {"../../escape.txt", "..\\..\\escape2.txt", "a/../../escape3.txt"})
        Engine::CloseFile(Engine::OpenToWrite(name, 0));
    EXPECT_TRUE(fs::exists(Write() / "sub" / "escape.txt"));
    EXPECT_TRUE(fs::exists(Write() / "sub" / "escape2.txt"));
    EXPECT_TRUE(fs::exists(Write() / "sub" / "escape3.txt"));
    EXPECT_FALSE(fs::exists(m_Root / "appdata" / "escape.txt"));
    EXPECT_FALSE(fs::exists(m_Root / "appdata" / "OrvApps" / "escape.txt"));
    EXPECT_TRUE(TakeReportedLines().empty());
}

TEST_F(FileTest, ALeadingSlashIgnoresTheCurrentFolder)
{
    Start();
    Engine::SetFolder("levels/world1");
    Engine::CloseFile(Engine::OpenToWrite("/top.txt", 0));
    Engine::CloseFile(Engine::OpenToWrite("nested/here.txt", 0));
    EXPECT_TRUE(fs::exists(Write() / "top.txt"));
    // Without a leading slash, the name is joined under the current folder and its parent folders
    // are created.
    EXPECT_TRUE(fs::exists(Write() / "levels" / "world1" / "nested" / "here.txt"));
    EXPECT_EQ(Engine::GetFileExists("/top.txt"), 1);
    // Read lookups use the current folder too. The bare name is looked for under levels/world1 and
    // is not found there.
    EXPECT_EQ(Engine::GetFileExists("top.txt"), 0);

    WriteBytes(Media() / "shipped.txt", "m");
    // A leading backslash works the same way and also reaches the media folder.
    EXPECT_EQ(Engine::GetFileExists("\\shipped.txt"), 1);
}

// Names are UTF-8 wherever they come from; a system whose narrow file calls take another code
// page must still create, find and read the file under the name the game gave.
TEST_F(FileTest, NonAsciiNamesReachTheDiskUnchanged)
{
    Start();
    const std::string folder = "gr\xC3\xBC\xC3\x9F\x65";                  // "grüße"
    const std::string name = "\xE6\x97\xA5\xE6\x9C\xAC \xE2\x9C\x93.txt"; // "日本 ✓.txt"
    const std::string relative = folder + "/" + name;
    uint32_t id = Engine::OpenToWrite(relative.c_str(), 0);
    ASSERT_NE(id, 0u);
    Engine::WriteLine(id, "kept");
    Engine::CloseFile(id);

    // A u8string makes fs::path take the bytes as UTF-8 whatever the narrow code page. This checks
    // the name on disk itself.
    const std::u8string utf8(relative.begin(), relative.end());
    EXPECT_TRUE(fs::is_regular_file(Write() / fs::path(utf8)));
    EXPECT_EQ(Engine::GetFileExists(relative.c_str()), 1);
    EXPECT_EQ(ReadFirstLine(relative.c_str()), "kept");
}

TEST_F(FileTest, IdRulesForOpening)
{
    Start();
    WriteBytes(Media() / "a.txt", "a");
    struct Case
    {
        std::function<void()> open;
        const char* message;
    };
    // Each refused open reports exactly one line. The last case has a free id but a missing file,
    // so it gives the not-found message.
    const Case cases[] = {
        {[] { Engine::OpenToRead(0, "a.txt"); }, "Failed to open file for reading, ID must be greater than 0"},
        {[] { Engine::OpenToWrite(0, "b.txt", 0); }, "Failed to open file for writing, ID must be greater than 0"},
        {[] { Engine::OpenToRead(5, "a.txt"); }, "Failed to open file for reading, File 5 already exists"},
        {[] { Engine::OpenToWrite(5, "b.txt", 1); }, "Failed to open file for writing, File 5 already exists"},
        {[] { Engine::OpenToRead(6, "none.txt"); }, "Could not find file none.txt"},
    };
    // Id 5 is opened first so the "already exists" cases have something to collide with.
    Engine::OpenToRead(5, "a.txt");
    ASSERT_EQ(Engine::FileIsOpen(5), 1);
    for (const Case& c : cases)
    {
        c.open();
        EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{c.message});
    }
    EXPECT_EQ(Engine::ReadByte(5), 'a'); // the refused opens left file 5 alone

    // A failed open keeps no id: the next engine-chosen id is the first one.
    EXPECT_EQ(Engine::OpenToRead("none.txt"), 0u);
    EXPECT_EQ(Engine::OpenToRead(""), 0u);
    // Engine-chosen ids start at 100001, so getting that id here shows neither failed open used
    // one up.
    EXPECT_EQ(Engine::OpenToRead("a.txt"), 100001u);
    // Id 6 was named by a failed open above and is still unknown.
    Engine::FileIsOpen(6);
    EXPECT_EQ(LastError(), "File 6 does not exist");
}

TEST_F(FileTest, UnknownIdsAreReportedWithNeutralResults)
{
    Start();
    const uint32_t id = 3000000000u;
    EXPECT_EQ(Engine::FileEOF(id), 1);
    EXPECT_EQ(Engine::FileIsOpen(id), 0);
    EXPECT_EQ(Engine::GetFilePos(id), 0);
    EXPECT_EQ(Engine::GetFileSize(id), 0);
    EXPECT_EQ(Engine::ReadByte(id), 0);
    EXPECT_EQ(Engine::ReadInteger(id), 0);
    EXPECT_EQ(Engine::ReadFloat(id), 0.0f);
    EXPECT_EQ(Take(Engine::ReadLine(id)), "");
    EXPECT_EQ(Take(Engine::ReadString(id)), "");
    EXPECT_EQ(Take(Engine::ReadString2(id)), "");
    Engine::SetFilePos(id, 0);
    Engine::WriteByte(id, 1);
    Engine::WriteInteger(id, 1);
    Engine::WriteFloat(id, 1);
    Engine::WriteLine(id, nullptr);
    Engine::WriteString(id, "x");
    Engine::WriteString2(id, "x");
    Engine::CloseFile(id);
    std::vector<std::string> lines = TakeReportedLines();
    // Ten reads and queries plus eight writes, seeks and closes give 18 calls. Each reports the
    // unknown id once, and the neutral results are checked above.
    EXPECT_EQ(lines.size(), 18u);
    for (const std::string& line : lines) EXPECT_EQ(line, "File 3000000000 does not exist");
}

TEST_F(FileTest, InStopModeAFailedOpenThrowsAndKeepsNothing)
{
    Start();
    Engine::SetErrorMode(2);
    EXPECT_THROW(Engine::OpenToRead("none.txt"), int);
    EXPECT_THROW(Engine::OpenToWrite("raw:relative.txt", 0), int);
    Engine::SetErrorMode(1);
    // The first engine-chosen id is still free after the two thrown opens.
    EXPECT_EQ(Engine::OpenToWrite("fine.txt", 0), 100001u);
}

//-----------------------------------------------------------------------------
// Reading and writing
//-----------------------------------------------------------------------------

TEST_F(FileTest, TypedValuesRoundTripLittleEndian)
{
    Start();
    uint32_t id = Engine::OpenToWrite("values.bin", 0);
    Engine::WriteByte(id, 0);
    Engine::WriteByte(id, 255);
    // 0x1234 keeps only its low byte, 0x34.
    Engine::WriteByte(id, 0x1234); // only the low byte
    Engine::WriteInteger(id, -2);
    Engine::WriteInteger(id, INT_MIN);
    Engine::WriteInteger(id, 123456789);
    Engine::WriteFloat(id, -1.5f);
    Engine::WriteFloat(id, 3.14159274f);
    Engine::WriteFloat(id, 1e-40f); // subnormal
    Engine::CloseFile(id);

    std::string bytes = ReadBytes(Write() / "values.bin");
    // The file holds three single bytes, plus three integers and three floats of four bytes each.
    ASSERT_EQ(bytes.size(), 3u + 6 * 4);
    // -2 as a little-endian 32-bit two's-complement integer is FE FF FF FF.
    EXPECT_EQ(bytes.substr(0, 7), std::string("\x00\xFF\x34\xFE\xFF\xFF\xFF", 7));
    // The first float starts after 3 bytes and 3 integers, at offset 15.
    EXPECT_EQ(bytes.substr(15, 4), std::string("\x00\x00\xC0\xBF", 4)); // -1.5f

    id = Engine::OpenToRead("values.bin");
    EXPECT_EQ(Engine::ReadByte(id), 0);
    EXPECT_EQ(Engine::ReadByte(id), 255);
    EXPECT_EQ(Engine::ReadByte(id), 0x34);
    EXPECT_EQ(Engine::ReadInteger(id), -2);
    EXPECT_EQ(Engine::ReadInteger(id), INT_MIN);
    EXPECT_EQ(Engine::ReadInteger(id), 123456789);
    EXPECT_EQ(Engine::ReadFloat(id), -1.5f);
    EXPECT_EQ(Engine::ReadFloat(id), 3.14159274f);
    EXPECT_EQ(Engine::ReadFloat(id), 1e-40f);
    // All 27 bytes have been read, but the end flag is not set until a read comes up short.
    EXPECT_EQ(Engine::FileEOF(id), 0); // nothing has tried to read past the end yet
    EXPECT_EQ(Engine::ReadByte(id), 0);
    EXPECT_EQ(Engine::FileEOF(id), 1);
    EXPECT_TRUE(TakeReportedLines().empty());
}

// A value read with fewer bytes left than it needs gives 0, not a partly filled result.
TEST_F(FileTest, AShortReadLeavesTheValueZero)
{
    Start();
    WriteBytes(Write() / "short.bin", std::string("\x01\x02\x03", 3));
    uint32_t id = Engine::OpenToRead("short.bin");
    EXPECT_EQ(Engine::ReadInteger(id), 0);
    Engine::SetFilePos(id, 0);
    EXPECT_EQ(Engine::ReadFloat(id), 0.0f);
    Engine::SetFilePos(id, 2);
    // After the seek to 2 one byte is left. The next read finds none and gives 0.
    EXPECT_EQ(Engine::ReadByte(id), 3);
    EXPECT_EQ(Engine::ReadByte(id), 0);
}

TEST_F(FileTest, StringLayoutsOnDisk)
{
    Start();
    struct Case
    {
        void (*write)(uint32_t, const char*);
        char* (*read)(uint32_t);
        std::string onDisk;
    };
    // ReadString2 text ends with a null byte. ReadString text follows a four-byte little-endian
    // length. ReadLine text ends with CR LF.
    const Case cases[] = {
        {Engine::WriteString2, Engine::ReadString2, std::string("hi\0", 3)},
        {Engine::WriteString, Engine::ReadString, std::string("\x02\0\0\0hi", 6)},
        {Engine::WriteLine, Engine::ReadLine, "hi\r\n"},
    };
    for (const Case& c : cases)
    {
        uint32_t id = Engine::OpenToWrite("s.bin", 0);
        c.write(id, "hi");
        c.write(id, "");
        c.write(id, "\xC3\xA9t\xC3\xA9"); // UTF-8 goes through as bytes
        Engine::CloseFile(id);
        std::string bytes = ReadBytes(Write() / "s.bin");
        // Only the layout of the first value, "hi", is compared byte for byte.
        EXPECT_EQ(bytes.substr(0, c.onDisk.size()), c.onDisk);

        id = Engine::OpenToRead("s.bin");
        EXPECT_EQ(Take(c.read(id)), "hi");
        EXPECT_EQ(Take(c.read(id)), "");
        EXPECT_EQ(Take(c.read(id)), "\xC3\xA9t\xC3\xA9");
        // The three reads end exactly at the end of the file, so each one consumed its own
        // terminator or count.
        EXPECT_EQ(Engine::GetFilePos(id), static_cast<int>(bytes.size()));
        Engine::CloseFile(id);
    }
    EXPECT_TRUE(TakeReportedLines().empty());
}

TEST_F(FileTest, ReadLineStopsAfterTheLineFeedAndTakesTheRestAtTheEnd)
{
    Start();
    // Long lines cross the first chunk of 256 bytes and its growth to 384 and 576.
    std::string longLine(1000, 'x');
    WriteBytes(Media() / "lines.txt", "first\r\n" + longLine + "\r\n\r\nunix\nlast");
    uint32_t id = Engine::OpenToRead("lines.txt");
    EXPECT_EQ(Take(Engine::ReadLine(id)), "first");
    // "first" and CR LF make 7 bytes, and the position sits just after the line feed.
    EXPECT_EQ(Engine::GetFilePos(id), 7);
    EXPECT_EQ(Take(Engine::ReadLine(id)), longLine);
    // The line is 1000 characters plus CR LF.
    EXPECT_EQ(Engine::GetFilePos(id), 7 + 1002);
    // The CR LF pair on its own is an empty line.
    EXPECT_EQ(Take(Engine::ReadLine(id)), "");
    EXPECT_EQ(Take(Engine::ReadLine(id)), "unix");
    // A bare LF also ends a line. "last" is still unread, so the end is not reached.
    EXPECT_EQ(Engine::FileEOF(id), 0);
    EXPECT_EQ(Take(Engine::ReadLine(id)), "last");
    EXPECT_EQ(Engine::FileEOF(id), 1);
    // At the end, a further ReadLine gives an empty string.
    EXPECT_EQ(Take(Engine::ReadLine(id)), "");
}

TEST_F(FileTest, ReadString2WithoutATerminatorTakesTheRest)
{
    Start();
    std::string tail(700, 'y');
    WriteBytes(Media() / "z.bin", std::string("ab\0", 3) + tail);
    uint32_t id = Engine::OpenToRead("z.bin");
    EXPECT_EQ(Take(Engine::ReadString2(id)), "ab");
    // "ab" and its null make 3 bytes.
    EXPECT_EQ(Engine::GetFilePos(id), 3);
    // With no null, the rest of the file, 700 bytes, is returned.
    EXPECT_EQ(Take(Engine::ReadString2(id)), tail);
    EXPECT_EQ(Engine::FileEOF(id), 1);
}

TEST_F(FileTest, ALengthPrefixLargerThanTheFileReadsWhatIsThere)
{
    Start();
    // Counts up to 4 GiB on a seven-byte file: reading must not allocate what the count claims.
    for (uint32_t count : {4u, 0x7FFFFFFFu, 0xFFFFFFFFu})
    {
        std::string bytes(4, '\0');
        // Each count is stored as four little-endian bytes, lowest first.
        for (int i = 0; i < 4; i++) bytes[i] = static_cast<char>(count >> (8 * i));
        WriteBytes(Media() / "huge.bin", bytes + "abc");
        uint32_t id = Engine::OpenToRead("huge.bin");
        EXPECT_EQ(Take(Engine::ReadString(id)), "abc") << count;
        EXPECT_EQ(Engine::FileEOF(id), 1) << count;
        // Four count bytes and "abc" make 7, the file size, whatever the count claimed.
        EXPECT_EQ(Engine::GetFilePos(id), 7) << count;
        Engine::CloseFile(id);
    }
    // A count cut short by the end of the file reads as an empty string.
    WriteBytes(Media() / "huge.bin", "\x05\x00");
    uint32_t id = Engine::OpenToRead("huge.bin");
    EXPECT_EQ(Take(Engine::ReadString(id)), "");
    EXPECT_TRUE(TakeReportedLines().empty());
}

TEST_F(FileTest, WritingTruncatesOrAppendsAndSizeKeepsThePosition)
{
    Start();
    WriteBytes(Write() / "log.txt", "old contents");
    uint32_t id = Engine::OpenToWrite("log.txt", 0);
    Engine::WriteString2(id, "new");
    Engine::CloseFile(id);
    // Mode 0 truncates: the old contents are gone, and only "new" with its null byte remains.
    EXPECT_EQ(ReadBytes(Write() / "log.txt"), std::string("new\0", 4));

    id = Engine::OpenToWrite("log.txt", 1);
    Engine::WriteByte(id, '!');
    // In append mode the size includes the byte just written: 4 old bytes plus '!'.
    EXPECT_EQ(Engine::GetFileSize(id), 5);
    Engine::CloseFile(id);
    EXPECT_EQ(ReadBytes(Write() / "log.txt"), std::string("new\0!", 5));

    id = Engine::OpenToRead("log.txt");
    Engine::SetFilePos(id, 2);
    EXPECT_EQ(Engine::GetFileSize(id), 5);
    // Asking for the size does not move the position.
    EXPECT_EQ(Engine::GetFilePos(id), 2);
    Engine::SetFilePos(id, -1); // refused by the stream: the position stays
    EXPECT_EQ(Engine::GetFilePos(id), 2);
    // Position 2 of "new\0!" is 'w'.
    EXPECT_EQ(Engine::ReadByte(id), 'w');
}

TEST_F(FileTest, NullTextIsRefused)
{
    Start();
    uint32_t id = Engine::OpenToWrite("t.txt", 0);
    Engine::WriteLine(id, nullptr);
    Engine::WriteString(id, nullptr);
    Engine::WriteString2(id, nullptr);
    EXPECT_EQ(TakeReportedLines(),
              (std::vector<std::string>{"Failed to write line, the string has not been assigned a value",
                                        "Failed to write string, the string has not been assigned a value",
                                        "Failed to write string, the string has not been assigned a value"}));
    Engine::CloseFile(id);
    // The refused writes leave the file empty.
    EXPECT_EQ(ReadBytes(Write() / "t.txt"), "");
}

//-----------------------------------------------------------------------------
// The guards of cFile
//-----------------------------------------------------------------------------

namespace
{
// Each read through a cFile, with what it answers when a guard refuses.
struct ReadCase
{
    const char* name;
    // Calls one cFile read and turns its result into an int for comparison.
    std::function<int(cFile&)> read;
    // The result expected when a guard refuses the read.
    int refused;
    const char* notOpenMessage; // null: silent without a stream
};

std::vector<ReadCase> ReadCases()
{
    // The buffer is static so that the lambda below, which captures nothing, can read into it.
    static char buffer[8];
    return {
        {"ReadByte", [](cFile& f) { return static_cast<int>(f.ReadByte()); }, 0, nullptr},
        {"ReadInteger", [](cFile& f) { return f.ReadInteger(); }, 0, nullptr},
        {"ReadFloat", [](cFile& f) { return static_cast<int>(f.ReadFloat()); }, 0, nullptr},
        {"ReadLine",
         [](cFile& f)
         {
             Orv::cString s;
             return f.ReadLine(s);
         },
         -1, "Cannot read from file, file not open"},
        {"ReadString",
         [](cFile& f)
         {
             Orv::cString s;
             return f.ReadString(s);
         },
         -1, "Cannot read from file, file not open"},
        {"ReadString2",
         [](cFile& f)
         {
             Orv::cString s;
             return f.ReadString2(s);
         },
         -1, "Cannot read from file, file not open"},
        {"ReadData", [](cFile& f) { return f.ReadData(buffer, sizeof(buffer)); }, -1,
         "cFile::ReadData() cannot not read from file, file not open"},
    };
}

// One of each cFile write. Each is checked only by what it reports and what it leaves on disk.
const std::vector<std::function<void(cFile&)>> kWrites = {
    [](cFile& f) { f.WriteByte(1); },      [](cFile& f) { f.WriteInteger(1); },  [](cFile& f) { f.WriteFloat(1); },
    [](cFile& f) { f.WriteLine("x"); },    [](cFile& f) { f.WriteString("x"); }, [](cFile& f) { f.WriteString2("x"); },
    [](cFile& f) { f.WriteData("x", 1); },
};
} // namespace

TEST_F(FileTest, GuardsWithoutAStream)
{
    Start();
    cFile file;
    EXPECT_FALSE(file.IsOpen());
    // A cFile with no stream counts as being at its end.
    EXPECT_TRUE(file.IsEOF());
    for (const ReadCase& c : ReadCases())
    {
        // Without a stream, byte, integer and float reads give 0 silently. String and data reads
        // give -1 and report that the file is not open.
        EXPECT_EQ(c.read(file), c.refused) << c.name;
        std::vector<std::string> expected;
        if (c.notOpenMessage) expected.push_back(c.notOpenMessage);
        EXPECT_EQ(TakeReportedLines(), expected) << c.name;
    }
    // Writes without a stream are silent, and the position and size stay 0.
    for (const auto& write : kWrites) write(file);
    EXPECT_TRUE(TakeReportedLines().empty());
    EXPECT_EQ(file.GetPos(), 0);
    EXPECT_EQ(file.GetSize(), 0);
}

TEST_F(FileTest, GuardsInTheWrongMode)
{
    Start();
    WriteBytes(Write() / "data.bin", "12345678");
    cFile writer;
    ASSERT_TRUE(writer.OpenToWrite("out.bin", false));
    for (const ReadCase& c : ReadCases())
    {
        EXPECT_EQ(c.read(writer), c.refused) << c.name;
        // In the wrong mode every read reports the same line, including those that were silent
        // without a stream.
        EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{"Cannot read from file opened for writing"}) << c.name;
    }
    cFile reader;
    ASSERT_TRUE(reader.OpenToRead("data.bin"));
    for (const auto& write : kWrites)
    {
        write(reader);
        // Each write to a reader is refused with one line, and the file on disk keeps its bytes.
        EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{"Cannot write to file opened for reading"});
    }
    EXPECT_EQ(ReadBytes(Write() / "data.bin"), "12345678");

    // Reopening switches the mode and closes the old stream; an empty name changes nothing.
    EXPECT_FALSE(reader.OpenToRead(""));
    EXPECT_EQ(reader.ReadByte(), '1');
    // Opening to write in append mode closes the reading stream and switches the guard to writing.
    ASSERT_TRUE(reader.OpenToWrite("data.bin", true));
    reader.WriteByte('9');
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
    // The append added '9' after the original eight bytes.
    EXPECT_EQ(ReadBytes(Write() / "data.bin"), "123456789");
}
