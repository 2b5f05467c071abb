/*
 * Adapts the kesh gzip routines to NetworkData, passing level and output limit through unchanged.
 */
#include "netlib/GZip.h"

#include "kesh/common/GZipUtils.h"

namespace netlib::gzip
{

namespace
{

// The block is wrapped whatever the outcome, so callers must test success before using the data.
Result Wrap(kesh::common::gzip::Result&& r)
{
    // The block is adopted, not copied.
    return Result{NetworkData(std::move(r.data), r.size), r.success};
}

} // namespace

Result Compress(const NetworkData& input, int level)
{
    return Wrap(kesh::common::gzip::Compress(input.GetData(), input.GetSize(), level));
}

Result Decompress(const NetworkData& input, uint32_t maxOutput)
{
    return Wrap(kesh::common::gzip::Decompress(input.GetData(), input.GetSize(), maxOutput));
}

} // namespace netlib::gzip
