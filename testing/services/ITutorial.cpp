#include "Game/Services/ITutorial.h"

namespace game
{

namespace
{

class CInertTutorialWidget : public ITutorialWidget
{
public:
    CInertTutorialWidget() : ITutorialWidget(ob::ShortString("tutorial_widget")) {}
    void OnButtonPressed(const ob::misc::IntVector&) override {}
    ob::misc::CRefPtr<ob::gui::CBaseWidget> Clone() override
    {
        return ob::misc::MakeRef<CInertTutorialWidget>();
    }
};

class CInertTutorial : public ITutorial
{
public:
    bool IsActive() override { return false; }
    ob::misc::CRefPtr<ITutorialWidget> CreateTutorialWidget(const ob::ShortString&,
                                                            ob::gui::CWindow&) override
    {
        return ob::misc::MakeRef<CInertTutorialWidget>();
    }
};

} // namespace

std::shared_ptr<ITutorial> ITutorial::CreateInert()
{
    return std::make_shared<CInertTutorial>();
}

} // namespace game
