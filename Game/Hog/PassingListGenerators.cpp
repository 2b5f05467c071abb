/*
 * Builds a round's passing list by drawing names out of bins sorted by screen cell and object
 * difficulty. Init fills the count and weight tables, the exclusion groups and the bins from the
 * settings and the scene, and has to run before Generate. Generate copies the bins and groups,
 * takes the targets out of the copies first and the decoys from what is left, so a taken entry
 * cannot come up twice. Each random pick also strikes the other members of its exclusion groups
 * and, when a rest table is given, sets the name's rest counter, which steers later calls.
 */
#include "Game/Hog/PassingListGenerators.h"

#include "Game/Data/CMasterParser.h"
#include "Game/Data/HogDescription.h"
#include "Game/Hog/CHogDifficultySettings.h"
#include "Game/Hog/HogHistory.h"
#include "Game/Hog/HogObjects.h"
#include "Game/Hog/HogRandom.h"
#include "Game/Services/HogTutorial.h"
#include "Game/Services/ServiceRegistry.h"

#include "engine/diag/CLog.h"
#include "qe/CScene.h"
#include "qe/CSceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace game
{

namespace
{

constexpr uint32_t kHogTaskGroupRoot = 4;

bool Contains(const std::vector<ob::ShortString>& names, const ob::ShortString& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The object names of a category.
std::vector<ob::ShortString> CategoryNames(const HogHiddenCategoryDescription& category)
{
    std::vector<ob::ShortString> names;
    const CCollectionHandle collection = category.GetObjectNames();
    const uint32_t size = collection.GetSize();
    CCollectionElementIter it(collection);
    for (uint32_t i = 0; i < size && it.Advance(i); ++i)
        names.push_back(it.Current().Name());
    return names;
}

// The categories of the scene's passing list of that id; a missing group or list is logged by the
// look-up and reads empty.
std::vector<HogHiddenCategoryDescription> PassingListCategories(const qe::CScene& scene, const char* id)
{
    std::vector<HogHiddenCategoryDescription> categories;
    const CMasterParser* master = CMasterParser::Current();
    const CCollectionHandle* root = master != nullptr ? master->GetRootHandle() : nullptr;
    if (root == nullptr)
        return categories;
    const HogTaskGroupDescription group(root->GetNamedElement(kHogTaskGroupRoot, scene.GetName()));
    if (!group)
        return categories;
    const HogPassingListDescription list(group.GetPassingLists().GetNamedElement(ob::ShortString(id)));
    if (!list)
        return categories;
    const CCollectionHandle collection = list.GetCategories();
    const uint32_t size = collection.GetSize();
    CCollectionElementIter it(collection);
    for (uint32_t i = 0; i < size && it.Advance(i); ++i)
        categories.emplace_back(it.Current());
    return categories;
}

bool InRange(int32_t mode, int32_t level)
{
    return mode >= 0 && mode < CHogPassingListGenerator::kModes && level >= 0 &&
           level < CHogPassingListGenerator::kLevels;
}

// One difficulty step of a pick: up when the draw is even, down when it is odd.
int32_t StepDifficulty(int32_t d, bool up)
{
    // Adding 3 modulo 4 is one step down without going negative: 0 becomes 3.
    return up ? (d + 1) % 4 : (d + 3) % 4;
}

} // namespace

int32_t HogScreenCell(float x, float y, int32_t width, int32_t height)
{
    const float third = 0.33333334f;
    const float w1 = static_cast<float>(width) * third;
    const float w2 = static_cast<float>(width) * 2.0f * third;
    const float h1 = static_cast<float>(height) * third;
    const float h2 = static_cast<float>(height) * 2.0f * third;
    // A position on the first line belongs to the first third, one on the second line to the last.
    // Positions outside the scene fall into the outer thirds, so the result is always 0 to 8 and
    // can index the bins. In a 900 by 600 scene, (100, 300) is column 0, row 1, which is cell 2.
    const int column = x <= w1 ? 0 : (x < w2 ? 1 : 2);
    const int row = y <= h1 ? 0 : (y < h2 ? 1 : 2);
    static constexpr int32_t kCells[3][3] = {{5, 1, 6}, {2, 0, 3}, {7, 4, 8}};
    return kCells[row][column];
}

int16_t CHogPassingListGenerator::HiddenCount(int32_t mode, int32_t level) const
{
    if (!InRange(mode, level))
    {
        ob::diag::ShowMessage(1, "Passing list", "Search mode %d at level %d has no counts", mode, level);
        return 0;
    }
    return m_Hidden[mode][level];
}

int16_t CHogPassingListGenerator::VisibleCount(int32_t mode, int32_t level) const
{
    // Silent, unlike HiddenCount: the generators ask for both counts, and one bad request should
    // be logged once.
    if (!InRange(mode, level))
        return 0;
    return m_Visible[mode][level];
}

void CHogPassingListGenerator::Init(const CHogDifficultySettings& settings, const qe::CScene& scene,
                                    bool timed)
{
    for (int32_t mode = 0; mode < kModes; ++mode)
    {
        const auto hidden = settings.hidden_objects_counts_distribution.find(mode);
        const auto visible = settings.visible_objects_counts_distribution.find(mode);
        // A mode needs both tables; with either one absent its counts stay as they were, zero
        // after construction.
        if (hidden == settings.hidden_objects_counts_distribution.end() ||
            visible == settings.visible_objects_counts_distribution.end())
            continue;
        const size_t n = std::min({hidden->second.size(), visible->second.size(), size_t{kLevels}});
        for (size_t i = 0; i < n; ++i)
        {
            m_Hidden[mode][i] = static_cast<int16_t>(hidden->second[i]);
            m_Visible[mode][i] = static_cast<int16_t>(visible->second[i]);
        }
    }
    // Levels are looked up as keys 0, 1, 2 and so on up to the number of entries, so the keys have
    // to start at 0 and have no gaps. A level without exactly four weights keeps zeros, and
    // ComputeDifficultyCounts then deals its whole count out one by one.
    const size_t levels = std::min(settings.obj_difficulties_distribution.size(), size_t{kLevels});
    for (size_t level = 0; level < levels; ++level)
    {
        const auto entry = settings.obj_difficulties_distribution.find(static_cast<int32_t>(level));
        if (entry == settings.obj_difficulties_distribution.end() || entry->second.size() != 4)
            continue;
        for (size_t d = 0; d < 4; ++d)
            m_Weights[level][d] = static_cast<int16_t>(entry->second[d]);
    }

    // Groups and bins are added to, not reset, so Init is meant to run once per generator.
    for (const HogHiddenCategoryDescription& category :
         PassingListCategories(scene, "excluding_objects_for_generation"))
        m_Groups.push_back(CategoryNames(category));

    for (const qe::CSceneObject* object : scene.Objects())
    {
        const ob::ShortString& name = object->GetName();
        // The prefix supplies the bin's difficulty index, so a name without one has no bin to go
        // to.
        if (!HasDifficultyPrefix(name.View()))
            continue;
        if (!timed && IsEventObjectName(name.View()))
            continue;
        const ob::misc::FloatVector position = object->GetPosition();
        const int32_t cell = HogScreenCell(position.x, position.y, scene.m_Width, scene.m_Height);
        HogBin& bin =
            m_Bins[static_cast<size_t>(cell)][static_cast<size_t>(ObjectDifficultyFromPrefix(name.View()))];
        const auto excluded = std::find(m_ShapeExclusions.begin(), m_ShapeExclusions.end(), name);
        // Target names go in at the front and decoy-only names at the back, which keeps the first
        // `primary` entries the possible targets. The base and pairs kinds leave the exclusions
        // empty, so there every name is primary.
        if (excluded == m_ShapeExclusions.end())
        {
            bin.names.insert(bin.names.begin(), name);
            ++bin.primary;
        }
        else
        {
            bin.names.push_back(name);
            // The entry is used up by the first object of that name; a further object with the
            // same name would join the primary part.
            m_ShapeExclusions.erase(excluded);
        }
    }
}

// Splits the mode's hidden count over the four difficulties by the level's percentage weights.
// Each share is rounded up, so the sum can miss the count and is then corrected one object at a
// time. With a count of 10 and weights of 25 each, every share is 2.5 and becomes 3; the sum of 12
// is two too many.
std::array<int16_t, 4> CHogPassingListGenerator::ComputeDifficultyCounts(int32_t mode, int32_t level) const
{
    std::array<int16_t, 4> counts{};
    if (!InRange(mode, level))
        return counts;
    const int32_t n = m_Hidden[mode][level];
    int32_t sum = 0;
    for (size_t d = 0; d < 4; ++d)
    {
        const float product = static_cast<float>(m_Weights[level][d] * n) * 0.01f;
        counts[d] = static_cast<int16_t>(std::ceil(product));
        sum += counts[d];
    }
    if (sum == n)
        return counts;

    // The correction visits the difficulties in a ring from the farthest from the home difficulty
    // g to g itself, so the home share is changed last. For g = 1 the order is 3, 0, 2, 1; for g =
    // 0 it is 3, 2, 1, 0. The example of 3, 3, 3, 3 with two too many and g = 1 ends as 2, 3, 3,
    // 2.
    const int32_t g = HomeDifficultyOfLevel(level);
    const int32_t m = std::min(g, 3 - g);
    const int32_t s = g < 2 ? 1 : -1;
    const bool add = sum < n;
    int32_t steps = std::abs(n - sum);
    int32_t failures = 0;
    for (int32_t k = 3; steps > 0 && failures < 1000; k = (k + 3) % 4)
    {
        const int32_t half = (k + 1) / 2; // ceil(k / 2)
        // Up to distance m there is a difficulty on both sides of g, and odd and even k alternate
        // between them. Beyond that only one side is left, and s points to it.
        const int32_t d = half > m ? g + (k - m) * s : g + ((k % 2) != 0 ? 1 : -1) * s * half;
        int16_t& count = counts[static_cast<size_t>(d)];
        if (add)
            ++count;
        else if (count > 0)
            --count;
        else
        {
            // An empty share cannot give anything up, so the ring moves on without counting a
            // step. The limit on failures ends the loop when no share is left to reduce.
            ++failures;
            continue;
        }
        --steps;
    }
    return counts;
}

// Searches from the given cell and difficulty. A counted pick (targets) holds the difficulty and
// tries all cells before changing it; an uncounted one (decoys) holds the cell and tries all
// difficulties first. `cell` is left at the bin found, so the caller can go on from there, and
// `restAware` comes back false if resting names had to be allowed.
HogBin* CHogPassingListGenerator::PickBin(HogBins& bins, int32_t difficulty, int32_t& cell, bool counted,
                                          bool& restAware, uint32_t& available) const
{
    // Drawn even when the first bin already fits, so each call uses exactly one draw and scripted
    // sequences stay aligned.
    const bool up = (HogRand() % 2) == 0;
    int32_t d = difficulty;
    const auto availableIn = [&](HogBin& bin) -> uint32_t
    {
        uint32_t count = counted ? bin.primary : static_cast<uint32_t>(bin.names.size());
        if (restAware && m_Rest != nullptr)
            count -= m_Rest->CountResting(bin.names, count);
        return count;
    };

    if (counted)
    {
        // One extra pass for the rest-aware try, then one for each difficulty. Starting at 3 and
        // going up, the difficulties come as 3, 0, 1, 2.
        const int passes = restAware ? 5 : 4;
        for (int pass = 0; pass < passes; ++pass)
        {
            for (int i = 0; i < 9; ++i)
            {
                HogBin& bin = bins[static_cast<size_t>(cell)][static_cast<size_t>(d)];
                available = availableIn(bin);
                if (available > 0)
                    return &bin;
                cell = (cell + 1) % 9;
            }
            // Nine steps have brought the cell back to its start, so the same difficulty is
            // searched again with resting names allowed. A resting object of the wanted difficulty
            // is thus preferred to a rested one of another.
            if (restAware)
                restAware = false;
            else
                d = StepDifficulty(d, up);
        }
    }
    else
    {
        const int passes = restAware ? 10 : 9;
        for (int pass = 0; pass < passes; ++pass)
        {
            for (int i = 0; i < 4; ++i)
            {
                HogBin& bin = bins[static_cast<size_t>(cell)][static_cast<size_t>(d)];
                available = availableIn(bin);
                if (available > 0)
                    return &bin;
                d = StepDifficulty(d, up);
            }
            if (restAware)
                restAware = false;
            else
                cell = (cell + 1) % 9;
        }
    }
    available = 0;
    return nullptr;
}

void CHogPassingListGenerator::RemoveFromBins(const ob::ShortString& name, HogBins& bins)
{
    const int32_t d = ObjectDifficultyFromPrefix(name.View());
    if (d == kNoObjectDifficulty)
        return;
    for (auto& cell : bins)
    {
        HogBin& bin = cell[static_cast<size_t>(d)];
        const auto at = std::find(bin.names.begin(), bin.names.end(), name);
        if (at == bin.names.end())
            continue;
        // Must be tested before the erase: if a primary name left without the count shrinking, the
        // first decoy-only name would slide into the target part.
        if (static_cast<uint32_t>(at - bin.names.begin()) < bin.primary)
            --bin.primary;
        bin.names.erase(at);
        return;
    }
}

// The chosen names themselves are not touched here; callers have already taken them out of the
// bins. The members struck out do not count as chosen, so they do not set off further groups.
void CHogPassingListGenerator::RemoveExcluded(const std::vector<ob::ShortString>& chosen, HogBins& bins,
                                              HogExclusionGroups& groups)
{
    for (auto group = groups.begin(); group != groups.end();)
    {
        const bool hit = std::any_of(chosen.begin(), chosen.end(),
                                     [&](const ob::ShortString& name) { return Contains(*group, name); });
        if (!hit)
        {
            ++group;
            continue;
        }
        for (const ob::ShortString& member : *group)
            if (!Contains(chosen, member))
                RemoveFromBins(member, bins);
        // With its other members gone the group has nothing more to do, and dropping it shortens
        // later searches.
        group = groups.erase(group);
    }
}

ob::ShortString CHogPassingListGenerator::TakeName(HogBin& bin, uint32_t index)
{
    ob::ShortString name = bin.names[index];
    bin.names.erase(bin.names.begin() + index);
    if (index < bin.primary)
        --bin.primary;
    return name;
}

void CHogPassingListGenerator::SetRest(const ob::ShortString& name, bool target) const
{
    // Without a rest table nothing rests, and the pickers treat every name as available.
    if (m_Rest == nullptr)
        return;
    const uint32_t restriction = target ? m_Rest->HiddenRestriction() : m_Rest->NoiseRestriction();
    m_Rest->GetOrCreate(name).Set(static_cast<int>(restriction + 1));
}

HogTask CHogPassingListGenerator::ApplyTutorialObjects(HogBins& bins) const
{
    HogTask task;
    const std::shared_ptr<IHogTutorial> tutorial = Service<IHogTutorial>();
    // The named step takes precedence; when it is paused, the first-round mark can still force the
    // second set. With neither, the task stays empty and the caller picks at random.
    if (tutorial->CurrentStepName() == "step_02_witch_house" && !tutorial->IsStepPaused())
        task.names = {ob::ShortString("0_kitten"), ob::ShortString("0_owl"), ob::ShortString("0_glasses")};
    else if (tutorial->IsFirstRoundMarked())
        task.names = {ob::ShortString("0_pig"), ob::ShortString("0_pepper"), ob::ShortString("1_wreath")};
    for (const ob::ShortString& name : task.names)
    {
        SetRest(name, true);
        // Taken out of the bins so that the decoys do not repeat a forced name. A name that is not
        // in the bins is still asked for.
        RemoveFromBins(name, bins);
    }
    return task;
}

// Uses one draw for the starting cell, then three per target: the search direction, the index and
// the sort key. Changing their order changes the result of every scripted sequence.
HogTask CHogPassingListGenerator::PickTargets(const std::array<int16_t, 4>& counts, HogBins& bins,
                                              HogExclusionGroups& groups) const
{
    std::vector<std::pair<int, ob::ShortString>> picked;
    int32_t cell = HogRand() % 9;
    bool dry = false;
    for (int32_t d = 0; d < 4 && !dry; ++d)
    {
        for (int16_t i = 0; i < counts[static_cast<size_t>(d)]; ++i)
        {
            bool restAware = m_Rest != nullptr;
            uint32_t available = 0;
            HogBin* bin = PickBin(bins, d, cell, true, restAware, available);
            if (bin == nullptr)
            {
                // PickBin has tried every cell and difficulty by then, so later difficulties would
                // find nothing either. The task simply ends up shorter than asked.
                dry = true;
                break;
            }
            // `available` leaves out the resting names, so they have to be sorted behind the
            // others before the index is drawn. With five primary names of which two rest, the
            // index is 0 to 2. Only the primary part is sorted, so decoy-only names stay out of
            // reach.
            if (restAware && m_Rest != nullptr)
                std::stable_sort(bin->names.begin(), bin->names.begin() + bin->primary,
                                 [this](const ob::ShortString& a, const ob::ShortString& b)
                                 { return m_Rest->RestLess(a, b); });
            const uint32_t index = static_cast<uint32_t>(HogRand()) % available;
            const ob::ShortString name = bin->names[index];
            const int key = HogRand();
            picked.emplace_back(key, name);
            TakeName(*bin, index);
            RemoveExcluded({name}, bins, groups);
            SetRest(name, true);
            // Moving on one cell after each pick is what spreads the targets over the screen.
            cell = (cell + 1) % 9;
        }
    }
    // The random keys mix the difficulties, which were picked in rising order. The stable sort
    // keeps equal keys in pick order, so a scripted sequence has one result.
    std::stable_sort(picked.begin(), picked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    HogTask task;
    for (const auto& [key, name] : picked)
        task.names.push_back(name);
    return task;
}

std::vector<ob::ShortString> CHogPassingListGenerator::PickDecoys(int32_t mode, int32_t level, HogBins& bins,
                                                                  HogExclusionGroups& groups) const
{
    std::vector<ob::ShortString> decoys;
    const int16_t count = VisibleCount(mode, level);
    int32_t cell = HogRand() % 9;
    for (int16_t i = 0; i < count; ++i)
    {
        const int32_t d = HogRand() % 4;
        bool restAware = false;
        uint32_t available = 0;
        // Uncounted, so the names after `primary` can be picked too. Rest is not considered for
        // decoys, although a picked one is set to rest below.
        HogBin* bin = PickBin(bins, d, cell, false, restAware, available);
        if (bin == nullptr)
            break;
        const uint32_t index = static_cast<uint32_t>(HogRand()) % available;
        const ob::ShortString name = TakeName(*bin, index);
        RemoveExcluded({name}, bins, groups);
        SetRest(name, false);
        decoys.push_back(name);
        cell = (cell + 1) % 9;
    }
    return decoys;
}

void CHogPassingListGenerator::FinishNames(HogPassingList& out, std::vector<ob::ShortString> decoys) const
{
    out.names = std::move(decoys);
    for (const HogTask& task : out.tasks)
        out.names.insert(out.names.end(), task.names.begin(), task.names.end());
}

// ---- single and shapes ----

void CHogSinglePassingListGenerator::Generate(HogPassingList& out, int32_t mode, int32_t level)
{
    // Working on copies leaves the tables from Init whole for the next call.
    HogBins bins = m_Bins;
    HogExclusionGroups groups = m_Groups;
    if (!InRange(mode, level))
        HiddenCount(mode, level); // logs the out-of-range request
    const std::array<int16_t, 4> counts = ComputeDifficultyCounts(mode, level);
    HogTask task = ApplyTutorialObjects(bins);
    // Forced names replace the random targets altogether; the computed counts are then not used.
    if (task.names.empty())
        task = PickTargets(counts, bins, groups);
    out.tasks = {task};
    FinishNames(out, PickDecoys(mode, level, bins, groups));
}

void CHogShapesPassingListGenerator::Init(const CHogDifficultySettings& settings, const qe::CScene& scene,
                                          bool timed)
{
    const std::vector<HogHiddenCategoryDescription> categories =
        PassingListCategories(scene, "excluding_objects_for_shapes");
    // Only the first category of the list is read. It has to be in place before the base Init,
    // which checks each object against it while filling the bins.
    if (!categories.empty())
        m_ShapeExclusions = CategoryNames(categories.front());
    CHogSinglePassingListGenerator::Init(settings, scene, timed);
}

// ---- pairs ----

void CHogPairsPassingListGenerator::Init(const CHogDifficultySettings& settings, const qe::CScene& scene,
                                         bool timed)
{
    CHogPassingListGenerator::Init(settings, scene, timed);
    for (const HogHiddenCategoryDescription& category :
         PassingListCategories(scene, "pairs_objects_for_generation"))
        m_Pairs.push_back({category.GetDescriptionSreId(), CategoryNames(category)});
}

void CHogPairsPassingListGenerator::Generate(HogPassingList& out, int32_t mode, int32_t level)
{
    HogBins bins = m_Bins;
    HogExclusionGroups groups = m_Groups;
    std::vector<Pair> pairs = m_Pairs;
    size_t resting = 0;
    if (m_Rest != nullptr)
    {
        const auto rests = [this](const Pair& pair)
        {
            return std::any_of(pair.names.begin(), pair.names.end(),
                               [this](const ob::ShortString& name) { return m_Rest->Counter(name) > 0; });
        };
        // Puts the pairs with no resting name in front, in their old order. One resting name is
        // enough to make the whole pair rest.
        const auto firstResting =
            std::stable_partition(pairs.begin(), pairs.end(), [&](const Pair& pair) { return !rests(pair); });
        resting = static_cast<size_t>(pairs.end() - firstResting);
    }
    // The lower bound of 0 keeps a negative count from turning into a huge size_t. Taking at most
    // as many as there are pairs also means the modulo below never divides by zero.
    const size_t n =
        std::min(static_cast<size_t>(std::max<int16_t>(HiddenCount(mode, level), 0)), pairs.size());
    size_t fresh = pairs.size() - resting;
    out.tasks.clear();
    for (size_t i = 0; i < n; ++i)
    {
        size_t h = 0;
        // While fresh pairs remain, only the front part is drawn from, and erasing the pick
        // shrinks that part in step with `fresh`. With five pairs, two of them resting, and four
        // wanted, the draws are out of 3, 2 and 1, then out of the 2 resting ones.
        if (fresh > 0)
        {
            h = static_cast<size_t>(HogRand()) % fresh;
            --fresh;
        }
        else
            h = static_cast<size_t>(HogRand()) % pairs.size();
        const Pair pair = pairs[h];
        for (const ob::ShortString& name : pair.names)
            RemoveFromBins(name, bins);
        // Runs after the pair's own names have left the bins, since RemoveExcluded skips them.
        RemoveExcluded(pair.names, bins, groups);
        for (const ob::ShortString& name : pair.names)
            SetRest(name, true);
        out.tasks.push_back({pair.titleId, pair.names});
        pairs.erase(pairs.begin() + static_cast<ptrdiff_t>(h));
    }
    FinishNames(out, PickDecoys(mode, level, bins, groups));
}

std::unique_ptr<CHogPassingListGenerator> CreatePassingListGenerator(int32_t mode,
                                                                     CRelaxingHiddenObjects* rest)
{
    if (mode == 1)
        return std::make_unique<CHogShapesPassingListGenerator>(rest);
    if (mode == 2)
        return std::make_unique<CHogPairsPassingListGenerator>(rest);
    // An unknown mode also gets a generator; its Generate logs the mode and, tutorial names aside,
    // gives an empty list.
    return std::make_unique<CHogSinglePassingListGenerator>(rest);
}

} // namespace game
