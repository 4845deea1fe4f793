// What a sound or music file really holds, judged from its first bytes, so that a refused load
// can say what would have loaded it: a game that hands an OGG file to the WAV loader learns more
// from "load it with LoadSoundOGG" than from the header check that failed.
#pragma once

#include "common/source/files/file.h"

namespace Orv
{

enum class eAudioLoader
{
    Wav,      // LoadSound
    OggSound, // LoadSoundOGG
    OggMusic, // LoadMusicOGG
};

// Reports, as a warning, a line naming what the open file holds and what would load it, unless
// its first bytes add nothing to the loader's own message. Reads from the start of the file.
// Called before the loader reports its error, so that the error stays the last message.
void ReportWhatRefusedAudioFileHolds(cFile& file, const char* fileName, eAudioLoader loader);

// The refusal of an OGG file the stream could not open: "Failed to read OGG file: <name>", with
// " - <damage>" when the stream named the damage in its header, else after the warning above.
void ReportOggRefused(cFile& file, const char* fileName, eAudioLoader loader, const cString& damage);

} // namespace Orv
