// Start-up and disk helpers shared by the file and folder tests.
#pragma once

#include "common/source/files/folders.h"
#include "engine_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class FilesFixture : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Orv::ResetFolderState();
    }

    void TearDown() override
    {
        Orv::ResetFolderState();
        EngineTest::TearDown();
    }

    // Render mode 3: the folders are built under the test root, nothing is drawn.
    void Start()
    {
        Orv::Engine::InitGraphics(nullptr, 3, 0);
        TakeReportedLines();
    }

    std::filesystem::path Media() const { return m_Root / "bin"; }
    std::filesystem::path Write() const { return m_Root / "appdata" / "OrvApps" / "brightloom_tests"; }

public:
    // Takes ownership of a string the facade handed out.
    static std::string Take(char* text)
    {
        std::string result(text ? text : "<null>");
        delete[] text;
        return result;
    }

    static void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    static std::string ReadBytes(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static std::string Slashed(const std::filesystem::path& folder) { return folder.generic_string() + "/"; }
};
