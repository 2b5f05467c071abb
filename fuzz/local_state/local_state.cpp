// The local state file: any text leaves a state whose saved text loads to the same text again.

#include "Game/App/CLocalState.h"
#include "Game/State/RootText.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Exactly the input's size, so a read past the end is a read past the buffer.
    const std::unique_ptr<char[]> text(new char[size ? size : 1]);
    std::copy(data, data + size, text.get());
    game::CLocalState state;
    state.LoadFromData(text.get(), size);
    const std::string written = gamestate::WriteRootText(state);
    game::CLocalState again;
    again.LoadFromData(written.data(), written.size());
    FUZZ_CHECK(gamestate::WriteRootText(again) == written);
    return 0;
}
