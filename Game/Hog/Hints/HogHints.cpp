/*
 * Fills hints from their parsed descriptions and offers that filling to the economy as an
 * IEconomyHints. LoadHogHint does the work on both paths: CHogEconomyHints::InitHint calls it for
 * a hint it is handed, and CHogHintFenrik calls it on itself while being built. It resets kind,
 * mode, level, parameters, price and time, so a hint can be loaded again, and it leaves the hint's
 * count alone.
 */
#include "Game/Hog/Hints/HogHints.h"

#include "Game/Data/CCollection.h"
#include "Game/Data/CMasterParser.h"
#include "Game/Data/DataMessages.h"
#include "Game/Data/EconomyDescriptions.h"
#include "Game/Data/HogDescription.h"
#include "Game/Hog/CHogHintView.h"
#include "Game/Hog/HogHintNames.h"
#include "Game/Services/EconomyHints.h"

namespace game
{

namespace
{

constexpr uint32_t kHintRoot = 2;
const char* const kFenrikName = "hint_fenrik";

template <class Record> Record ElementAt(const CCollectionHandle& collection, uint32_t index)
{
    // A new iterator walks from the start on each call. An index past the end gives an empty
    // record, so callers test the result before they read it.
    CCollectionElementIter iter(collection);
    return iter.Advance(index) ? Record(iter.Current()) : Record();
}

bool HasHogMode(const HintAdditionalInfoDescr& description)
{
    const uint32_t count = description.GetExtraCount();
    for (uint32_t i = 0; i < count; ++i)
        if (description.GetExtraKey(i).View() == "hog_mode")
            return true;
    return false;
}

class CHogEconomyHints final : public IEconomyHints
{
public:
    void InitHint(CHogHint& hint, const HintAdditionalInfoDescr& description) override
    {
        LoadHogHint(hint, description);
    }
    std::shared_ptr<CHogHint> CreateFenrikHint() override { return std::make_shared<CHogHintFenrik>(); }
};

HintAdditionalInfoDescr FindFenrikDescription()
{
    // Without a master parser or a root the description stays empty and takes the same path as a
    // missing element: the message is written and the empty record goes back to the caller.
    const CMasterParser* master = CMasterParser::Current();
    const CCollectionHandle* root = master != nullptr ? master->GetRootHandle() : nullptr;
    HintAdditionalInfoDescr description;
    if (root != nullptr)
        description = HintAdditionalInfoDescr(root->GetNamedElement(kHintRoot, ob::ShortString(kFenrikName)));
    // The hint root looks names up silently; the friend hint is expected to be there.
    if (!description)
        DataMessage("CCollectionHandle::GetNamedElement()", "Couldn't find element '%s' in collection",
                    kFenrikName);
    return description;
}

} // namespace

int HogHintKindFromName(const HintAdditionalInfoDescr& description)
{
    return HogHintKindFromName(description.Name().View());
}

void LoadHogHint(CHogHint& hint, const HintAdditionalInfoDescr& description)
{
    hint.SetHintKind(HogHintKindFromName(description));
    hint.SetSearchMode(HasHogMode(description) ? SearchModeFromName(description.GetHogMode().View())
                                               : CHogHint::kNoSearchMode);
    hint.SetUpgradeLevel(0);
    // Clearing first keeps a second load from appending the visible names again behind those of
    // the first.
    hint.m_Params.clear();
    hint.m_VisibleParams.clear();

    const CCollectionHandle attributes = description.GetUpgradeAttributes();
    const uint32_t attributeCount = attributes.GetSize();
    for (uint32_t i = 0; i < attributeCount; ++i)
    {
        const auto attribute = ElementAt<HintUpgradeAttrDescr>(attributes, i);
        // An empty attribute ends the list; the ones behind it are not read.
        if (!attribute)
            break;
        CHogHint::ParamT param;
        param.sreId = attribute.GetSreId();
        param.measureSre = attribute.GetMeasureSre();
        param.visible = attribute.GetVisibility();
        param.maxValue = attribute.GetMaxVal();
        // One slot, for level 0, which stays an empty string until a level numbered 0 turns up.
        // The number decides and not the position: levels numbered 1, 0 fill it from the second
        // entry.
        param.values.assign(1, ob::ShortString());
        const CCollectionHandle levels = attribute.GetLevels();
        const uint32_t levelCount = levels.GetSize();
        for (uint32_t l = 0; l < levelCount; ++l)
        {
            const auto value = ElementAt<HintUpgradeAttrValueDescr>(levels, l);
            if (value && value.GetNum() == 0)
                param.values[0] = value.GetVal();
        }
        hint.m_Params[attribute.Name()] = std::move(param);
        if (attribute.GetVisibility())
            hint.m_VisibleParams.push_back(attribute.Name());
    }

    hint.m_Prices.assign(1, 0);
    hint.m_LeftTimes.assign(1, 0);
    const CCollectionHandle prices = description.GetPrices();
    const CCollectionHandle leftTimes = description.GetLeftTimes();
    const uint32_t priceCount = prices.GetSize();
    for (uint32_t i = 0; i < priceCount; ++i)
    {
        const auto price = ElementAt<HintUpgradeAttrValueDescr>(prices, i);
        // Prices of other levels are passed over, but i still counts them, because the time is
        // looked up by the same i.
        if (!price || price.GetNum() != 0)
            continue;
        hint.m_Prices[0] = HintParamToInt(price.GetVal());
        // The times are read by the prices' indices; past their end the first one stands in (the
        // look-up reports the index).
        CCollectionElementIter iter(leftTimes);
        // With prices numbered 1, 0 and a single time, i is 1, Advance fails and the time at index
        // 0 is tried. A time that is not numbered 0 leaves m_LeftTimes[0] as it was.
        HintUpgradeAttrValueDescr time;
        if (iter.Advance(i))
            time = HintUpgradeAttrValueDescr(iter.Current());
        else if (leftTimes.GetSize() > 0)
            time = ElementAt<HintUpgradeAttrValueDescr>(leftTimes, 0);
        if (time && time.GetNum() == 0)
            hint.m_LeftTimes[0] = HintParamToInt(time.GetVal());
    }
}

CHogHintFenrik::CHogHintFenrik() : CHogHintFenrik(FindFenrikDescription()) {}

CHogHintFenrik::CHogHintFenrik(const HintAdditionalInfoDescr& description)
{
    LoadHogHint(*this, description);
}

const ob::WString& CHogHintFenrik::GetTitle() const
{
    // Static because the caller gets a reference, which has to outlive the call.
    static const ob::WString kEmpty;
    return kEmpty;
}

std::shared_ptr<IEconomyHints> MakeHogEconomyHints()
{
    return std::make_shared<CHogEconomyHints>();
}

} // namespace game
