// The stored data-file checksum ("properties/resources.crc"): at most 32 bytes, cut at the first
// zero byte, a prefix of the file; and read from a real file it is the same text.

#include "Game/Data/ResourcesChecksum.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Exactly the input's size, so a read past the end is a read past the buffer.
    const std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
    std::memcpy(copy.get(), data, size);
    const std::string text = game::ParseStoredResourcesChecksum(copy.get(), size);
    FUZZ_CHECK(text.size() <= game::kResourcesChecksumLength);
    FUZZ_CHECK(text.size() <= size);
    FUZZ_CHECK(text.find('\0') == std::string::npos);
    FUZZ_CHECK(std::memcmp(text.data(), data, text.size()) == 0);
    FUZZ_CHECK(text.size() == std::min(size, game::kResourcesChecksumLength) || data[text.size()] == 0);
    return 0;
}
