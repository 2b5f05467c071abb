// A passing list for a 200-object scene with a rest view: a generator's Init and Generate (binning
// into the 9 x 4 bins, the difficulty counts, the picks with their rest-counter look-ups), against
// std::shuffle of the same 200 names and taking the first N. Both sides answer how many names they
// produced (targets and decoys), so both must agree on that. The target is a time ratio of 40 or less.

#include "Game/Data/CMasterParser.h"
#include "Game/Data/DescriptionsConverter.h"
#include "Game/Hog/CHogDifficultySettings.h"
#include "Game/Hog/HogHistory.h"
#include "Game/Hog/HogRandom.h"
#include "Game/Hog/PassingListGenerators.h"
#include "Game/Hog/tests/HogWorldBytes.h"
#include "Game/State/Classes/CHogState.h"
#include "bench/BenchFiles.h"
#include "bench/Interleaved.h"
#include "engine/diag/CLog.h"
#include "qe/CLevelLoader.h"
#include "qe/CScene.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace
{

// Sizes both the generated level and the name vector, so the two sides choose from equally many
// objects.
constexpr int kObjects = 200;
constexpr int kTargets = 10;
constexpr int kDecoys = 10;

void WriteFile(const std::string& path, const std::string& content)
{
    // Binary mode writes the bytes exactly as given, with no newline translation. The stream is a
    // temporary, so it is flushed and closed at the end of this statement, and the loaders below
    // find a complete file.
    std::ofstream(path, std::ios::binary) << content;
}

} // namespace

int main(int argc, char** argv)
{
    ob::diag::CLog quiet(ob::fs::CPath::FromUtf8(""));
    ob::diag::CLog::ReplaceInstance(&quiet);
    const bench::TempFolder folder("passing_list_bench");

    std::filesystem::create_directories(folder / "descriptions");
    std::filesystem::create_directories(folder / "levels");
    WriteFile(folder / "descriptions/hogs.xml", hog_test::kDescriptions);
    std::vector<uint8_t> image;
    std::string error;
    if (!game::ConvertDescriptionsToBytes({folder / "descriptions"}, image, error))
    {
        std::fprintf(stderr, "descriptions: %s\n", error.c_str());
        return 1;
    }
    auto master = game::BuildStaticDataParsers();
    // The image is moved from here, so the vector must not be read afterwards.
    master->SetImage(game::DescriptionImage::FromBytes(std::move(image)));
    // A raw pointer is handed over and the local master keeps ownership, hence the reset to null
    // at the end of main.
    game::CMasterParser::SetCurrent(master.get());
    const std::vector<uint8_t> level = hog_test::HogLevelBytes(kObjects);
    WriteFile(folder / "levels/level_lv.xml", std::string(level.begin(), level.end()));
    qe::CLevelLoader loader(ob::fs::CPath::FromUtf8(folder / "levels"));
    if (!loader.LoadLevel(ob::ShortString("lv")))
        return 1;
    // The level owns the scene that is looked up next, so it has to live until the comparison is
    // over.
    const std::unique_ptr<qe::CLevel> built = loader.CreateLevel(nullptr, nullptr);
    const qe::CScene* scene = built ? built->FindScene(ob::ShortString("hog_test")) : nullptr;
    if (scene == nullptr)
        return 1;

    game::CHogDifficultySettings settings;
    // Each distribution has a single entry. One target value of 10 and one decoy value of 10 make
    // 20 names, the number the baseline cuts its copy to.
    settings.hidden_objects_counts_distribution = {{0, {kTargets}}};
    settings.visible_objects_counts_distribution = {{0, {kDecoys}}};
    settings.obj_difficulties_distribution = {{0, {40, 30, 20, 10}}};
    game::CHogState state(nullptr, ob::ShortString("hog"));
    game::CRelaxingHiddenObjects rest(state, master->GetHog(ob::ShortString("hog_test")));
    std::mt19937 random(1);
    // The generator yields 32 bits. Dropping one leaves at most 4294967295 >> 1 = 2147483647,
    // which fits an int and is never negative. The lambda refers to the local generator, so the
    // source is reset before main returns.
    game::SetHogRandomSource([&random] { return static_cast<int>(random() >> 1); });

    std::vector<std::string> names;
    // Built once outside the units, so making the names is not part of the baseline's time.
    for (int nn = 0; nn < kObjects; ++nn)
        names.push_back(hog_test::ObjectName(nn));

    bench::Comparisons comparisons(argc, argv);
    bench::Goal goal;
    goal.wall = 40;
    goal.showCpu = false;
    comparisons.Compare("passing list for 200 objects with a rest view vs std::shuffle and take",
                        {"Init + Generate",
                         [&]
                         {
                             // A new generator for each unit keeps the cost of Init in the figure.
                             game::CHogSinglePassingListGenerator generator(&rest);
                             generator.Init(settings, *scene, false);
                             game::HogPassingList list;
                             generator.Generate(list, 0, 0);
                             // The rest view is shared by all units, so its counters carry over
                             // from one list to the next and are stepped once per list.
                             rest.DecrementAll();
                             return static_cast<uint64_t>(list.names.size());
                         }},
                        {"std::shuffle",
                         [&]
                         {
                             // Shuffling a copy leaves the source order alone for the next unit.
                             // The copy is part of the measured work.
                             std::vector<std::string> copy = names;
                             std::shuffle(copy.begin(), copy.end(), random);
                             copy.resize(kTargets + kDecoys);
                             return static_cast<uint64_t>(copy.size());
                         }},
                        goal);
    // The globals set above are cleared while the locals they point to still exist.
    game::SetHogRandomSource(nullptr);
    game::CMasterParser::SetCurrent(nullptr);
    ob::diag::CLog::ReplaceInstance(nullptr);
    return comparisons.ExitCode();
}
