// The decorations' catalogue ("properties/decors.xml"): whatever the document, every decor read has
// a saved state of its own id, ids fit the engine string, and without a scene no decor has a place.

#include "Game/Decor/CDecorStore.h"
#include "Game/State/Classes/CMapState.h"
#include "engine/core/CSettingsGroup.h"
#include "fuzz/FuzzCheck.h"
#include "os/message_box.h"

#include <vector>

namespace
{

class CSilentBoxes final : public os::IMessageBoxBackend
{
public:
    void Show(const std::string&, const std::string&, os::MessageBoxKind) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CSilentBoxes boxes;
    os::SetMessageBoxBackend(&boxes);
    const std::vector<char> bytes(data, data + size);
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    if (!document->ReadXml(bytes.data(), bytes.size()))
        return 0;
    game::CMapState state(nullptr, ob::ShortString());
    game::CDecorStore store(nullptr, state, document.get());
    FUZZ_CHECK(state.m_Decors.Size() <= store.GetDecors().size());
    for (const auto& decor : store.GetDecors())
    {
        FUZZ_CHECK(decor->GetId().Length() < decor->GetId().Capacity());
        FUZZ_CHECK(decor->GetState().m_Id.Get() == decor->GetId());
        FUZZ_CHECK(decor->GetPlaces().empty());
        FUZZ_CHECK(decor->GetCurrentPlace() == nullptr);
        FUZZ_CHECK(store.FindDecor(decor->GetId().c_str()) != nullptr);
    }
    return 0;
}
