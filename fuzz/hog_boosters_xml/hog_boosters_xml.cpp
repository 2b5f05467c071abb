// "properties/HogBoosters.xml" read as the funds holder's booster list: every element makes one
// booster of a known kind, the numbers that do not convert read 0, the play kinds are the four known
// ones, and a round's take over a holder that holds none of them takes nothing.

#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/CHogBoostersList.h"
#include "Game/Hog/HogBoosters.h"
#include "Game/State/Classes/CFundsState.h"
#include "engine/core/CSettingsGroup.h"
#include "fuzz/FuzzCheck.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<char> text(data, data + size);
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    if (!document->ReadXml(text.data(), text.size()))
        return 0;
    game::CHogBoostersList::SetBoosterCreator(&game::CreateHogBooster);
    game::CFundsState funds(nullptr, ob::ShortString("funds_state"));
    game::CFundsHolder& holder = game::CFundsHolder::Create(ob::core::CSettingsGroup::MakeEmpty());
    game::CHogBoostersList& list = holder.GetHogBoosters();
    list.Load(*document, &funds.m_Boosters);
    holder.Load(funds);
    const ob::core::CSettingsGroup* root = document->FindGroup(ob::ShortString("HogBoosters"));
    FUZZ_CHECK(list.GetBoosters().size() == (root != nullptr ? root->GetChildren().size() : 0u));
    for (const auto& booster : list.GetBoosters())
    {
        FUZZ_CHECK(booster->GetTypeIndex() >= 0 && booster->GetTypeIndex() <= 2);
        for (int kind : booster->GetPlayKinds())
            FUZZ_CHECK(kind == 0 || kind == 1 || kind == 3 || kind == 4);
        FUZZ_CHECK(list.Find(booster->GetName()) != nullptr);
    }
    for (int kind : {0, 1, 3, 4})
        FUZZ_CHECK(list.TakeForRound(kind).empty());
    holder.Save(funds);
    game::CFundsHolder::Destroy();
    return 0;
}
