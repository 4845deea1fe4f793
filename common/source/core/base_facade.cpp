// The facade of the base layer: the error report, the engine's random generator, and the way
// out of the error report onto the platform's debugger-output stream.
#include "common/source/base/error_report.h"
#include "common/source/base/random.h"
#include "platform/platform.h"
#include <brightloom/engine.h>

namespace Orv
{

void WriteDebugLine(const char* message)
{
    Platform::DebugOutput("    > ");
    Platform::DebugOutput(message ? message : "");
    Platform::DebugOutput("\n");
}

void Engine::SetErrorMode(int mode) { SetErrorModeInternal(mode); }
int Engine::GetErrorMode() { return Orv::GetErrorMode(); }
void Engine::SetErrorCallback(void (*callback)(const char*)) { Orv::SetErrorCallback(callback); }
void Engine::SetWarningCallback(void (*callback)(const char*)) { Orv::SetWarningCallback(callback); }
int Engine::GetErrorOccurred() { return TakeErrorOccurred() ? 1 : 0; }
void Engine::GetLastError(cString& out) { GetLastReport(out); }

char* Engine::GetLastError()
{
    cString text;
    GetLastReport(text);
    return text.CopyToNew();
}

void Engine::ReportExternalError(const char* message)
{
    if (Orv::ReportExternalError(message)) Message(message ? message : "");
}

void Engine::Message(const char* text)
{
    Platform::ShowMessageBox("Message", text ? text : "", Platform::MessageBoxKind::Message);
}

uint32_t Engine::Random() { return NextRandom(); }
void Engine::SetRandomSeed(uint32_t seed) { SeedRandom(seed); }

} // namespace Orv
