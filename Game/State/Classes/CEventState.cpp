/*
 * Ties one timed event's fields to their stored names and looks an event up by its id.
 */
#include "Game/State/Classes/CEventState.h"

#include "Game/State/StateKey.h"

namespace game
{

CEventState::CEventState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Id(this, "id"), m_Has(this, "has"), m_Finished(this, "finished"),
      m_FirstRun(this, "first_run"), m_PostToIntermediateReward(this, "post_to_intermediate_reward"),
      m_LastRemindTime(this, "last_remind_time"), m_EntitiesWillShow(this, "entities_will_show")
{
}

CEventState& GetEventState(gamestate::CSavableContainer<CEventState>& events, const char* name)
{
    // A lookup can add a record, so asking about an unknown event changes the state. The null test
    // must precede the conversion to text.
    return gamestate::FindOrCreateElement(events, &CEventState::m_Id,
                                          name != nullptr ? ob::ShortString(name) : ob::ShortString());
}

} // namespace game
