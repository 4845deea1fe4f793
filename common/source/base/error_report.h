// The error report: the one channel for everything a game or a file can get wrong.
//
// Facade functions describe a problem in one line and hand it here, then return a neutral value.
// The error mode decides what happens next: 0 ignore, 1 report and continue, 2 report and stop
// (the report throws an int, the handler reads GetLastError). All of it is serialised by one
// lock so engine threads may report too; callbacks run while that lock is held.
#pragma once

#include "orv_string.h"

namespace Orv
{

using ErrorCallback = void (*)(const char* message);

void ReportError(const char* message);
void ReportWarning(const char* message);
// Routes a formatted line by the first letter of level: E error, I or W warning, else dropped.
void LogMessage(const char* level, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// printf-style shorthands used throughout the engine.
void ReportErrorF(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ReportWarningF(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "<kind> <id> does not exist", id in unsigned decimal.
void ReportMissing(const char* kind, uint32_t id);

int GetErrorMode();
void SetErrorModeInternal(int mode);

void SetErrorCallback(ErrorCallback callback);   // called with each reported error
void SetWarningCallback(ErrorCallback callback); // called with each reported warning
bool TakeErrorOccurred();                        // true once after any error
void GetLastReport(cString& out);                // the last error or warning
// An error raised by host code; true when the error mode says the host should stop.
bool ReportExternalError(const char* message);
// Mode 2, no callbacks, no error pending: the report's state at process start.
void ResetErrorReport();

// Where every report is written: the debugger-output stream, as "    > ", the message and a line
// feed. The core defines it on the platform, so this layer needs no platform header.
void WriteDebugLine(const char* message);

} // namespace Orv
