// The purchase item file (".purchase_save"): what the reader accepts lies inside the file, and the
// writer's bytes of what it read read back the same.

#include "Game/Purchase/CPurchaseItem.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    purchase::PropertyMap read;
    if (!purchase::ParsePurchaseFile(bytes.data(), bytes.size(), read))
        return 0;
    size_t total = 4;
    for (const auto& [key, value] : read)
    {
        FUZZ_CHECK(key.size() < purchase::kMaxPurchaseRecord && value.size() < purchase::kMaxPurchaseRecord);
        total += 8 + key.size() + value.size() + 2;
    }
    FUZZ_CHECK(total <= size);

    std::vector<uint8_t> written;
    FUZZ_CHECK(purchase::BuildPurchaseFile(read, written));
    purchase::PropertyMap again;
    FUZZ_CHECK(purchase::ParsePurchaseFile(written.data(), written.size(), again));
    FUZZ_CHECK(again == read);
    return 0;
}
