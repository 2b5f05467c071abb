// gzip: what decompresses compresses and decompresses again to the same bytes.

#include "netlib/GZip.h"
#include "fuzz/FuzzCheck.h"

using namespace netlib;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const gzip::Result plain = gzip::Decompress(NetworkData(data, static_cast<unsigned>(size)));
    if (!plain.success)
        return 0;
    const gzip::Result packed = gzip::Compress(plain.data, 6);
    FUZZ_CHECK(packed.success);
    const gzip::Result again = gzip::Decompress(packed.data);
    FUZZ_CHECK(again.success && again.data == plain.data);
    return 0;
}
