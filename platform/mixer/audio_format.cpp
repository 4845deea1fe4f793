// The PCM formats a voice can be made for. Every platform's device takes the same ones, so a sound
// that loads on one plays on all; the Windows device, which is not this mixer, shares this file.
#include "platform/platform.h"

namespace Orv::Platform
{

bool IsAudioFormatSupported(const AudioFormat& format)
{
    if (format.channels < 1 || format.channels > 2) return false;
    if (format.sampleRate < 1000 || format.sampleRate > 200000) return false;
    if (format.formatTag == kAudioFormatPCM)
    {
        if (format.bitsPerSample != 8 && format.bitsPerSample != 16 && format.bitsPerSample != 24 &&
            format.bitsPerSample != 32)
            return false;
    }
    else if (format.formatTag == kAudioFormatFloat)
    {
        if (format.bitsPerSample != 32) return false;
    }
    else
    {
        return false;
    }
    return format.blockAlign == format.channels * format.bitsPerSample / 8;
}

} // namespace Orv::Platform
