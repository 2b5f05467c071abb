// The store's price texts in the shell's product details: the amount runs from a digit to a digit,
// the currency holds no white space, and neither is made up of more than the text held.

#include "Game/Purchase/CAdPurchase.h"
#include "fuzz/FuzzCheck.h"
#include "os/text.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string amount, currency;
    if (!purchase::SplitPrice(text, amount, currency))
        return 0;
    FUZZ_CHECK(!amount.empty());
    FUZZ_CHECK(amount.front() >= '0' && amount.front() <= '9');
    FUZZ_CHECK(amount.back() >= '0' && amount.back() <= '9');
    for (const char c : currency)
        FUZZ_CHECK(c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r');
    // Both parts together hold no more code units than the text.
    const size_t units = os::Utf8ToUtf16(text).size();
    FUZZ_CHECK(os::Utf8ToUtf16(amount).size() + os::Utf8ToUtf16(currency).size() <= units);
    return 0;
}
