// The one way this platform includes the Windows headers: the wide-character API (the platform
// converts UTF-8 itself), without the rarely used parts, and without the min and max macros that
// would break std::min and std::max.
#pragma once

#ifndef UNICODE
#define UNICODE 1
#endif
#ifndef _UNICODE
#define _UNICODE 1
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN 1
#endif
#ifndef NOMINMAX
#define NOMINMAX 1
#endif
#include <windows.h>
