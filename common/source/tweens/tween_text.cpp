// Text and character tweens. No text object exists in the engine yet, so nothing can play these
// tweens; their Apply is where the text setters will be called.
#include "tween.h"

namespace Orv
{

void TweenText::Apply(float, void*, int) {}
void TweenChar::Apply(float, void*, int) {}

} // namespace Orv
