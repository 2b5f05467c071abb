// Fund XML of map objects, scenes, quests and events, read as fund rates and as a plain fund over the
// economy tests' descriptions: rate 0 and every rate hold each resource and artefact name once, and
// the collections of a rate are what its level query answers at the highest level.

#include "Game/Data/CMasterParser.h"
#include "Game/Data/DescriptionsConverter.h"
#include "Game/Economy/CFund.h"
#include "engine/core/CSettingsGroup.h"
#include "fuzz/FuzzCheck.h"

#include <climits>
#include <set>
#include <string>
#include <vector>

namespace
{

game::CMasterParser* Descriptions()
{
    static std::unique_ptr<game::CMasterParser> master = []
    {
        std::vector<uint8_t> image;
        std::string error;
        auto built = game::BuildStaticDataParsers();
        if (game::ConvertDescriptionsToBytes({FUND_XML_DESCRIPTIONS}, image, error))
            built->SetImage(game::DescriptionImage::FromBytes(std::move(image)));
        return built;
    }();
    return master.get();
}

template <class List> void CheckUnique(const List& list)
{
    std::set<std::string> names;
    for (const auto& element : list)
        FUZZ_CHECK(names.insert(std::string(element.GetName().View())).second);
}

void CheckFund(const game::CFund& fund)
{
    CheckUnique(fund.m_Resources);
    CheckUnique(fund.m_Artefacts);
    for (const game::CArtefactsCollection& collection : fund.m_Collections)
        FUZZ_CHECK(collection.GetHeadItem().GetCount() == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    game::CMasterParser::SetCurrent(Descriptions());
    const std::vector<char> text(data, data + size);
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    if (!document->ReadXml(text.data(), text.size()))
        return 0;
    for (const ob::core::SettingsGroupPtr& element : document->GetChildren())
    {
        game::CFundRates rates;
        rates.Load(*element);
        for (const auto& [rate, fund] : rates.GetRates())
        {
            CheckFund(fund);
            FUZZ_CHECK(rates.GetCollectionsForLevel(INT_MAX, rate).size() == fund.m_Collections.size());
        }
        (void)rates.GetBaseExp();
        game::CFund fund;
        fund.Load(*element);
        CheckFund(fund);
    }
    game::CMasterParser::SetCurrent(nullptr);
    return 0;
}
