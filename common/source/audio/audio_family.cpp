// The audio family's place in the engine's start-up and reset. The device opens with the
// platform start-up (even without a renderer), not with the families; on reset the music lets
// go of its voices and its thread before the sounds close the device under them.
#include "common/source/core/engine_families.h"
#include "music.h"
#include "sound.h"

namespace Orv
{

namespace
{
void ResetAudio()
{
    ResetMusic();
    ResetSounds();
}

const FamilyRegistration kAudio({FamilyOrder::Audio, nullptr, &ResetAudio});
} // namespace

} // namespace Orv
