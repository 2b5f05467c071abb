// A standard event's description file read over the economy tests' descriptions: checkpoints come
// out ascending, no fire range ends at 0, every artefact list holds each name once (merged by
// name), entity levels are keyed by their own number, and a copy reads the same.

#include "Game/Data/CMasterParser.h"
#include "Game/Data/DescriptionsConverter.h"
#include "Game/Events/StandardEventData.h"
#include "fuzz/FuzzCheck.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

// Built on the first call and kept for the whole process, so inputs don't pay for the conversion
// again. The static keeps ownership; callers get a plain pointer. If the conversion fails, the
// master is still returned, without an image set here.
game::CMasterParser* Descriptions()
{
    static std::unique_ptr<game::CMasterParser> master = []
    {
        std::vector<uint8_t> image;
        std::string error;
        auto built = game::BuildStaticDataParsers();
        if (game::ConvertDescriptionsToBytes({EVENT_DESCRIPTION_DESCRIPTIONS}, image, error))
            built->SetImage(game::DescriptionImage::FromBytes(std::move(image)));
        return built;
    }();
    return master.get();
}

// Inserting a name already in the set reports false, which aborts on the second artefact of one
// name.
void CheckUnique(const game::EventArtefactsCollection& collection)
{
    std::set<std::string> names;
    for (const game::CEventArtefact& artefact : collection.m_Artefacts)
    {
        FUZZ_CHECK(names.insert(std::string(artefact.GetName().View())).second);
        FUZZ_CHECK(artefact.GetKind() == game::kFundEventArtefact);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader takes only the text, so the descriptions have to be made current before it runs.
    game::CMasterParser::SetCurrent(Descriptions());
    const std::vector<char> text(data, data + size);
    const game::StandardEventData event = game::ReadStandardEventData(text.data(), text.size());
    // Starting at 1 lets an empty or single-entry list pass. Equal neighbours are allowed: 10, 10,
    // 20 passes, while 10, 5 aborts.
    for (size_t i = 1; i < event.m_Checkpoints.size(); ++i)
        FUZZ_CHECK(event.m_Checkpoints[i - 1].m_Threshold <= event.m_Checkpoints[i].m_Threshold);
    for (const game::EventHogFireData& fire : event.m_HogFires)
        FUZZ_CHECK(fire.m_To != 0);
    for (const game::EventHogArtefactsData& drops : event.m_HogArtefacts)
        CheckUnique(drops.m_Artefacts);
    for (const game::EventHogData& hog : event.m_Hogs)
    {
        // Only asks that the id finds some entry, not that it finds this very one.
        FUZZ_CHECK(event.FindHogData(hog.m_Id.c_str()) != nullptr);
        // A fresh set for each entry: a reward name may return under another one, but not twice in
        // the same list.
        std::set<std::string> names;
        for (const game::CGameResource& reward : hog.m_Rewards)
            FUZZ_CHECK(names.insert(std::string(reward.GetName().View())).second);
    }
    for (const game::StandardEntityData& entity : event.m_Entities)
        for (const auto& [number, level] : entity.m_Levels)
        {
            // A level's own number must match the key it is stored under, or be 0.
            FUZZ_CHECK(level.m_Id == number || level.m_Id == 0);
            CheckUnique(level.m_ArtefactRequirements);
            FUZZ_CHECK(level.m_ResourceRequirements.size() <= 1);
        }
    const game::StandardEventData copy = event;
    FUZZ_CHECK(copy.m_Entities.size() == event.m_Entities.size());
    FUZZ_CHECK(copy.m_ArtefactDefinitions.size() == event.m_ArtefactDefinitions.size());
    // The event and its copy are destroyed after this, on return, when no master is current any
    // more. The master itself stays alive in its static, and the next input makes it current
    // again.
    game::CMasterParser::SetCurrent(nullptr);
    return 0;
}
