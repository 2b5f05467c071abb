// "render_effect" in templates: a control from the render-effects registry, an active one kept,
// an unknown name leaving none; clones carry a copy.

#include "engine/graphics/CRenderEffectsRegistry.h"
#include "engine/graphics/CRenderPipelineControl.h"
#include "engine/gui/CWidget.h"

#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace
{

using namespace ob::gui;
using ob::ShortString;
using ob::core::CSettingsGroup;
using ob::misc::CRefPtr;

// Each test runs against a registry of its own that holds one effect, "plain", so what it reads
// doesn't depend on effects registered elsewhere.
class RenderEffectTemplate : public ::testing::Test
{
protected:
    RenderEffectTemplate() : m_Log(m_Dir / "log.txt")
    {
        // ReplaceInstance hands back the instance it displaced. The destructor must put that one
        // back while m_Registry is still alive, because the global pointer would otherwise outlast
        // the member it points to.
        m_Previous = ob::graphics::CRenderEffectsRegistry::ReplaceInstance(&m_Registry);
        CSettingsGroup effect(ShortString("effect"));
        effect.AddAttribute(ShortString("id"), "plain");
        effect.AddAttribute(ShortString("class"), "basic");
        m_Registry.RegisterEffect(effect);
    }
    ~RenderEffectTemplate() override { ob::graphics::CRenderEffectsRegistry::ReplaceInstance(m_Previous); }

    void Read(CWidget& w, const char* effect)
    {
        CSettingsGroup e(ShortString("widget"));
        e.AddAttribute(ShortString("render_effect"), effect);
        w.ReadTemplate(e, CSettingsGroup::s_Empty);
    }

    // Must be declared before m_Log: members are built in declaration order, and the log's path is
    // made from this directory.
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log;
    ob::graphics::CRenderEffectsRegistry m_Registry;
    ob::graphics::CRenderEffectsRegistry* m_Previous = nullptr;
};

TEST_F(RenderEffectTemplate, KnownUnknownAndActive)
{
    CRefPtr<CWidget> w(new CWidget(ShortString("w"), 1, 0));
    CSettingsGroup none(ShortString("widget"));
    w->ReadTemplate(none, CSettingsGroup::s_Empty);
    EXPECT_EQ(w->GetRenderEffect(), nullptr);

    Read(*w, "plain");
    ASSERT_NE(w->GetRenderEffect(), nullptr);

    CRefPtr<CBaseWidget> copy = w->Clone();
    ASSERT_NE(copy->GetRenderEffect(), nullptr);
    // The clone must own a separate control. With a shared one, setting m_Active on the original
    // would also mark the copy as drawing.
    EXPECT_NE(copy->GetRenderEffect(), w->GetRenderEffect());

    ob::graphics::CRenderPipelineControl* active = w->GetRenderEffect();
    active->m_Active = true;
    Read(*w, "plain");
    EXPECT_EQ(w->GetRenderEffect(), active) << "a control that is drawing is kept";
    Read(*w, "no_such_effect");
    EXPECT_EQ(w->GetRenderEffect(), active);
    // The flag has to be cleared before the last read. While it is set, even an unknown name
    // leaves the old control in place, as the check above shows.
    active->m_Active = false;

    Read(*w, "no_such_effect");
    EXPECT_EQ(w->GetRenderEffect(), nullptr) << "an unknown name leaves none";
}

} // namespace
