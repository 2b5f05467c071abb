#include "Game/Services/HogTutorial.h"

namespace game
{

namespace
{

class CInertHogTutorial : public IHogTutorial
{
public:
    std::string CurrentStepName() override { return std::string(); }
    bool IsStepPaused() override { return false; }
    bool IsFirstRoundMarked() override { return false; }
};

} // namespace

std::shared_ptr<IHogTutorial> IHogTutorial::CreateInert()
{
    return std::make_shared<CInertHogTutorial>();
}

} // namespace game
