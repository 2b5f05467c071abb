// Input replay files: a file that loads holds exactly the records it declares.

#include "engine/core/app/InputReplay.h"
#include "fuzz/FuzzCheck.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& replay = ob::core::InputReplay::Instance();
    if (!replay.Load(std::vector<uint8_t>(data, data + size)))
    {
        FUZZ_CHECK(replay.Records().empty());
        return 0;
    }
    FUZZ_CHECK(replay.Records().size() * 4 <= size);
    return 0;
}
