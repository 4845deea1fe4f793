// The engine's families start, reset and take their per-frame steps through one registry.
//
// Each family keeps its engine-wide state in one place in its own folder and, in the file that
// defines that state, registers how to prepare for a start, how to start once a renderer exists,
// how to return to its state before start-up, which window events it takes and the steps it runs
// in each frame. The registration sits beside the state it works on, so a program that links the
// state also links its steps, and a new family needs no line anywhere else: the frame cycle and
// the window procedure know the families only through what is registered here.
#pragma once

#include "platform/platform.h"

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
    // At every start, before any renderer is chosen; drawing is false when none will be (render
    // mode 3). May be null.
    void (*prepare)(bool drawing) = nullptr;
    // Every window event, in family order, before the shell acts on it. May be null.
    void (*handleEvent)(const Platform::Event& event) = nullptr;
};

// A file-scope object of this type registers its family during static initialisation.
struct FamilyRegistration
{
    explicit FamilyRegistration(const EngineFamily& family);
};

// Runs every registered preparation in family order.
void PrepareEngineFamilies(bool drawing);
// Runs every registered start-up in family order.
void StartEngineFamilies(Renderer& renderer);
// Runs every registered reset in reverse family order; the renderer still exists meanwhile.
void ResetEngineFamilies();
// Hands a window event to every family that takes events, in family order.
void SendEventToFamilies(const Platform::Event& event);

// The points of the frame at which families attach their per-frame work, in the order the frame
// runs them. Each point has at most one step.
enum class FrameStep : int
{
    // Update, before the time step is chosen.
    AnimatedImages,
    // Update, with the time step; the update time measures these.
    Physics,
    Sprites,
    Particles,
    Texts,
    // Render2DBack.
    BackSprites,
    // Render2DFront.
    FrontSprites,
    PhysicsDebugView,
    PrintText,
    // Swap, before the present; these run with or without a renderer.
    InputRollOver,
    Sounds,
    Music,
    // Swap, right after the present.
    ModifierKeys,
    ClearScreen,
    Count
};

// A file-scope object of this type attaches a family's step to its point of the frame.
struct FrameStepRegistration
{
    FrameStepRegistration(FrameStep point, void (*run)(float step));
};

// Runs the steps registered from first to last, both included, in frame order.
void RunFrameSteps(FrameStep first, FrameStep last, float step);

} // namespace Orv
