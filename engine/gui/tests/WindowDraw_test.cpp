// Window drawing on the recording device: a hidden window still draws its modal child and its tool
// tip, after its own content.

#include "engine/gui/CWindow.h"
#include "testing/RendererTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace ob;
using namespace ob::gui;

// Appends its name to a shared journal whenever it is drawn, so the order of the entries is the
// order of the Draw calls. The journal is a raw pointer to a vector the test owns, which must
// still exist at each render.
class Journaling : public CWidget
{
public:
    Journaling(const char* name, std::vector<std::string>* journal)
        : CWidget(ShortString(name), 1, 0), m_Journal(journal)
    {
    }
    void Draw(graphics::CRenderer& renderer) override
    {
        // The name is noted before the base class draws, so a widget is listed ahead of whatever
        // CWidget::Draw goes on to draw.
        m_Journal->push_back(std::string(GetName().View()));
        CWidget::Draw(renderer);
    }
    misc::FloatVector GetNaturalSize() override { return {20.0f, 10.0f}; }
    std::vector<std::string>* m_Journal;
};

class WindowDraw : public graphics_test::RendererTest
{
};

TEST_F(WindowDraw, HiddenWindowStillDrawsItsModalChildAndToolTip)
{
    std::vector<std::string> journal;
    auto owner = misc::MakeRef<CWindow>();
    owner->SetSize(200.0f, 100.0f);
    owner->AddChild(misc::MakeRef<Journaling>("own", &journal));
    auto child = misc::MakeRef<CWindow>();
    child->SetSize(50.0f, 50.0f);
    child->AddChild(misc::MakeRef<Journaling>("child content", &journal));
    owner->ShowModal(child);
    auto label = misc::MakeRef<Journaling>("tip", &journal);
    auto frame = misc::MakeRef<Journaling>("tip frame", &journal);
    // The label is passed before the frame, yet the frame is drawn first, so that the text lies on
    // top of it.
    owner->SetToolTipParts(label, frame, nullptr);
    owner->ShowToolTip({50, 50}, u"x");

    Begin();
    owner->Render(*m_Renderer);
    EXPECT_EQ(journal, (std::vector<std::string>{"own", "child content", "tip frame", "tip"}));

    journal.clear();
    // Hiding takes away the window's own content alone: "own" drops out of the journal while the
    // other three entries keep their order.
    owner->SetFlags(kWidgetHidden);
    owner->Render(*m_Renderer);
    EXPECT_EQ(journal, (std::vector<std::string>{"child content", "tip frame", "tip"}));

    journal.clear();
    owner->HideToolTip();
    owner->Render(*m_Renderer);
    EXPECT_EQ(journal, (std::vector<std::string>{"child content"}));
}

} // namespace
