// The stored game: a text that loads writes a text that loads to the same text again.

#include "Game/State/Root/CGameState.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::unique_ptr<char[]> text(new char[size ? size : 1]);
    std::copy(data, data + size, text.get());
    game::CGameState state(game::CGameState::Source::Text);
    if (!state.LoadFromText(text.get(), text.get() + size))
        return 0;
    FUZZ_CHECK(!state.m_InstallationGuid.Get().empty());
    const std::string written = state.ToJsonText();
    game::CGameState again(game::CGameState::Source::Text);
    FUZZ_CHECK(again.LoadFromText(written.data(), written.data() + written.size()));
    FUZZ_CHECK(again.ToJsonText() == written);
    return 0;
}
