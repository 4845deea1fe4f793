// The OpenGL 2 back end's state cache on a real context: a binding or setting already in effect
// makes no GL call, a change makes only its own. The back end is started with an entry-point
// lookup that hands out counting wrappers for the state calls, so the calls counted are the ones
// the driver really gets.
#include "gl_fixture.h"

#include <map>
#include <string_view>

using Orv::Engine;

namespace
{

// Indexes into g_Calls. kEntryCount only sizes the array and names no entry point.
enum Entry
{
    kEnable,
    kDisable,
    kUseProgram,
    kBindTexture,
    kActiveTexture,
    kBindBuffer,
    kEnableVertexAttribArray,
    kBlendFuncSeparate,
    kDepthFunc,
    kDepthMask,
    kCullFace,
    kFrontFace,
    kScissor,
    kDrawArrays,
    kEntryCount
};

struct EntryName
{
    Entry entry;
    const char* name;
};
// Extension spellings count as their core entry point.
const EntryName kEntryNames[] = {
    {kEnable, "glEnable"},
    {kDisable, "glDisable"},
    {kUseProgram, "glUseProgram"},
    {kBindTexture, "glBindTexture"},
    {kActiveTexture, "glActiveTexture"},
    {kBindBuffer, "glBindBuffer"},
    {kEnableVertexAttribArray, "glEnableVertexAttribArray"},
    {kBlendFuncSeparate, "glBlendFuncSeparate"},
    {kBlendFuncSeparate, "glBlendFuncSeparateEXT"},
    {kDepthFunc, "glDepthFunc"},
    {kDepthMask, "glDepthMask"},
    {kCullFace, "glCullFace"},
    {kFrontFace, "glFrontFace"},
    {kScissor, "glScissor"},
    {kDrawArrays, "glDrawArrays"},
};

// Counts per entry since the last TakeCalls; each wrapper increments its own slot.
int g_Calls[kEntryCount] = {};

// One wrapper per entry point: counts, then calls the driver's function.
template <Entry E, typename F> struct Counted;
// Each entry point and function type get their own instantiation with its own static real pointer.
// Call thus has exactly the driver function's signature, and its address can be handed to the
// renderer in place of the driver's.
template <Entry E, typename R, typename... Args> struct Counted<E, R (*)(Args...)>
{
    static inline R (*real)(Args...) = nullptr;
    static R Call(Args... args)
    {
        g_Calls[E]++;
        return real(args...);
    }
};

// Stores the driver's pointer in the instantiation for E and F and returns that instantiation's
// counting Call.
template <Entry E, typename F> void* Wrap(void* real)
{
    Counted<E, F>::real = reinterpret_cast<F>(real);
    return reinterpret_cast<void*>(&Counted<E, F>::Call);
}

// A null from the platform stays null, names outside kEntryNames pass through unwrapped, and
// matched names get wrappers. Both blending spellings share the kBlendFuncSeparate counter.
void* CountingLookup(const char* name)
{
    void* real = Orv::Platform::GetGLProcAddress(name);
    if (!real) return nullptr;
    for (const EntryName& entry : kEntryNames)
    {
        if (std::string_view(name) != entry.name) continue;
        switch (entry.entry)
        {
        case kEnable:
            return Wrap<kEnable, decltype(&::glEnable)>(real);
        case kDisable:
            return Wrap<kDisable, decltype(&::glDisable)>(real);
        case kUseProgram:
            return Wrap<kUseProgram, PFNGLUSEPROGRAMPROC>(real);
        case kBindTexture:
            return Wrap<kBindTexture, decltype(&::glBindTexture)>(real);
        case kActiveTexture:
            return Wrap<kActiveTexture, PFNGLACTIVETEXTUREPROC>(real);
        case kBindBuffer:
            return Wrap<kBindBuffer, PFNGLBINDBUFFERPROC>(real);
        case kEnableVertexAttribArray:
            return Wrap<kEnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC>(real);
        case kBlendFuncSeparate:
            return Wrap<kBlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC>(real);
        case kDepthFunc:
            return Wrap<kDepthFunc, decltype(&::glDepthFunc)>(real);
        case kDepthMask:
            return Wrap<kDepthMask, decltype(&::glDepthMask)>(real);
        case kCullFace:
            return Wrap<kCullFace, decltype(&::glCullFace)>(real);
        case kFrontFace:
            return Wrap<kFrontFace, decltype(&::glFrontFace)>(real);
        case kScissor:
            return Wrap<kScissor, decltype(&::glScissor)>(real);
        case kDrawArrays:
            return Wrap<kDrawArrays, decltype(&::glDrawArrays)>(real);
        // Not in the table. The break leaves the switch, and with no other match the driver's
        // pointer is returned.
        case kEntryCount:
            break;
        }
    }
    return real;
}

// Returns the first table name for an entry, so calls through the EXT blending spelling are
// counted as "glBlendFuncSeparate".
const char* NameOf(int entry)
{
    for (const EntryName& name : kEntryNames)
        if (name.entry == entry) return name.name;
    return "?";
}

using Calls = std::map<std::string, int>;

// The counted calls since the last call, by name, leaving out the ones never made.
Calls TakeCalls()
{
    // Zero counts are left out, so an empty map means no counted calls. All counters are reset
    // after collecting.
    Calls calls;
    for (int entry = 0; entry < kEntryCount; entry++)
        if (g_Calls[entry]) calls[NameOf(entry)] = g_Calls[entry];
    for (int& count : g_Calls) count = 0;
    return calls;
}

// Only stateWord is set; every other field keeps its default.
Orv::RenderState State(uint32_t stateWord)
{
    Orv::RenderState state;
    state.stateWord = stateWord;
    return state;
}

// Depth test and depth writes are on, with the compare function less-equal shifted into its bit
// field.
constexpr uint32_t kDepthTested = Orv::StateBits::kDepthTest | Orv::StateBits::kDepthWrite |
                                  (Orv::kDepthLessEqual << Orv::StateBits::kDepthCompareShift);

// Blending is layered on kDepthTested, so moving between the two differs only in blending.
Orv::RenderState Blended(uint32_t source, uint32_t destination)
{
    Orv::RenderState state = State(kDepthTested);
    state.SetBlend(source, destination);
    return state;
}

class GLStateCacheTest : public GLTest
{
protected:
    bool StartEngine() override
    {
        // CountingLookup replaces the platform's lookup, so every counted entry point the renderer
        // loads is a wrapper.
        Engine::InitGraphicsOn(new Orv::OpenGL2Renderer(&CountingLookup));
        if (!Renderer())
        {
            ADD_FAILURE() << "the OpenGL 2 back end did not start: " << LastReported();
            return false;
        }
        Engine::SetVirtualResolution(kWidth, kHeight);
        return true;
    }

    // Every draw uses the same rectangle and colour, so counts differ only by the state passed in.
    void Draw(const Orv::RenderState& state) { DrawQuad(10, 10, 50, 50, {1, 0, 0, 1}, state); }
};

} // namespace

// For each state: draw once to apply it, drop those counts, then draw again. The second draw may
// call only glDrawArrays.
TEST_F(GLStateCacheTest, ARepeatedDrawMakesNoStateCalls)
{
    Orv::RenderState scissored = State(kDepthTested | Orv::StateBits::kOwnScissor);
    scissored.scissorX = 5;
    scissored.scissorY = 6;
    scissored.scissorWidth = 70;
    scissored.scissorHeight = 80;
    Orv::RenderState biased = State(kDepthTested);
    biased.depthBias = 2;
    biased.depthRangeNear = 0.25f;
    struct Case
    {
        const char* name;
        Orv::RenderState state;
    };
    const Case cases[] = {
        {"nothing on", State(0)},
        {"depth tested", State(kDepthTested)},
        {"blended", Blended(Orv::kBlendSrcAlpha, Orv::kBlendOneMinusSrcAlpha)},
        {"culled", State(kDepthTested | (Orv::kCullBack << Orv::StateBits::kCullShift))},
        {"own scissor", scissored},
        {"depth bias and range", biased},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Draw(c.state);
        TakeCalls();
        Draw(c.state);
        EXPECT_EQ(TakeCalls(), (Calls{{"glDrawArrays", 1}}));
    }
}

// Each case draws from, drops the counts, draws to and expects the listed calls plus one
// glDrawArrays. A third draw must then need only glDrawArrays.
TEST_F(GLStateCacheTest, AChangedSettingMakesOnlyItsOwnCallsOnce)
{
    // Without a global rectangle the scissor test is off until a draw brings its own.
    Renderer()->SetGlobalScissor(0, 0, 0, 0);
    const Orv::RenderState base = State(kDepthTested);
    Orv::RenderState noWrite = base;
    noWrite.stateWord &= ~Orv::StateBits::kDepthWrite;
    Orv::RenderState greater = base;
    greater.SetDepthFunction(Orv::kDepthGreater);
    Orv::RenderState culled = base;
    culled.SetCull(Orv::kCullFront);
    Orv::RenderState scissored = base;
    scissored.stateWord |= Orv::StateBits::kOwnScissor;
    scissored.scissorWidth = 100;
    scissored.scissorHeight = 100;
    Orv::RenderState moved = scissored;
    moved.scissorX = 20;
    struct Case
    {
        const char* name;
        Orv::RenderState from, to;
        Calls expected;
    };
    // "blending off keeps the factors" costs only glDisable, with no glBlendFuncSeparate. "own
    // scissor dropped" turns the test off, since no global rectangle is set.
    const Case cases[] = {
        {"blending on",
         base,
         Blended(Orv::kBlendSrcAlpha, Orv::kBlendOneMinusSrcAlpha),
         {{"glEnable", 1}, {"glBlendFuncSeparate", 1}}},
        {"other factors while blending",
         Blended(Orv::kBlendSrcAlpha, Orv::kBlendOneMinusSrcAlpha),
         Blended(Orv::kBlendOne, Orv::kBlendOne),
         {{"glBlendFuncSeparate", 1}}},
        {"blending off keeps the factors",
         Blended(Orv::kBlendSrcAlpha, Orv::kBlendOneMinusSrcAlpha),
         base,
         {{"glDisable", 1}}},
        {"depth writes off", base, noWrite, {{"glDepthMask", 1}}},
        {"another depth comparison", base, greater, {{"glDepthFunc", 1}}},
        {"culling on", base, culled, {{"glEnable", 1}, {"glCullFace", 1}}},
        {"own scissor", base, scissored, {{"glEnable", 1}, {"glScissor", 1}}},
        {"another own rectangle", scissored, moved, {{"glScissor", 1}}},
        {"own scissor dropped", scissored, base, {{"glDisable", 1}}},
        {"winding turned round", base, State(kDepthTested | Orv::StateBits::kFrontFaceCCW), {{"glFrontFace", 1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Draw(c.from);
        TakeCalls();
        Draw(c.to);
        Calls expected = c.expected;
        expected["glDrawArrays"] = 1;
        EXPECT_EQ(TakeCalls(), expected);
        Draw(c.to);
        EXPECT_EQ(TakeCalls(), (Calls{{"glDrawArrays", 1}})) << "the change is remembered";
    }
}

// The lambda asserts that each bind succeeds. Counts from the first bind are dropped, so the steps
// start from the colour program.
TEST_F(GLStateCacheTest, ProgramsAndTextureUnitsAreBoundOnlyWhenTheyChange)
{
    Orv::OrvShader* textured = Orv::GetDefaultShaders().texColor;
    Orv::OrvShader* plain = Orv::GetDefaultShaders().color;
    const uint8_t pixels[4 * 4 * 4] = {};
    Orv::RendererTexture* a = nullptr;
    Orv::RendererTexture* b = nullptr;
    ASSERT_EQ(Renderer()->CreateImage2D(Orv::kImageRGBA, 4, 4, pixels, 0, &a), 0);
    ASSERT_EQ(Renderer()->CreateImage2D(Orv::kImageRGBA, 4, 4, pixels, 0, &b), 0);
    auto bind = [&](Orv::OrvShader* shader, std::vector<Orv::TextureBinding> textures)
    { ASSERT_EQ(Renderer()->BindShaderConstants(nullptr, shader, {}, {}, textures, nullptr), 0); };
    bind(plain, {});
    TakeCalls();

    struct Step
    {
        const char* name;
        Orv::OrvShader* shader;
        std::vector<Orv::TextureBinding> textures;
        Calls expected;
    };
    // b was the last created, so it is bound on unit 0 to begin with.
    const Step steps[] = {
        {"another program, another texture on the active unit",
         textured,
         {{a}},
         {{"glUseProgram", 1}, {"glBindTexture", 1}}},
        {"the same again", textured, {{a}}, {}},
        {"a second unit", textured, {{a}, {b}}, {{"glActiveTexture", 1}, {"glBindTexture", 1}}},
        {"the same two again", textured, {{a}, {b}}, {}},
        {"a program without samplers", plain, {}, {{"glUseProgram", 1}}},
        {"back: the units kept their textures", textured, {{a}, {b}}, {{"glUseProgram", 1}}},
        {"swapped units", textured, {{b}, {a}}, {{"glActiveTexture", 2}, {"glBindTexture", 2}}},
    };
    // Swapped units need both units rebound, hence two glActiveTexture and two glBindTexture. A
    // program without samplers leaves the units alone, so switching back costs only glUseProgram.
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        bind(step.shader, step.textures);
        EXPECT_EQ(TakeCalls(), step.expected);
    }
    Renderer()->DeleteImage(a, 1);
    Renderer()->DeleteImage(b, 1);
}

// Two draws settle the cache. After ResetStateCache the next draw sets each cached state again,
// and one more draw is back to glDrawArrays alone.
TEST_F(GLStateCacheTest, AfterAResetTheNextDrawAppliesEverythingAgain)
{
    const Orv::RenderState state = Blended(Orv::kBlendSrcAlpha, Orv::kBlendOneMinusSrcAlpha);
    Draw(state);
    Draw(state);
    TakeCalls();
    // Foreign code may have changed anything, so nothing is taken as already in effect.
    Renderer()->ResetStateCache();
    Draw(state);
    Calls calls = TakeCalls();
    for (const char* name : {"glUseProgram", "glBindBuffer", "glBlendFuncSeparate", "glDepthFunc", "glDepthMask",
                             "glFrontFace", "glEnableVertexAttribArray"})
        EXPECT_GE(calls[name], 1) << name;
    EXPECT_EQ(calls["glEnable"], 3) << "the display's scissor, depth test and blending";
    EXPECT_EQ(calls["glDisable"], 4) << "culling, depth clamp, polygon offset and stencil";
    Draw(state);
    EXPECT_EQ(TakeCalls(), (Calls{{"glDrawArrays", 1}}));
}
