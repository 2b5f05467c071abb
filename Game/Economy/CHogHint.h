#pragma once
// The hint items of a hidden-object round, as the economy knows them. The hint code initialises the
// hint part from its description and uses the charges in a round; the hint super artefact is a hint
// collection's head item, an artefact that is also a hint.

#include "Game/Economy/CFundElement.h"

#include <map>
#include <memory>
#include <vector>

namespace game
{

class CHogHint
{
public:
    // One named parameter of the hint ("lifetime", "obj_count", ...): its display texts and its value
    // per upgrade level (only level 0 is kept).
    struct ParamT
    {
        int32_t sreId = 0;
        int32_t measureSre = 0;
        bool visible = false;
        ob::ShortString maxValue;
        std::vector<ob::ShortString> values;
    };

    // The search mode of a hint whose description names none.
    static constexpr int kNoSearchMode = 4;

    virtual ~CHogHint() = default;
    virtual bool IsAvailable() const = 0;
    virtual int32_t GetCount() const = 0;
    virtual void SetCount(int32_t count) = 0;
    virtual void AddOne() = 0;
    virtual void UseOne() = 0;
    virtual const ob::WString& GetTitle() const = 0;
    virtual ob::ShortString GetImageName() const = 0;

    // 0 "text", 1 "shape", 2 "pairs", 3 "night_text"; kNoSearchMode for none.
    int GetSearchMode() const { return m_SearchMode; }
    void SetSearchMode(int mode) { m_SearchMode = mode; }
    int GetUpgradeLevel() const { return m_UpgradeLevel; }
    void SetUpgradeLevel(int level) { m_UpgradeLevel = level; }
    // 0 fenrik to 8 sphere (the hidden-object round's hint names); kNoKind until the hint code sets it.
    static constexpr int kNoKind = -1;
    int GetHintKind() const { return m_Kind; }
    void SetHintKind(int kind) { m_Kind = kind; }

    // The parameter's value at the level; empty for an unknown name, a negative level or a level the
    // parameter has no value for.
    ob::ShortString GetParam(const ob::ShortString& name, int level) const;

    // Filled by the hint code from the hint's description.
    std::map<ob::ShortString, ParamT> m_Params;
    // The names of the parameters listed to the player, in description order (see m_Params).
    std::vector<ob::ShortString> m_VisibleParams;
    // Price and time per upgrade level (level 0 only).
    std::vector<int32_t> m_Prices;
    std::vector<int32_t> m_LeftTimes;

private:
    int m_Kind = kNoKind;
    int m_SearchMode = kNoSearchMode;
    int m_UpgradeLevel = 0;
};

// "_upgr_" and the level plus 1 after the name: the image name of a hint at that upgrade level.
ob::ShortString MakeHintUpgradeName(const ob::ShortString& name, int level);

// The title of search mode 0, 1 or 2: strings 1063 to 1065 (a missing one gives the strings
// factory's not-found text); empty for any other mode. A hint's levels are named by these too.
ob::WString GetSearchModeTitle(int32_t mode);

class CHintSuperArtefact : public CGameArtefact, public CHogHint
{
public:
    // The artefact part from the description, the hint part from the hint description of the same
    // name (through the hint code), and one image: the artefact's image with "_upgr_1".
    CHintSuperArtefact(const ArtefactDescr& description, bool ownImage);
    // An empty head item (a hint collection whose description has none).
    CHintSuperArtefact() = default;
    ~CHintSuperArtefact() override = default;

    // The image of the hint's upgrade level; the last one above the levels the list holds.
    const ob::ShortString& GetImage() const override;
    std::unique_ptr<CGameArtefact> Clone() const override
    {
        return std::make_unique<CHintSuperArtefact>(*this);
    }
    bool IsHintItem() const override { return true; }

    // Among the player's hint collections, the one whose head item bears this name decides.
    bool IsAvailable() const override;
    int32_t GetCount() const override { return CGameArtefact::GetCount(); }
    void SetCount(int32_t count) override { CGameArtefact::SetCount(count); }
    void AddOne() override { CGameArtefact::AddCount(1); }
    // One charge: the count drops by 1, or to 0 when it was below 1.
    void UseOne() override;
    const ob::WString& GetTitle() const override { return CGameArtefact::GetTitle(); }
    ob::ShortString GetImageName() const override { return GetImage(); }

    const std::vector<ob::ShortString>& GetImages() const { return m_Images; }

private:
    std::vector<ob::ShortString> m_Images;
};

} // namespace game
