#pragma once
// game::CHogBooster: one kind of hidden-object booster (freeze, gold mode, magnet) as the player holds
// it: a resource named after the booster, the player's switches (selected, introduced), an optional
// unlock trigger, the packs it sells in, and the start clip a round plays before the booster acts.
//
// The boosters live as long as the funds holder's list. The effects on a round (the three Apply
// forms) belong to the hidden-object round, which derives the concrete boosters from this class and
// hands the list a creator for them (CHogBoostersList::SetBoosterCreator). Main thread only.

#include "Game/Windows/Common/CSignal.h"
#include "engine/ObString.h"
#include "engine/graphics/Vectors.h"
#include "engine/misc/anim/CClip.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace ob::core
{
class CSettingsGroup;
}

namespace game
{

class CFundsHolder;
class CHogBoostersCollectionState;
class IHogWindow;
class IMapTrigger;

// "BoosterPack": what the booster purchase window sells.
struct HogBoosterPack
{
    ob::ShortString id;
    int32_t quantity = 0;
    int32_t bonus = 0;
    int32_t price = 0;
    ob::ShortString image;
};

inline constexpr char kFreezeBoosterId[] = "hint_freezing";
inline constexpr char kGoldModeBoosterId[] = "hog_booster_x6";
inline constexpr char kMagnetBoosterId[] = "hog_booster_magnet";

// "buster_icon" and "buster_cover" followed by index + 1: the booster panel's widgets.
ob::ShortString GetBoosterIconName(int index);
ob::ShortString GetBoosterCoverName(int index);

class CHogBooster
{
public:
    // Reads the attributes every booster has, its packs and its unlock trigger (bound to the saved
    // state of its name in states, when given, and added to the trigger manager).
    CHogBooster(const ob::core::CSettingsGroup& element, CHogBoostersCollectionState* states);
    virtual ~CHogBooster();
    CHogBooster(const CHogBooster&) = delete;
    CHogBooster& operator=(const CHogBooster&) = delete;

    // Plays the start clip from its beginning; the booster applies to the window when the apply
    // countdown (the clip's length) runs out. Marks the booster introduced.
    virtual void Start(IHogWindow& window);
    virtual void Apply(IHogWindow& window) = 0;
    // The window closes: a booster started there and not yet applied never applies to it.
    void Forget(const IHogWindow& window);

    // Every frame of a round, with the frame's delta: runs the start clip and the countdown, applies
    // once, and emits the signal while no clip runs.
    void Tick(int32_t deltaMs);
    // The start clip's scale while it runs, else (0, 0).
    ob::misc::FloatVector GetClipScale() const;

    // ---- what the player holds

    int32_t GetCount() const;
    bool HasAny() const { return GetCount() > 0; }
    // Selected, held, unlocked and offered in the play kind.
    bool CanUse(int playKind) const;
    bool IsUnlocked() const;
    bool IsOfferedIn(int playKind) const { return m_PlayKinds.count(playKind) != 0; }
    // The difference is added (reported to the triggers, announced) or taken (never below 0, announced).
    void SetCount(int32_t count);
    // Straight into the resource list: no report, no announcement.
    void SetCountSilently(int32_t count);
    // The "HogBooster" children of "initial_resources" naming this booster set its count silently.
    void GiveInitialCount(const ob::core::CSettingsGroup* gameElement);

    // 0 freeze (and any unknown name), 1 gold mode, 2 magnet: the booster panel's slot.
    int GetTypeIndex() const;
    ob::ShortString GetIconName() const { return GetBoosterIconName(GetTypeIndex()); }
    ob::ShortString GetCoverName() const { return GetBoosterCoverName(GetTypeIndex()); }

    const ob::ShortString& GetName() const { return m_Name; }
    const ob::ShortString& GetImage() const { return m_Image; }
    const ob::ShortString& GetStartClipId() const { return m_StartClipId; }
    int32_t GetLaunchOrder() const { return m_LaunchOrder; }
    int32_t GetTitle() const { return m_Title; }
    int32_t GetDescription() const { return m_Description; }
    const std::set<int>& GetPlayKinds() const { return m_PlayKinds; }
    const std::vector<HogBoosterPack>& GetPacks() const { return m_Packs; }
    const std::shared_ptr<IMapTrigger>& GetUnlockTrigger() const { return m_UnlockTrigger; }

    bool IsIntroduced() const { return m_Introduced; }
    void SetIntroduced(bool introduced) { m_Introduced = introduced; }
    bool IsUserSelected() const { return m_UserSelected; }
    void SetUserSelected(bool selected) { m_UserSelected = selected; }

    CSignal<>& GetSignal() { return m_Signal; }
    ob::misc::anim::CClip& GetStartClip() { return m_StartClip; }
    int32_t GetApplyCountdown() const { return m_ApplyCountdown; }
    int32_t GetClipTimeLeft() const { return m_ClipTimeLeft; }
    IHogWindow* GetPendingWindow() const { return m_PendingWindow; }

protected:
    void SetStartClipId(const ob::ShortString& id) { m_StartClipId = id; }
    void SetApplyCountdown(int32_t ms) { m_ApplyCountdown = ms; }

private:
    CSignal<> m_Signal;
    ob::misc::anim::CClip m_StartClip;
    int32_t m_ApplyCountdown = 0;
    ob::ShortString m_StartClipId;
    std::shared_ptr<IMapTrigger> m_UnlockTrigger;
    ob::ShortString m_Name;
    int32_t m_LaunchOrder = 0;
    int32_t m_Title = 0;
    int32_t m_Description = 0;
    ob::ShortString m_Image;
    std::set<int> m_PlayKinds;
    bool m_Introduced = false;
    bool m_UserSelected = true;
    IHogWindow* m_PendingWindow = nullptr;
    std::vector<HogBoosterPack> m_Packs;
    int32_t m_ClipTimeLeft = 0;
};

} // namespace game
