// The system's files and folders as the platform offers them to the core: UTF-8 names in and out,
// failures answered rather than hidden.
#include "engine_fixture.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace Platform = Orv::Platform;

namespace
{

// A path as the engine writes it: UTF-8 with '/' separators.
std::string Utf8(const fs::path& path)
{
    std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

fs::path FromUtf8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

bool Lists(const std::vector<Platform::FolderEntry>& entries, const std::string& name, bool isFolder)
{
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Platform::FolderEntry& entry)
                       { return entry.name == name && entry.isFolder == isFolder; });
}

} // namespace

class PlatformFilesTest : public EngineTest
{
protected:
    std::string Root() const { return Utf8(m_Root); }
};

TEST_F(PlatformFilesTest, NonAsciiNamesRoundTripThroughEveryCall)
{
    const std::string folderName = "gr\xC3\xBC\xC3\x9F\x65 \xE6\x97\xA5\xE6\x9C\xAC"; // "grüße 日本"
    const std::string fileName = "\xE2\x9C\x93 \xF0\x9F\x8E\xB2.txt"; // "✓ 🎲.txt", one outside the BMP
    const std::string folder = Root() + "/" + folderName;
    const std::string file = folder + "/" + fileName;

    ASSERT_TRUE(Platform::MakeFolder(folder.c_str()));
    EXPECT_EQ(Platform::GetPathKind(folder.c_str()), Platform::PathKind::Folder);
    EXPECT_TRUE(fs::is_directory(FromUtf8(folder))); // the name the system holds is the one given

    std::FILE* out = Platform::OpenFile(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("dice", out);
    std::fclose(out);
    EXPECT_TRUE(fs::is_regular_file(FromUtf8(file)));
    EXPECT_EQ(Platform::GetPathKind(file.c_str()), Platform::PathKind::File);

    std::vector<Platform::FolderEntry> entries;
    ASSERT_TRUE(Platform::ListFolder(Root().c_str(), entries));
    EXPECT_TRUE(Lists(entries, folderName, true));
    ASSERT_TRUE(Platform::ListFolder(folder.c_str(), entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(Lists(entries, fileName, false));

    // A relative name after moving into the folder reaches the same file.
    ASSERT_TRUE(Platform::SetWorkingFolder(folder.c_str()));
    std::FILE* in = Platform::OpenFile(fileName.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof(text), in), 4u);
    std::fclose(in);
    EXPECT_STREQ(text, "dice");
    ASSERT_TRUE(Platform::SetWorkingFolder(Root().c_str()));

    EXPECT_TRUE(Platform::RemoveFile(file.c_str()));
    EXPECT_TRUE(Platform::RemoveFolder(folder.c_str()));
    EXPECT_EQ(Platform::GetPathKind(folder.c_str()), Platform::PathKind::None);
    EXPECT_FALSE(fs::exists(FromUtf8(folder)));
}

TEST_F(PlatformFilesTest, ListingAFolderEmptyOrNamedWithATrailingSeparator)
{
    const std::string folder = Root() + "/empty";
    ASSERT_TRUE(Platform::MakeFolder(folder.c_str()));
    std::vector<Platform::FolderEntry> entries{{"stale", false}};
    EXPECT_TRUE(Platform::ListFolder(folder.c_str(), entries));
    EXPECT_TRUE(entries.empty());

    ASSERT_TRUE(Platform::MakeFolder((folder + "/inner").c_str()));
    std::FILE* out = Platform::OpenFile((folder + "/note").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fclose(out);
    EXPECT_TRUE(Platform::ListFolder((folder + "/").c_str(), entries));
    EXPECT_EQ(entries.size(), 2u);
    EXPECT_TRUE(Lists(entries, "inner", true));
    EXPECT_TRUE(Lists(entries, "note", false));
}

// Every refusal the core relies on to report a failure instead of going on.
TEST_F(PlatformFilesTest, RefusalsAreAnsweredAsFailures)
{
    const std::string root = Root();
    const std::string folder = root + "/full";
    const std::string file = folder + "/file";
    const std::string missing = root + "/missing";
    ASSERT_TRUE(Platform::MakeFolder(folder.c_str()));
    std::FILE* out = Platform::OpenFile(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fclose(out);

    std::vector<Platform::FolderEntry> entries{{"stale", false}};
    EXPECT_FALSE(Platform::ListFolder(missing.c_str(), entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_FALSE(Platform::ListFolder(file.c_str(), entries));
    EXPECT_FALSE(Platform::ListFolder("", entries));

    EXPECT_EQ(Platform::GetPathKind(missing.c_str()), Platform::PathKind::None);
    EXPECT_EQ(Platform::GetPathKind(""), Platform::PathKind::None);

    EXPECT_FALSE(Platform::MakeFolder(folder.c_str()));               // already there
    EXPECT_FALSE(Platform::MakeFolder((missing + "/child").c_str())); // no parent
    EXPECT_FALSE(Platform::MakeFolder(""));
    EXPECT_FALSE(Platform::RemoveFolder(folder.c_str())); // not empty
    EXPECT_FALSE(Platform::RemoveFolder(file.c_str()));   // a file
    EXPECT_FALSE(Platform::RemoveFolder(missing.c_str()));
    EXPECT_FALSE(Platform::RemoveFile(folder.c_str())); // a folder
    EXPECT_FALSE(Platform::RemoveFile(missing.c_str()));
    EXPECT_FALSE(Platform::SetWorkingFolder(missing.c_str()));
    EXPECT_FALSE(Platform::SetWorkingFolder(""));
    EXPECT_EQ(Platform::OpenFile(missing.c_str(), "rb"), nullptr);
    EXPECT_EQ(Platform::OpenFile("", "wb"), nullptr);

    // Nothing above touched what was there.
    EXPECT_EQ(Platform::GetPathKind(folder.c_str()), Platform::PathKind::Folder);
    EXPECT_EQ(Platform::GetPathKind(file.c_str()), Platform::PathKind::File);
}

TEST_F(PlatformFilesTest, AbsolutePathsOfTheSystem)
{
    struct Case
    {
        const char* path;
        bool absolute;
    };
#ifdef _WIN32
    // A drive letter or a network share; a single leading slash is relative to the current drive.
    const Case cases[] = {{"C:/games", true}, {"c:\\games", true}, {"C:", true},     {"\\\\server\\share", true},
                          {"/games", false},  {"\\games", false},  {"games", false}, {"", false}};
#else
    const Case cases[] = {{"/", true},         {"/home/me", true}, {"home/me", false},
                          {"C:/games", false}, {"./games", false}, {"", false}};
#endif
    for (const Case& c : cases) EXPECT_EQ(Platform::IsAbsolutePath(c.path), c.absolute) << '"' << c.path << '"';
    EXPECT_FALSE(Platform::IsAbsolutePath(nullptr));
    EXPECT_TRUE(Platform::IsAbsolutePath(Root().c_str()));
}

#ifdef _WIN32
// Bytes that are not UTF-8 name no file: they must not reach the system as replacement characters,
// where two different bad names would become one.
TEST_F(PlatformFilesTest, NamesThatAreNotUtf8AreRefused)
{
    const std::string bad = Root() + "/bad\xFF";
    EXPECT_FALSE(Platform::MakeFolder(bad.c_str()));
    EXPECT_EQ(Platform::OpenFile(bad.c_str(), "wb"), nullptr);
    EXPECT_EQ(Platform::GetPathKind(bad.c_str()), Platform::PathKind::None);
    std::vector<Platform::FolderEntry> entries;
    ASSERT_TRUE(Platform::ListFolder(Root().c_str(), entries));
    EXPECT_TRUE(std::none_of(entries.begin(), entries.end(),
                             [](const Platform::FolderEntry& entry) { return entry.name.rfind("bad", 0) == 0; }));
}
#endif
