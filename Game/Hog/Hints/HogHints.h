#pragma once
// The hints of a hidden-object round as the hint code fills them: a hint's kind, search mode,
// parameters, prices and times from its description, and game::CHogHintFenrik, the friend hint a
// round gets from the start window. The economy reaches this code through IEconomyHints
// (MakeHogEconomyHints). Main thread only.

#include "Game/Economy/CHogHint.h"

#include <memory>

namespace game
{

class HintAdditionalInfoDescr;
class IEconomyHints;

// The kind of the description's name (0 for a name that is no hint's).
int HogHintKindFromName(const HintAdditionalInfoDescr& description);

// Fills the hint from its description: kind, search mode ("hog_mode"; kNoSearchMode without one),
// level 0, the parameters at level 0, the visible ones in order, the price and time of level 0.
void LoadHogHint(CHogHint& hint, const HintAdditionalInfoDescr& description);

// The hint a friend lends for one round: one charge, set again for each round started with it.
class CHogHintFenrik : public CHogHint
{
public:
    // From the description "hint_fenrik"; a missing one is reported and gives a hint without
    // parameters. The count starts at 1.
    CHogHintFenrik();
    explicit CHogHintFenrik(const HintAdditionalInfoDescr& description);

    bool IsAvailable() const override { return m_Count > 0; }
    int32_t GetCount() const override { return m_Count; }
    void SetCount(int32_t count) override { m_Count = count; }
    void AddOne() override { ++m_Count; }
    void UseOne() override { --m_Count; }
    const ob::WString& GetTitle() const override;
    ob::ShortString GetImageName() const override { return ob::ShortString("hint_fenrik"); }

private:
    int32_t m_Count = 1;
};

// The hint code behind the economy's seam.
std::shared_ptr<IEconomyHints> MakeHogEconomyHints();

} // namespace game
