#pragma once
// ob::graphics::CRenderPipelineControl: the wrapper a widget, a scene object or a window puts
// around its drawing. By mode it applies a state (shader, colour, blend modes, clip quad,
// transformation) to the draws between Begin and End, or renders them into an own target and
// composites that back, once ("once": the processed image is kept) or every frame ("snapshot": the
// raw capture is kept and the state runs over it each frame). The render effects derive from it.
//
// Every setter and ReadSettings does nothing while the control is active (between its Begin and
// End). Main thread only.

#include "engine/ObString.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/FloatMatrix.h"
#include "engine/graphics/Vectors.h"

#include <array>
#include <memory>
#include <string>

namespace ob::core
{
class CSettingsGroup;
}

namespace ob::graphics
{

class CRenderer;
class CShader;
class CSurface;
class CTexture;

class CRenderPipelineControl
{
public:
    enum Mode : int
    {
        kModeNone = 0,     // "none": only the hooks
        kModeOnStart = 1,  // "on-start": the state applies to the draws
        kModeOnStop = 2,   // "on-stop": own target, composited at End
        kModeOnce = 3,     // "once": the processed result is kept
        kModeSnapshot = 4, // "snapshot": the raw capture is kept
    };
    using Quad = std::array<misc::FloatVector, 4>;

    CRenderPipelineControl();
    explicit CRenderPipelineControl(int mode);
    // Takes the settings only (see the fields); the copy is idle, not captured and gets a target of
    // its own.
    CRenderPipelineControl(const CRenderPipelineControl& other);
    CRenderPipelineControl& operator=(const CRenderPipelineControl&) = delete;

    // Slot order matters to nobody on this port but is kept: the effects override these.
    virtual ~CRenderPipelineControl();
    virtual void SetMode(int mode);
    virtual void SetShader(const ShortString& name);
    virtual void SetShader(std::weak_ptr<CShader> shader);
    virtual CRenderPipelineControl* Clone() const;
    virtual void ReadParameters(const core::CSettingsGroup& group);
    virtual void ApplyParameters(CRenderer& renderer);
    virtual void ResetParameters(CRenderer& renderer);
    virtual void OnBegin(CRenderer& renderer);
    virtual void OnEnd(CRenderer& renderer);

    void SetTransformation(const misc::FloatMatrix& m);
    void SetClipQuad(const Quad& quad);
    void SetColor(const misc::Color& color);
    void SetBlendMode(int mode);
    void SetAlphaBlendMode(int mode);
    void SetClearTarget(bool clear);
    void SetSaveState(bool save);
    void SetClearColor(const misc::Color& color);
    void SetSecondPassClearColor(const misc::Color& color);
    void SetRelative(bool relative);
    void SetTargetSize(int width, int height);
    void SetAdjustTargetSize(bool adjust);

    // Every setting of the effect description, then the subclass's own; one target rebuild.
    void ReadSettings(const core::CSettingsGroup& group);

    // Around the drawable's drawing, in pairs; nothing while the device drops draws (a kept image
    // of an enclosing control is being shown, or no scene is open), and then End does nothing.
    void Begin(CRenderer& renderer);
    void End(CRenderer& renderer);
    // The control's renderer state and its undoing.
    void ApplyState(CRenderer& renderer);
    void RestoreState(CRenderer& renderer);
    // The kept image where the captured drawing belongs.
    void DrawCaptured(CRenderer& renderer);

    // The own target: dropped and, in modes 2 to 4, made again (device-sized unless a size was set).
    void RebuildTarget();
    // The size to create, in texels: a set size scaled by the view's linear part when adjusting.
    misc::IntVector GetTargetSize() const;
    std::shared_ptr<CTexture> CreateTarget();
    // Eight floats "x0 y0 x1 y1 x2 y2 x3 y3"; missing values stay 0.
    static Quad ParseQuad(const std::string& text);
    // The "transformations" group: its children in document order, each applied after the ones
    // before it; unknown children are skipped.
    static misc::FloatMatrix ReadTransformations(const core::CSettingsGroup& group);

    // The fields, in order; public like the other engine records (effects and widgets read them).
    CSurface* m_PreviousTarget = nullptr; // the target Begin switched away from (not owned)
    bool m_Active = false;
    bool m_ClearTarget = true;
    bool m_SaveState = true;
    bool m_HasTransformation = false;
    bool m_HasColor = false;
    bool m_HasBlendMode = false;
    bool m_HasAlphaBlendMode = false;
    bool m_HasClipQuad = false;
    bool m_HasTargetSize = false;
    bool m_AdjustTargetSize = true;
    bool m_IsCaptured = false;
    misc::FloatMatrix m_SavedTransform; // scratch of a relative Begin; not copied
    bool m_SavedNoClip = false;
    bool m_Loading = false;
    int m_Mode = kModeOnStart;
    bool m_Relative = false;
    std::shared_ptr<CShader> m_Shader;
    misc::FloatMatrix m_Transformation;
    misc::Color m_Color;
    int m_BlendMode = 0;
    int m_AlphaBlendMode = 0;
    Quad m_ClipQuad{};
    misc::Color m_ClearColor{0, 0, 0, 0};
    misc::Color m_SecondPassClearColor{0, 0, 0, 0};
    misc::IntVector m_TargetSize;
    CSurface* m_Target = nullptr; // the surface of m_Captured
    std::shared_ptr<CTexture> m_Captured;

protected:
    // Saves the current target, switches to the own one and clears it; false without a target.
    bool SwitchToTarget(CRenderer& renderer);
    // The top transform and the no-clip flag a relative capture replaced.
    void RestoreRelative(CRenderer& renderer);

    // This pass draws straight to the current target (no own target could be made).
    bool m_DirectPass = false;
    // A refused target is logged once per control; the pass then draws straight to the current
    // target, and the next Begin tries again.
    bool m_TargetFailureLogged = false;
};

} // namespace ob::graphics
