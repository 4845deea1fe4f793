// The media and write folders, the current folder, folder operations and the listing.
#include "files_fixture.h"

#include <set>

namespace fs = std::filesystem;
using Orv::Engine;

class FolderTest : public FilesFixture
{
};

class FolderListingTest : public FilesFixture
{
};

// After Start the write folder is appdata/OrvApps/<company>/<executable name> under the fixture's
// root and is created on disk, the read folder is the media folder, and the process working
// directory moves into the media folder.
TEST_F(FolderTest, StartUpBuildsTheWriteFolderAndEntersTheMediaFolder)
{
    // The company name only counts if it is set before Start, because start-up builds the write
    // path from it.
    Engine::SetCompanyName("My Company");
    Start();
    fs::path write = m_Root / "appdata" / "OrvApps" / "My Company" / "brightloom_tests";
    EXPECT_EQ(Take(Engine::GetWritePath()), Slashed(write));
    EXPECT_TRUE(fs::is_directory(write));
    EXPECT_EQ(Take(Engine::GetReadPath()), Slashed(Media()));
    // The working directory moves as well, so any later relative std::filesystem call in a test
    // resolves inside the media folder.
    EXPECT_EQ(fs::current_path(), Media());
    // An empty current folder stands for the top of both the read and the write folder.
    EXPECT_EQ(Take(Engine::GetFolder()), "");
    EXPECT_EQ(Take(Engine::GetDocumentsPath()), Slashed(m_Root / "documents"));
}

// Each company and executable name is cleaned into the folder levels it should produce below
// OrvApps, and every level must then exist on disk.
TEST_F(FolderTest, CompanyAndExecutableNamesAreCleanedIntoFolderLevels)
{
    struct Case
    {
        const char* company;
        const char* exeName;
        // Each level ends in a slash, and an empty company adds no level at all.
        const char* levels; // below OrvApps/
    };
    const Case cases[] = {
        {"", "brightloom_tests", "brightloom_tests/"},
        {"Acme/Games.Ltd", "game", "Acme_Games_Ltd/game/"},
        {"Back\\slash:co", "game", "Back_slash_co/game/"},
        {"Tab\tStar*", "game", "TabStar/game/"},
        {"", "my game", "mygame/"},
        {"", "gemrow.x86_64", "gemrow/"},
        {"", "run:me*now", "runmenow/"},
        // 30 characters, not 30 bytes: the multi-byte character counts once.
        {"",
         "\xC3\xBC"
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
         "\xC3\xBC"
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaa/"},
        {"bbbbbbbbbbbbbbbbbbbbbbbbbbbbb\xC3\xA9"
         "cc",
         "game", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbb\xC3\xA9/game/"},
    };
    for (const Case& c : cases)
    {
        // Both states are reset so that Start rebuilds the paths from this case's names and not
        // from the previous case's.
        Orv::ResetFolderState();
        Orv::ResetEngineState();
        // The root and executable name must be in place before Start, because start-up derives the
        // write path from them.
        Orv::Headless::SetRootFolder(m_Root.generic_string(), c.exeName);
        Engine::SetCompanyName(c.company);
        Start();
        EXPECT_EQ(Take(Engine::GetWritePath()), Slashed(m_Root / "appdata" / "OrvApps") + c.levels)
            << c.company << " / " << c.exeName;
        const std::string text(c.levels);
        // Building the path from a u8string makes fs::path read the bytes as UTF-8 rather than in
        // the narrow system encoding, so the multi-byte cases name the folder the engine created.
        const std::u8string levels(text.begin(), text.end()); // UTF-8 on every system
        EXPECT_TRUE(fs::is_directory(m_Root / "appdata" / "OrvApps" / fs::path(levels))) << c.levels;
    }
}

// With no app-data folder, the base becomes the media folder, so the write folder is
// media/OrvApps/<executable name> with no company level.
TEST_F(FolderTest, WithoutAnAppDataFolderTheWriteFolderGoesUnderTheMediaFolder)
{
    Orv::Headless::SetAppDataAvailable(false);
    Start();
    EXPECT_EQ(Take(Engine::GetWritePath()), Slashed(Media() / "OrvApps" / "brightloom_tests"));
    // SetAppName has no base to rebuild from and leaves the folders alone.
    Engine::SetAppName("Other");
    EXPECT_EQ(Take(Engine::GetWritePath()), Slashed(Media() / "OrvApps" / "brightloom_tests"));
    // The current folder stays empty, unlike the app-data case, where an accepted app name moves
    // it to media/.
    EXPECT_EQ(Take(Engine::GetFolder()), "");
}

// The 260-byte limit is checked at start-up for both derived folders and on each raw write path.
TEST_F(FolderTest, FoldersLongerThan259BytesAreRefused)
{
    // Started in report mode so the refusal during start-up does not stop it.
    fs::path deep = m_Root / std::string(250, 'd');
    // The 250-character level alone puts both the read folder (deep/bin) and the write folder past
    // 259 bytes.
    Orv::Headless::SetRootFolder(deep.generic_string());
    Engine::SetErrorMode(1);
    Engine::InitGraphics(nullptr, 3, 0);
    std::vector<std::string> lines = TakeReportedLines();
    // Exactly two reports come out, the read path first and then the write path.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Invalid read path \"" + Slashed(deep / "bin") + "\", must be shorter than 260 bytes");
    EXPECT_EQ(lines[1], "Invalid write path \"" + Slashed(deep / "appdata" / "OrvApps" / "brightloom_tests") +
                            "\", must be shorter than 260 bytes");
    // A refused path is not shortened; it is left empty.
    EXPECT_EQ(Take(Engine::GetReadPath()), "");
    EXPECT_EQ(Take(Engine::GetWritePath()), "");
    // With no write folder nothing is written anywhere.
    EXPECT_EQ(Engine::OpenToWrite("stray.txt", 0), 0u);
    // Neither the write folder nor the file was created anywhere under the long root.
    EXPECT_FALSE(fs::exists(deep));

    // Without an app-data folder the media folder would be the base; it is unknown too, and the
    // write folder must not land at the root of the file system.
    Orv::ResetFolderState();
    Orv::Headless::SetAppDataAvailable(false);
    Engine::InitGraphics(nullptr, 3, 0);
    EXPECT_EQ(Take(Engine::GetWritePath()), "");
    // App data is turned back on so that the remaining steps build the usual app-data write
    // folder.
    Orv::Headless::SetAppDataAvailable(true);

    // The short root lets Start succeed, so that before holds a valid path for the refusal to
    // keep.
    Orv::Headless::SetRootFolder(m_Root.generic_string());
    Orv::ResetFolderState();
    Start();
    std::string before = Take(Engine::GetWritePath());
    // One slash plus 259 characters makes 260 bytes, one byte past the limit.
    std::string tooLong = "/" + std::string(259, 'w');
    Engine::SetRawWritePath(tooLong.c_str());
    EXPECT_EQ(LastError(), "Invalid write path \"" + tooLong + "\", must be shorter than 260 bytes");
    // A refused raw path leaves the previous write path in place.
    EXPECT_EQ(Take(Engine::GetWritePath()), before);
    // One slash plus 257 characters plus a trailing slash is 259 bytes, the longest path accepted.
    std::string fits = "/" + std::string(257, 'w') + "/";
    Engine::SetRawWritePath(fits.c_str());
    EXPECT_EQ(Take(Engine::GetWritePath()), fits);
}

// A raw write path replaces the whole write folder, with no OrvApps or name levels added, and
// files opened to write then land directly in it.
TEST_F(FolderTest, RawWritePathIsTakenAsGivenAndMustBeAbsolute)
{
    Start();
    std::string raw = Slashed(m_Root / "elsewhere");
    Engine::SetRawWritePath(raw.c_str());
    EXPECT_EQ(Take(Engine::GetWritePath()), raw);
    uint32_t id = Engine::OpenToWrite("note.txt", 0);
    Engine::CloseFile(id);
    EXPECT_TRUE(fs::exists(m_Root / "elsewhere" / "note.txt"));

    // A relative raw path is refused with a report, and the previous raw path stays.
    Engine::SetRawWritePath("relative/folder/");
    EXPECT_EQ(LastError(), "Invalid path \"relative/folder/\", must be absolute");
    EXPECT_EQ(Take(Engine::GetWritePath()), raw);

    // Empty goes back to the app name's folder.
    Engine::SetRawWritePath("");
    // An empty raw path rebuilds the write folder with the app-name level below the start-up
    // folder, the app name here being the executable's.
    EXPECT_EQ(Take(Engine::GetWritePath()), Slashed(Write() / "brightloom_tests"));
    // Like an accepted SetAppName, this also moves the current folder to media/.
    EXPECT_EQ(Take(Engine::GetFolder()), "media/");
}

TEST_F(FolderTest, SetAppNameAddsALevelAndMakesMediaCurrent)
{
    Start();
    // The current folder is moved first, so the test can show that a refused name keeps it and an
    // accepted name replaces it.
    ASSERT_EQ(Engine::SetFolder("elsewhere"), 1);
    // An empty name is reported and changes neither the write folder nor the current folder.
    Engine::SetAppName("");
    EXPECT_EQ(TakeReportedLines(),
              std::vector<std::string>{"Failed to set app name, must have a length greater than 0."});
    EXPECT_EQ(Take(Engine::GetWritePath()), Slashed(Write()));
    EXPECT_EQ(Take(Engine::GetFolder()), "elsewhere/");

    // The name is cleaned as company names are: the space is dropped and the dot becomes _.
    Engine::SetAppName("My App.v2");
    EXPECT_EQ(Take(Engine::GetWritePath()), Slashed(Write() / "MyApp_v2"));
    EXPECT_EQ(Take(Engine::GetFolder()), "media/");
    // The new media/ current folder is created on disk below the new level.
    EXPECT_TRUE(fs::is_directory(Write() / "MyApp_v2" / "media"));
    EXPECT_TRUE(TakeReportedLines().empty());
}

// Each step calls SetFolder and then checks its result and the current folder it leaves behind.
TEST_F(FolderTest, SetFolderAppendsReplacesAndClimbs)
{
    Start();
    struct Step
    {
        const char* path;
        int result;
        const char* folder;
    };
    const Step steps[] = {
        {"a", 1, "a/"},
        {"b", 1, "a/b/"},
        {"..", 1, "a/"},
        {"..", 1, ""},
        {"..", 1, ""},
        {"x\\y", 1, "x/y/"},
        {"z/", 1, "x/y/z/"},
        {"/top", 1, "top/"},
        {"\\other\\sub", 1, "other/sub/"},
        {"/", 1, ""},
        {"deep/er", 1, "deep/er/"},
        {nullptr, 1, ""},
    };
    for (const Step& s : steps)
    {
        // The path is printed as "null" when absent, because streaming a null char pointer is
        // undefined.
        EXPECT_EQ(Engine::SetFolder(s.path), s.result) << (s.path ? s.path : "null");
        EXPECT_EQ(Take(Engine::GetFolder()), s.folder) << (s.path ? s.path : "null");
    }
}

// Every refused path returns 0, reports one of two messages and leaves the current folder as it
// was.
TEST_F(FolderTest, SetFolderRefusesDriveAndUpwardPathsAndChangesNothing)
{
    Start();
    // keep/ is the baseline that each refusal must leave untouched.
    ASSERT_EQ(Engine::SetFolder("keep"), 1);
    struct Case
    {
        const char* path;
        const char* message;
    };
    const char* relative = "Invalid path for SetFolder, must be a relative path";
    const char* upward = "Invalid path for SetFolder, must not traverse backwards up the directory tree using ../";
    // Any colon counts as a drive and gets the relative-path message. A bare .. climbs, but ..
    // inside a longer path, even ..., gets the upward message.
    for (Case c : {Case{"C:/games", relative}, Case{"a:b", relative}, Case{"../up", upward}, Case{"a/../../b", upward},
                   Case{"...", upward}})
    {
        EXPECT_EQ(Engine::SetFolder(c.path), 0) << c.path;
        EXPECT_EQ(LastError(), c.message) << c.path;
        EXPECT_EQ(Take(Engine::GetFolder()), "keep/") << c.path;
    }
}

TEST_F(FolderTest, MakeFolderCreatesInsideTheCurrentFolderOrAtARawPath)
{
    Start();
    // A plain name is created inside the current folder, below the write folder.
    Engine::SetFolder("saves");
    EXPECT_EQ(Engine::MakeFolder("slot1"), 1);
    EXPECT_TRUE(fs::is_directory(Write() / "saves" / "slot1"));

    // The raw: prefix takes an absolute path and creates each missing level, here both a and b.
    std::string raw = "raw:" + (m_Root / "outside" / "a" / "b").generic_string();
    EXPECT_EQ(Engine::MakeFolder(raw.c_str()), 1);
    EXPECT_TRUE(fs::is_directory(m_Root / "outside" / "a" / "b"));

    // Empty and null names are refused with 0.
    EXPECT_EQ(Engine::MakeFolder(""), 0);
    EXPECT_EQ(Engine::MakeFolder(nullptr), 0);
    // Only a single level name is allowed: any slash, backslash, colon or .. anywhere in it is
    // refused with the same message.
    for (const char* bad : {"a/b", "a\\b", "c:", "..", "x..y"})
    {
        EXPECT_EQ(Engine::MakeFolder(bad), 0) << bad;
        EXPECT_EQ(LastError(),
                  "Invalid folder name for MakeFolder, it must not contain the special characters / : \\ ..")
            << bad;
    }

    // Past the checks it answers 1 even when the create-path rule refuses.
    TakeReportedLines();
    // raw:relative passes the name checks, so 1 comes back even though the create-path rule
    // reports the path (with a trailing slash added) as not absolute.
    EXPECT_EQ(Engine::MakeFolder("raw:relative"), 1);
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{"Invalid path \"relative/\", must be absolute"});
}

// The create-path rule runs when opening a raw path to write needs its parent levels; each case
// must return 0 and report exactly one line.
TEST_F(FolderTest, CreatePathRuleRefusesEmptyLevelsAndReportsFailures)
{
    Start();
    // A plain file where a folder level is needed makes the creation fail, which gives the
    // permission message.
    WriteBytes(m_Root / "plain_file", "x");
    struct Case
    {
        std::string path;
        std::string message;
    };
    std::string blocked = (m_Root / "plain_file" / "sub" / "f.txt").generic_string();
    // The double slash leaves an empty level between them.
    std::string doubled = m_Root.generic_string() + "//f.txt";
    const Case cases[] = {
        {blocked, "Failed to create path \"" + blocked + "\", the app may not have permission to create it"},
        {doubled, "Invalid path \"" + doubled + "\", folder names must have at least one character"},
        {"rel/f.txt", "Invalid path \"rel/f.txt\", must be absolute"},
        {"\\rel\\f.txt", "Invalid path \"\\rel\\f.txt\", must be absolute"},
    };
    for (const Case& c : cases)
    {
        std::string name = "raw:" + c.path;
        EXPECT_EQ(Engine::OpenToWrite(name.c_str(), 0), 0u) << c.path;
        EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{c.message}) << c.path;
    }
}

// Only empty folders are removed. A non-empty one is left as it is, and bad names and relative raw
// paths are refused before anything is deleted.
TEST_F(FolderTest, DeleteFolderRemovesOnlyEmptyFolders)
{
    Start();
    Engine::MakeFolder("empty");
    Engine::MakeFolder("full");
    WriteBytes(Write() / "full" / "keep.txt", "x");
    Engine::DeleteFolder("empty");
    // The folder holding keep.txt survives the call.
    Engine::DeleteFolder("full");
    EXPECT_FALSE(fs::exists(Write() / "empty"));
    EXPECT_TRUE(fs::exists(Write() / "full" / "keep.txt"));

    fs::create_directories(m_Root / "outside" / "gone");
    // raw: reaches an absolute folder outside the write folder.
    Engine::DeleteFolder(("raw:" + (m_Root / "outside" / "gone").generic_string()).c_str());
    EXPECT_FALSE(fs::exists(m_Root / "outside" / "gone"));

    // The folder sits in the media folder, so the refused calls below must not reach it.
    fs::create_directories(Media() / "shipped");
    for (const char* bad : {"../bin/shipped", "a/b", "c:"})
    {
        Engine::DeleteFolder(bad);
        EXPECT_EQ(LastError(),
                  "Invalid folder name for DeleteFolder, it must not contain the special characters / : \\ ..")
            << bad;
    }
    Engine::DeleteFolder("raw:shipped");
    // Because the working directory is the media folder, a relative raw path would name
    // Media()/shipped, so it is refused.
    EXPECT_EQ(LastError(), "Invalid path \"shipped\", must be absolute");
    EXPECT_TRUE(fs::exists(Media() / "shipped"));
}

// DeleteFile removes only copies in the write folder or at raw paths. A file that exists only in
// the media folder is left and nothing is reported.
TEST_F(FolderTest, DeleteFileTouchesTheWriteFolderAndRawPathsOnly)
{
    Start();
    WriteBytes(Media() / "both.txt", "media");
    WriteBytes(Write() / "both.txt", "write");
    WriteBytes(Media() / "shipped.txt", "media");
    WriteBytes(m_Root / "outside.txt", "raw");

    // The write copy goes, but the media copy with the same name stays.
    Engine::DeleteFile("both.txt");
    Engine::DeleteFile("shipped.txt");
    Engine::DeleteFile(("raw:" + (m_Root / "outside.txt").generic_string()).c_str());
    EXPECT_FALSE(fs::exists(Write() / "both.txt"));
    EXPECT_TRUE(fs::exists(Media() / "both.txt"));
    EXPECT_TRUE(fs::exists(Media() / "shipped.txt"));
    EXPECT_FALSE(fs::exists(m_Root / "outside.txt"));
    EXPECT_TRUE(TakeReportedLines().empty());

    // A name that ends in either slash is refused as a folder-like path.
    for (const char* bad : {"folder/", "folder\\"})
    {
        Engine::DeleteFile(bad);
        EXPECT_EQ(LastError(), "Invalid path for DeleteFile file, must not end in a forward or backward slash");
    }
}

//-----------------------------------------------------------------------------
// Listing
//-----------------------------------------------------------------------------

namespace
{
// The walk collects names until the first empty one. A set makes order irrelevant and merges
// duplicates.
std::set<std::string> Walk(char* (*first)(int), char* (*next)(), int mode)
{
    std::set<std::string> names;
    // The mode goes only to first; next continues that same listing.
    for (std::string name = FilesFixture::Take(first(mode)); !name.empty(); name = FilesFixture::Take(next()))
        names.insert(name);
    return names;
}
std::set<std::string> WalkFiles(int mode) { return Walk(Engine::GetFirstFile, Engine::GetNextFile, mode); }
std::set<std::string> WalkFolders(int mode) { return Walk(Engine::GetFirstFolder, Engine::GetNextFolder, mode); }
} // namespace

// A listing merges the current folder of the media and write folders. Each name shows once, even
// when both folders hold it.
TEST_F(FolderListingTest, NamesFromBothFoldersCarryWhereTheyWereFound)
{
    Start();
    WriteBytes(Media() / "media.txt", "");
    WriteBytes(Media() / "both.txt", "");
    WriteBytes(Write() / "write.txt", "");
    WriteBytes(Write() / "both.txt", "");
    fs::create_directories(Media() / "shared");
    fs::create_directories(Write() / "shared");
    fs::create_directories(Write() / "saves");
    Engine::SetFolder(""); // files appeared behind the engine's back

    struct Case
    {
        int mode;
        std::set<std::string> files, folders;
    };
    // Mode 0 lists only the media folder, mode 1 only the write folder and mode 2 both. An unknown
    // mode such as -7 acts as 2.
    const Case cases[] = {
        {0, {"media.txt", "both.txt"}, {"shared"}},
        {1, {"write.txt", "both.txt"}, {"shared", "saves"}},
        {2, {"media.txt", "write.txt", "both.txt"}, {"shared", "saves"}},
        {-7, {"media.txt", "write.txt", "both.txt"}, {"shared", "saves"}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Engine::GetFileCount(c.mode), static_cast<int>(c.files.size())) << c.mode;
        EXPECT_EQ(Engine::GetFolderCount(c.mode), static_cast<int>(c.folders.size())) << c.mode;
        EXPECT_EQ(WalkFiles(c.mode), c.files) << c.mode;
        EXPECT_EQ(WalkFolders(c.mode), c.folders) << c.mode;
    }
    // With no argument the counts match mode 2: 3 files and 2 folders.
    EXPECT_EQ(Engine::GetFileCount(), 3);
    EXPECT_EQ(Engine::GetFolderCount(), 2);
}

TEST_F(FolderListingTest, ListsTheCurrentFolderAndFollowsChanges)
{
    Start();
    Engine::SetFolder("level");
    // A new sub-folder is empty on both sides, and first and next both return empty names.
    EXPECT_EQ(Engine::GetFileCount(), 0);
    EXPECT_EQ(Take(Engine::GetFirstFile()), "");
    EXPECT_EQ(Take(Engine::GetNextFile()), "");

    // Writes made through the engine show in the listing without calling SetFolder again, unlike
    // the files made outside it in the previous test.
    Engine::CloseFile(Engine::OpenToWrite("one.dat", 0));
    EXPECT_EQ(WalkFiles(1), std::set<std::string>{"one.dat"});
    Engine::MakeFolder("inner");
    EXPECT_EQ(WalkFolders(1), std::set<std::string>{"inner"});
    Engine::DeleteFile("one.dat");
    // A delete through the engine drops the name from the count as well.
    EXPECT_EQ(Engine::GetFileCount(), 0);

    // The media folder's side of the sub-folder does not exist: only the write names show.
    EXPECT_EQ(Engine::GetFolderCount(0), 0);
}

// A walk lists the names as they stood when it began, so files created during it are counted
// afterwards but not visited.
TEST_F(FolderListingTest, AWalkSurvivesWritesMadeDuringIt)
{
    Start();
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) WriteBytes(Write() / name, "");
    // The three files were written outside the engine, so SetFolder rereads the folder before the
    // walk.
    Engine::SetFolder("");

    std::set<std::string> seen;
    for (std::string name = Take(Engine::GetFirstFile(1)); !name.empty(); name = Take(Engine::GetNextFile()))
    {
        seen.insert(name);
        Engine::CloseFile(Engine::OpenToWrite(("copy_" + name).c_str(), 0));
    }
    // No copy_ name was visited, although each one existed before the walk ended.
    EXPECT_EQ(seen, (std::set<std::string>{"a.txt", "b.txt", "c.txt"}));
    // The count is 3 originals plus 3 copies, 6 in all.
    EXPECT_EQ(Engine::GetFileCount(1), 6);
}
