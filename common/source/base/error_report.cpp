/*
 * Keeps the process-wide report state behind one recursive lock: the error mode, the pending-error
 * flag, the last message and the two callbacks. ReportError and ReportExternalError share
 * ReportErrorLocked, which records the message and flag in every mode and, unless the mode is 0,
 * calls the error callback and writes the debug line. Only ReportError throws. The formatting and
 * logging entry points build their text and hand it to ReportError or ReportWarning.
 */
#include "error_report.h"

#include <cstdio>
#include <mutex>

namespace Orv
{

namespace
{
// The lock is recursive so a callback that reports again does not deadlock its own thread.
std::recursive_mutex g_ReportLock;
int g_iErrorMode = 2;
bool g_bErrorOccurred = false;
cString g_sLastMessage;
ErrorCallback g_pErrorCallback = nullptr;
ErrorCallback g_pWarningCallback = nullptr;

// Shared by ReportError and ReportExternalError; true when the caller must stop.
bool ReportErrorLocked(const char* message)
{
    // The flag and message are set even in mode 0, so TakeErrorOccurred and GetLastReport still
    // see an ignored error.
    g_bErrorOccurred = true;
    g_sLastMessage.SetStr(message ? message : "");
    if (g_iErrorMode == 0) return false;
    if (g_pErrorCallback) g_pErrorCallback(message ? message : "");
    WriteDebugLine(message);
    // Mode 1 answers false so the caller goes on; mode 2, or any other value, answers true.
    return g_iErrorMode != 1;
}
} // namespace

void ReportError(const char* message)
{
    {
        std::lock_guard<std::recursive_mutex> lock(g_ReportLock);
        if (!ReportErrorLocked(message)) return;
    }
    // The guard's scope has closed by here, so the lock is already free when a handler catches the
    // int.
    throw 1;
}

void ReportWarning(const char* message)
{
    std::lock_guard<std::recursive_mutex> lock(g_ReportLock);
    // Unlike an error, an ignored warning leaves no trace: the last message is not replaced.
    if (g_iErrorMode == 0) return;
    if (g_pWarningCallback) g_pWarningCallback(message ? message : "");
    g_sLastMessage.SetStr(message ? message : "");
    WriteDebugLine(message);
}

void LogMessage(const char* level, const char* file, int line, const char* format, ...)
{
    (void)file;
    (void)line;
    if (!level || !format) return;
    char kind = level[0];
    if (kind != 'E' && kind != 'I' && kind != 'W') return;

    cString text;
    va_list args;
    va_start(args, format);
    text.FormatV(format, args);
    va_end(args);
    // When formatting yields an empty string, the raw format string is reported in its place.
    if (text.IsEmpty()) text.SetStr(format);

    if (kind == 'E')
        ReportError(text.GetStr());
    else
        ReportWarning(text.GetStr());
}

void ReportErrorF(const char* format, ...)
{
    cString text;
    va_list args;
    va_start(args, format);
    text.FormatV(format, args);
    va_end(args);
    ReportError(text.GetStr());
}

void ReportWarningF(const char* format, ...)
{
    cString text;
    va_list args;
    va_start(args, format);
    text.FormatV(format, args);
    va_end(args);
    ReportWarning(text.GetStr());
}

void ReportMissing(const char* kind, uint32_t id)
{
    cString text(kind);
    text.AppendChar(' ').AppendUInt(id).Append(" does not exist");
    ReportError(text.GetStr());
}

int GetErrorMode()
{
    std::lock_guard<std::recursive_mutex> lock(g_ReportLock);
    return g_iErrorMode;
}

void SetErrorModeInternal(int mode)
{
    std::lock_guard<std::recursive_mutex> lock(g_ReportLock);
    g_iErrorMode = mode;
}

void SetErrorCallback(ErrorCallback callback)
{
    std::lock_guard<std::recursive_mutex> lock(g_ReportLock);
    g_pErrorCallback = callback;
}

void SetWarningCallback(ErrorCallback callback)
{
    std::lock_guard<std::recursive_mutex> lock(g_ReportLock);
    g_pWarningCallback = callback;
}

bool TakeErrorOccurred()
{
    std::lock_guard<std::recursive_mutex> lock(g_ReportLock);
    bool occurred = g_bErrorOccurred;
    g_bErrorOccurred = false;
    return occurred;
}

void GetLastReport(cString& out)
{
    std::lock_guard<std::recursive_mutex> lock(g_ReportLock);
    out.SetStr(g_sLastMessage);
}

bool ReportExternalError(const char* message)
{
    std::lock_guard<std::recursive_mutex> lock(g_ReportLock);
    return ReportErrorLocked(message);
}

void ResetErrorReport()
{
    std::lock_guard<std::recursive_mutex> lock(g_ReportLock);
    // The last message is left as it stands; only the mode, the flag and the callbacks return to
    // their start values.
    g_iErrorMode = 2;
    g_bErrorOccurred = false;
    g_pErrorCallback = nullptr;
    g_pWarningCallback = nullptr;
}

} // namespace Orv
