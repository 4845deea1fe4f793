// The engine's families start and reset through one registry.
//
// Each family keeps its engine-wide state in one place in its own folder and, in the file that
// defines that state, registers how to start it once a renderer exists and how to return it to
// its state before start-up. The registration sits beside the state it resets, so a program that
// links the state also links its reset, and a new family needs no line anywhere else.
#pragma once

namespace Orv
{

class Renderer;

// Families start in this order and reset in the reverse one: a family may use the families
// before it while it starts and while it lets go of its objects.
enum class FamilyOrder : int
{
    Files,
    Display,
    Input,
    Window,
    Images,
    Sprites,
    Text,
    Tweens,
    Particles,
    Physics,
    Audio,
    Count
};

struct EngineFamily
{
    FamilyOrder order = FamilyOrder::Files;
    void (*start)(Renderer& renderer) = nullptr; // after the renderer exists; may be null
    void (*reset)() = nullptr;                   // back to the state at process start
};

// A file-scope object of this type registers its family during static initialisation.
struct FamilyRegistration
{
    explicit FamilyRegistration(const EngineFamily& family);
};

// Runs every registered start-up in family order.
void StartEngineFamilies(Renderer& renderer);
// Runs every registered reset in reverse family order; the renderer still exists meanwhile.
void ResetEngineFamilies();

} // namespace Orv
