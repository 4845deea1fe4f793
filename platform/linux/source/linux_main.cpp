// The program entry point on Linux: names the company, starts the engine, runs the App.
#include "common/source/app.h"
#include "common/source/engine.h"
#include "platform/platform.h"

#include <string>

using Orv::Engine;

namespace
{
void ShowUncaughtException()
{
    char* last = Engine::GetLastError();
    std::string text = std::string("Uncaught exception: \n\n") + last;
    delete[] last;
    Orv::Platform::ShowMessageBox("Error", text.c_str(), Orv::Platform::MessageBoxKind::Error);
}
} // namespace

int main()
{
    bool quit = false;
    Engine::SetCompanyName("My Company");
    try
    {
        Engine::InitGraphics(nullptr, 0, 0);
        App::Begin();
    }
    catch (...)
    {
        ShowUncaughtException();
        quit = true;
    }
    while (!quit)
    {
        try
        {
            if (App::Loop() == 1) quit = true;
        }
        catch (...)
        {
            ShowUncaughtException();
            quit = true;
        }
    }
    App::End();
    return 0;
}
