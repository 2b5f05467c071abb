/*
 * Models a tutorial that is not on any step: the step name is empty, nothing is paused and the
 * first round is unmarked.
 */
#include "Game/Services/HogTutorial.h"

namespace game
{

namespace
{

class CHogTutorialDouble : public IHogTutorial
{
public:
    std::string CurrentStepName() override { return std::string(); }
    bool IsStepPaused() override { return false; }
    bool IsFirstRoundMarked() override { return false; }
};

} // namespace

std::shared_ptr<IHogTutorial> IHogTutorial::CreateDouble()
{
    return std::make_shared<CHogTutorialDouble>();
}

} // namespace game
