#pragma once
// Passing-list generators: which hidden objects a round asks for and which stay on screen as decoys.
// Targets spread over the screen's nine cells, are weighted by object difficulty for the level, rest
// for a while after use, never share a round with a member of their exclusion group, and the first
// tutorial rounds force fixed objects. One kind per search-mode family: single objects ("text",
// "night_text"), shapes ("shape") and pairs ("pairs").
//
// Generate works on copies of the tables; its only lasting effect besides the result is on the rest
// counters. Every random draw goes through game::HogRand, in a fixed order. Main thread only.

#include "engine/ObString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace qe
{
class CScene;
}

namespace game
{

class CHogDifficultySettings;
class CRelaxingHiddenObjects;

struct HogTask
{
    uint32_t titleId = 0; // a pairs category's text id; 0 otherwise
    std::vector<ob::ShortString> names;
};

struct HogPassingList
{
    std::vector<HogTask> tasks;
    // Every hidden object that stays visible: the decoys, then every task's names in task order.
    std::vector<ob::ShortString> names;
};

// The hidden objects of one screen cell and object difficulty: the first `primary` names may be
// targets, the rest only decoys.
struct HogBin
{
    std::vector<ob::ShortString> names;
    uint32_t primary = 0;
};
using HogBins = std::array<std::array<HogBin, 4>, 9>;
using HogExclusionGroups = std::vector<std::vector<ob::ShortString>>;

// The screen cell of a position in a scene of that size: thirds, the centre 0, the edges 1 to 4, the
// corners 5 to 8.
int32_t HogScreenCell(float x, float y, int32_t width, int32_t height);

class CHogPassingListGenerator
{
public:
    static constexpr int32_t kModes = 4;
    static constexpr int32_t kLevels = 10;

    explicit CHogPassingListGenerator(CRelaxingHiddenObjects* rest) : m_Rest(rest) {}
    virtual ~CHogPassingListGenerator() = default;

    // timed: play kinds other than adventure (0) and chest (4); only timed rounds use "_event" objects.
    virtual void Init(const CHogDifficultySettings& settings, const qe::CScene& scene, bool timed);
    virtual void Generate(HogPassingList& out, int32_t mode, int32_t level) = 0;

    // ---- the steps, public for their tests ----
    std::array<int16_t, 4> ComputeDifficultyCounts(int32_t mode, int32_t level) const;
    // The first bin with something available, stepping cells and difficulties as the kind of pick
    // requires; null with available 0 when none has anything.
    HogBin* PickBin(HogBins& bins, int32_t difficulty, int32_t& cell, bool counted, bool& restAware,
                    uint32_t& available) const;
    // Every other member of a group holding one of the chosen names leaves the bins; the group goes.
    static void RemoveExcluded(const std::vector<ob::ShortString>& chosen, HogBins& bins,
                               HogExclusionGroups& groups);
    // The tutorial's forced names as the one task (possibly empty).
    HogTask ApplyTutorialObjects(HogBins& bins) const;
    HogTask PickTargets(const std::array<int16_t, 4>& counts, HogBins& bins,
                        HogExclusionGroups& groups) const;
    std::vector<ob::ShortString> PickDecoys(int32_t mode, int32_t level, HogBins& bins,
                                            HogExclusionGroups& groups) const;

    const HogBins& Bins() const { return m_Bins; }
    const HogExclusionGroups& ExclusionGroups() const { return m_Groups; }
    const std::vector<ob::ShortString>& ShapeExclusions() const { return m_ShapeExclusions; }
    int16_t HiddenCount(int32_t mode, int32_t level) const;
    int16_t VisibleCount(int32_t mode, int32_t level) const;

protected:
    // The first occurrence of the name in bins [0..8][its difficulty]; the primary part shrinks when
    // it lay there.
    static void RemoveFromBins(const ob::ShortString& name, HogBins& bins);
    static ob::ShortString TakeName(HogBin& bin, uint32_t index);
    void SetRest(const ob::ShortString& name, bool target) const;
    void FinishNames(HogPassingList& out, std::vector<ob::ShortString> decoys) const;

    int16_t m_Hidden[kModes][kLevels] = {};
    int16_t m_Weights[kLevels][4] = {};
    HogBins m_Bins;
    HogExclusionGroups m_Groups;
    std::vector<ob::ShortString> m_ShapeExclusions;
    CRelaxingHiddenObjects* m_Rest; // the round owner's, alive while the round is built
    int16_t m_Visible[kModes][kLevels] = {};
};

class CHogSinglePassingListGenerator : public CHogPassingListGenerator
{
public:
    using CHogPassingListGenerator::CHogPassingListGenerator;
    void Generate(HogPassingList& out, int32_t mode, int32_t level) override;
};

class CHogShapesPassingListGenerator : public CHogSinglePassingListGenerator
{
public:
    using CHogSinglePassingListGenerator::CHogSinglePassingListGenerator;
    // The shape exclusions first, then the base steps.
    void Init(const CHogDifficultySettings& settings, const qe::CScene& scene, bool timed) override;
};

class CHogPairsPassingListGenerator : public CHogPassingListGenerator
{
public:
    struct Pair
    {
        uint32_t titleId = 0;
        std::vector<ob::ShortString> names;
    };

    using CHogPassingListGenerator::CHogPassingListGenerator;
    // The base steps, then the pairs.
    void Init(const CHogDifficultySettings& settings, const qe::CScene& scene, bool timed) override;
    void Generate(HogPassingList& out, int32_t mode, int32_t level) override;

    const std::vector<Pair>& Pairs() const { return m_Pairs; }

private:
    std::vector<Pair> m_Pairs;
};

// 1 shapes, 2 pairs, any other mode single objects.
std::unique_ptr<CHogPassingListGenerator> CreatePassingListGenerator(int32_t mode,
                                                                     CRelaxingHiddenObjects* rest);

} // namespace game
