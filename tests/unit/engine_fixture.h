// Shared start-up for unit tests: a fresh pretend machine under a temporary folder, the headless
// platform reset, and the engine returned to its state before InitGraphics afterwards.
#pragma once

#include "common/source/core/frame_cycle.h"
#include "platform/headless/source/headless.h"
#include "tests/support/headless_engine.h"
#include <brightloom/engine.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        m_Root = std::filesystem::temp_directory_path() / ("brightloom_test_" + std::to_string(getpid()) + "_" + name);
        Orv::Testing::StartHeadless(m_Root, "brightloom_tests");
    }

    void TearDown() override { Orv::Testing::StopHeadless(m_Root); }

    // The lines written to the debugger output since the last call, without their "    > ".
    std::vector<std::string> TakeReportedLines()
    {
        std::vector<std::string> lines;
        const std::string& out = Orv::Headless::GetDebugOutput();
        size_t start = 0;
        while (start < out.size())
        {
            size_t end = out.find('\n', start);
            if (end == std::string::npos) end = out.size();
            std::string line = out.substr(start, end - start);
            if (line.rfind("    > ", 0) == 0) line = line.substr(6);
            lines.push_back(line);
            start = end + 1;
        }
        Orv::Headless::ClearDebugOutput();
        return lines;
    }

    std::string LastError()
    {
        char* text = Orv::Engine::GetLastError();
        std::string result(text);
        delete[] text;
        return result;
    }

    std::filesystem::path m_Root;
};
