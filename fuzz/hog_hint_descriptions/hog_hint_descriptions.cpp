// The hints of a description image: every hint element filled into a hint as the economy fills its
// hint items. Whatever the bytes, a hint gets a known kind, a search mode of 0 to 4, one price, one
// time and one value per parameter, and its visible parameters are parameters it has.

#include "Game/Data/CCollection.h"
#include "Game/Data/DescriptionImage.h"
#include "Game/Data/EconomyDescriptions.h"
#include "Game/Hog/Hints/HogHints.h"
#include "fuzz/FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace game;
    const CCollectionHandle root = CCollectionHandle::Root(DescriptionImage::FromBytes({data, data + size}));
    const CCollectionHandle hints = root.RootCollection(2);
    const uint32_t count = std::min(hints.GetSize(), 64u);
    for (uint32_t i = 0; i < count; ++i)
    {
        CCollectionElementIter iter(hints);
        if (!iter.Advance(i))
            break;
        CHogHintFenrik hint{HintAdditionalInfoDescr(iter.Current())};
        FUZZ_CHECK(hint.GetHintKind() >= 0 && hint.GetHintKind() <= 8);
        FUZZ_CHECK(hint.GetSearchMode() >= 0 && hint.GetSearchMode() <= CHogHint::kNoSearchMode);
        FUZZ_CHECK(hint.m_Prices.size() == 1 && hint.m_LeftTimes.size() == 1);
        FUZZ_CHECK(hint.m_Prices[0] >= 0 && hint.m_LeftTimes[0] >= 0);
        for (const auto& [name, param] : hint.m_Params)
            FUZZ_CHECK(param.values.size() == 1);
        for (const ob::ShortString& name : hint.m_VisibleParams)
            FUZZ_CHECK(hint.m_Params.count(name) == 1);
    }
    return 0;
}
