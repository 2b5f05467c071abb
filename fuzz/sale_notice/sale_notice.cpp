// The event server's reader of the platform's notices of sales: a notice it accepts has its texts and
// amount inside the limits, and written again it reads back the same (so its texts are UTF-8).

#include "fuzz/FuzzCheck.h"
#include "outside/sales/SaleNotice.h"

#include <cstdint>
#include <string>

namespace
{

bool Clean(const std::string& text)
{
    if (text.empty() || text.size() > outside::kMaxSaleNoticeText)
        return false;
    for (const unsigned char c : text)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    outside::SaleNotice notice;
    std::string problem;
    if (!outside::ReadSaleNotice(input, notice, problem))
    {
        FUZZ_CHECK(!problem.empty());
        FUZZ_CHECK(notice.order.empty() && notice.amount == 0);
        return 0;
    }
    FUZZ_CHECK(size <= outside::kMaxSaleNoticeBytes);
    FUZZ_CHECK(Clean(notice.order) && Clean(notice.product) && Clean(notice.user));
    FUZZ_CHECK(notice.amount >= 0 && notice.amount <= outside::kMaxSaleAmount);
    outside::SaleNotice again;
    FUZZ_CHECK(outside::ReadSaleNotice(outside::WriteSaleNotice(notice), again, problem));
    FUZZ_CHECK(again.order == notice.order && again.product == notice.product && again.user == notice.user &&
               again.amount == notice.amount);
    return 0;
}
