// OpenGL2Renderer: pipeline state. Every change is compared with what was last applied and
// skipped when equal; the batcher above decides what a draw needs, this only applies it.
#include "opengl2_objects.h"

namespace Orv
{

namespace
{

// Converts the renderer's blend-factor number into the GL enum by position in kFactors. The
// table's order must therefore follow the renderer's numbering, with kBlendSrcAlphaSaturate as the
// last entry.
GLenum GLBlendFactor(uint32_t factor)
{
    static const GLenum kFactors[] = {GL_ZERO,
                                      GL_ONE,
                                      GL_SRC_ALPHA,
                                      GL_ONE_MINUS_SRC_ALPHA,
                                      GL_DST_ALPHA,
                                      GL_ONE_MINUS_DST_ALPHA,
                                      GL_SRC_COLOR,
                                      GL_ONE_MINUS_SRC_COLOR,
                                      GL_DST_COLOR,
                                      GL_ONE_MINUS_DST_COLOR,
                                      GL_SRC_ALPHA_SATURATE};
    // Any number past saturate maps to GL_ONE. The check is on an unsigned value, so no value can
    // index below the table.
    return factor <= kBlendSrcAlphaSaturate ? kFactors[factor] : GL_ONE;
}

// OpenGL 2 takes no source colour as a source factor and no destination colour (or saturate) as
// a destination factor.
uint32_t SourceFactor(uint32_t factor)
{
    // Both source-colour factors, and any number past saturate, become kBlendOne. For example,
    // kBlendOneMinusSrcColor used as a source gives one.
    if (factor == kBlendSrcColor || factor == kBlendOneMinusSrcColor || factor > kBlendSrcAlphaSaturate)
        return kBlendOne;
    return factor;
}
// Every factor numbered after kBlendOneMinusSrcColor becomes kBlendZero: both destination-colour
// factors, saturate, and anything out of range. For example, kBlendDstColor used as a destination
// gives zero.
uint32_t DestinationFactor(uint32_t factor) { return factor > kBlendOneMinusSrcColor ? kBlendZero : factor; }

// With inverted depth, the ordered comparisons swap direction so the same surfaces pass the test.
// Never, equal, not-equal and always are unaffected by the mirroring, so they fall through
// unchanged.
GLenum GLDepthFunction(uint32_t compare, bool inverted)
{
    static const GLenum kFunctions[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                        GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    if (inverted)
    {
        switch (compare)
        {
        case kDepthLess:
            compare = kDepthGreater;
            break;
        case kDepthGreater:
            compare = kDepthLess;
            break;
        case kDepthLessEqual:
            compare = kDepthGreaterEqual;
            break;
        case kDepthGreaterEqual:
            compare = kDepthLessEqual;
            break;
        default:
            break;
        }
    }
    // The mask keeps the index inside the eight-entry table. For example, a value of 9 gives index
    // 1, which is GL_LESS.
    return kFunctions[compare & 7];
}

} // namespace

// The driver is called only when the wanted 0 or 1 differs from cached. A cache holding anything
// else never matches, so the next call always reaches the driver.
void OpenGL2Renderer::SetEnabled(int8_t& cached, uint32_t capability, bool on)
{
    int8_t wanted = on ? 1 : 0;
    if (cached == wanted) return;
    if (on)
        m_GL.Enable(capability);
    else
        m_GL.Disable(capability);
    cached = wanted;
}

// Uses the same compare-then-call pattern as SetEnabled, applied to the depth mask.
void OpenGL2Renderer::ApplyDepthWrite(bool on)
{
    int8_t wanted = on ? 1 : 0;
    if (m_iDepthWrite == wanted) return;
    m_GL.DepthMask(on ? GL_TRUE : GL_FALSE);
    m_iDepthWrite = wanted;
}

void OpenGL2Renderer::ApplyScissor(const int16_t rectangle[4])
{
    // An all-zero rectangle means no scissor. In that case the rectangle is not stored, so turning
    // the scissor back on with the previous rectangle skips the Scissor call.
    bool on = rectangle[0] || rectangle[1] || rectangle[2] || rectangle[3];
    SetEnabled(m_iScissorOn, GL_SCISSOR_TEST, on);
    if (!on) return;
    if (rectangle[0] == m_AppliedScissor[0] && rectangle[1] == m_AppliedScissor[1] &&
        rectangle[2] == m_AppliedScissor[2] && rectangle[3] == m_AppliedScissor[3])
        return;
    // The rectangle is kept in 16 bits; the API takes it as it stands, unsigned.
    m_GL.Scissor(static_cast<uint16_t>(rectangle[0]), static_cast<uint16_t>(rectangle[1]),
                 static_cast<uint16_t>(rectangle[2]), static_cast<uint16_t>(rectangle[3]));
    // Records the rectangle only after it has been sent, so the comparison above always reflects
    // what the driver last received.
    for (int i = 0; i < 4; i++) m_AppliedScissor[i] = rectangle[i];
}

// Fails with kRendererNullHandle on a null shader or state, and with kRendererNoProgram when the
// shader has no program data. After the program is bound, each piece of state is sent only if it
// differs from its cached value. The shader and layout are recorded only on success.
int OpenGL2Renderer::BindPipeline(RendererPipeline**, OrvShader* shader, const RenderState* state,
                                  const VertexLayout* layout, void*)
{
    if (!shader || !state) return kRendererNullHandle;
    GL2Program* program = ProgramOf(shader);
    if (!program)
    {
        m_pBoundShader = nullptr;
        return kRendererNoProgram;
    }
    UseProgram(program->program);

    if (state->Has(StateBits::kOwnScissor))
    {
        // The state's scissor fields are narrowed to 16 bits to share ApplyScissor's storage.
        const int16_t own[4] = {static_cast<int16_t>(state->scissorX), static_cast<int16_t>(state->scissorY),
                                static_cast<int16_t>(state->scissorWidth), static_cast<int16_t>(state->scissorHeight)};
        ApplyScissor(own);
    }
    else
    {
        ApplyScissor(m_GlobalScissor);
    }

    int8_t cull = static_cast<int8_t>(state->Cull());
    if (cull != m_iCullMode)
    {
        // Culling is switched on or off only when the cached mode changes. Any mode other than
        // front culls back faces.
        if (cull == kCullNone)
        {
            m_GL.Disable(GL_CULL_FACE);
        }
        else
        {
            m_GL.Enable(GL_CULL_FACE);
            m_GL.CullFace(cull == kCullFront ? GL_FRONT : GL_BACK);
        }
        m_iCullMode = cull;
    }
    // Drawing into an image flips the picture vertically, which turns the winding round.
    bool counterClockwise = state->Has(StateBits::kFrontFaceCCW);
    // For example, a counter-clockwise state drawn while a frame buffer is bound sets GL_CW.
    if (m_pBoundFrameBuffer) counterClockwise = !counterClockwise;
    int8_t frontFace = counterClockwise ? 1 : 0;
    if (frontFace != m_iFrontFace)
    {
        m_GL.FrontFace(counterClockwise ? GL_CCW : GL_CW);
        m_iFrontFace = frontFace;
    }

    bool inverted = m_Caps.invertedDepth != 0;
    SetEnabled(m_iDepthTest, GL_DEPTH_TEST, state->Has(StateBits::kDepthTest));
    // With the depth test off, depth write, function, clamp, offset and range are left as they
    // are, and their cached values stay accurate.
    if (state->Has(StateBits::kDepthTest))
    {
        ApplyDepthWrite(state->Has(StateBits::kDepthWrite));
        int8_t function = static_cast<int8_t>(state->DepthFunction());
        // The cache compares the state's function before inversion, and the inversion is applied
        // only when the call is made.
        if (function != m_iDepthFunction)
        {
            m_GL.DepthFunc(GLDepthFunction(state->DepthFunction(), inverted));
            m_iDepthFunction = function;
        }
        SetEnabled(m_iDepthClamp, GL_DEPTH_CLAMP, state->Has(StateBits::kDepthClamp));
        // A zero bias turns polygon offset off but keeps m_fDepthBias. Re-enabling with the same
        // bias therefore skips the PolygonOffset call. The factor is fixed at 1 and the bias goes
        // in as units.
        if (state->depthBias != 0)
        {
            SetEnabled(m_iPolygonOffset, GL_POLYGON_OFFSET_FILL, true);
            if (state->depthBias != m_fDepthBias)
            {
                m_GL.PolygonOffset(1.0f, state->depthBias);
                m_fDepthBias = state->depthBias;
            }
        }
        else
        {
            SetEnabled(m_iPolygonOffset, GL_POLYGON_OFFSET_FILL, false);
        }
        if (state->depthRangeNear != m_fDepthRangeNear || state->depthRangeFar != m_fDepthRangeFar)
        {
            // The range is mirrored to match the inverted depth. For example, near 0 and far 0.5
            // are sent as 0.5 to 1.0.
            if (inverted)
                m_GL.DepthRange(1.0 - state->depthRangeFar, 1.0 - state->depthRangeNear);
            else
                m_GL.DepthRange(state->depthRangeNear, state->depthRangeFar);
            m_fDepthRangeNear = state->depthRangeNear;
            m_fDepthRangeFar = state->depthRangeFar;
        }
    }

    // The stencil test is always switched off here.
    SetEnabled(m_iStencilOn, GL_STENCIL_TEST, false);

    SetEnabled(m_iBlendOn, GL_BLEND, state->Has(StateBits::kBlend));
    if (state->Has(StateBits::kBlend))
    {
        // The factors are clamped before they are cached, so two requests that reach GL as the
        // same factor compare equal. For example, a source of kBlendSrcColor and a source of
        // kBlendOne both cache as one, and the second request makes no call.
        int8_t source = static_cast<int8_t>(SourceFactor(state->BlendSource()));
        int8_t destination = static_cast<int8_t>(DestinationFactor(state->BlendDestination()));
        if (source != m_iBlendSource || destination != m_iBlendDestination)
        {
            // The alpha channel always accumulates coverage, so an image drawn into keeps an
            // alpha that composites correctly later.
            m_GL.BlendFuncSeparate(GLBlendFactor(static_cast<uint32_t>(source)),
                                   GLBlendFactor(static_cast<uint32_t>(destination)), GL_ONE_MINUS_DST_ALPHA, GL_ONE);
            m_iBlendSource = source;
            m_iBlendDestination = destination;
        }
    }

    m_pBoundShader = shader;
    m_pBoundLayout = layout;
    return kRendererOk;
}

} // namespace Orv
