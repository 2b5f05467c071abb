#pragma once
// The gzip twins of kesh::common::gzip on netlib's byte buffers (same algorithm and results).

#include "kesh/common/GZipUtils.h"
#include "netlib/NetworkData.h"

namespace netlib::gzip
{

struct Result
{
    NetworkData data;
    bool success = false;
};

Result Compress(const NetworkData& input, int level);
Result Decompress(const NetworkData& input, uint32_t maxOutput = kesh::common::gzip::kDefaultMaxOutput);

} // namespace netlib::gzip
