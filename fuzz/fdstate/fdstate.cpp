// The file downloader's resume state (".fdstate"): the members the downloader reads, and the blocks,
// which lie inside the file's length; blocks written back the way the downloader saves them read
// back the same.

#include "filedownloader/src/ContinueManager.h"
#include "fuzz/FuzzCheck.h"
#include "netlib/converters/JsonArray.h"

#include <string>
#include <utility>
#include <vector>

using filedownloader::FdstateBlocks;
using netlib::converters::JsonArray;
using netlib::converters::JsonObject;

namespace
{

using Blocks = std::vector<std::pair<uint64_t, uint64_t>>;

// Builds the state that CheckBlocks reads back; "url" and "written" are left out because only the
// blocks are compared.
JsonObject StateOf(const Blocks& blocks, uint64_t length)
{
    JsonObject state;
    state.SetValue("version", 1);
    state.SetValue("length", length);
    JsonArray all;
    for (const auto& [cur, end] : blocks)
    {
        JsonObject b;
        b.SetValue("cur_pos", cur);
        b.SetValue("end_pos", end);
        all << b;
    }
    state.SetValue("blocks", all);
    return state;
}

void CheckBlocks(const JsonObject& state, uint64_t length)
{
    Blocks blocks;
    std::pair<uint64_t, uint64_t> bad;
    const FdstateBlocks result = filedownloader::ReadFdstateBlocks(state, length, blocks, bad);
    // Runs before the result is looked at, so blocks left behind by a refused read must keep the
    // bounds too.
    for (const auto& [cur, end] : blocks)
    {
        FUZZ_CHECK(cur < length);
        FUZZ_CHECK(end <= length);
        // An end of 0 is exempt from the order: with length 10, the pair 5, 0 passes but 5, 3 does
        // not.
        FUZZ_CHECK(end == 0 || cur <= end);
    }
    // The reported pair must break at least one of the three bounds checked above.
    if (result == FdstateBlocks::kOutside)
        FUZZ_CHECK(bad.first >= length || bad.second > length || (bad.second != 0 && bad.first > bad.second));
    if (result != FdstateBlocks::kRead)
        return;

    // Goes through serialised bytes, so 64-bit positions must survive the JSON text as well.
    const JsonObject written(netlib::converters::ToNetworkData(StateOf(blocks, length)));
    Blocks again;
    FUZZ_CHECK(filedownloader::ReadFdstateBlocks(written, length, again, bad) == FdstateBlocks::kRead);
    FUZZ_CHECK(again == blocks);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const JsonObject state(netlib::NetworkData(data, static_cast<unsigned int>(size)));
    // What the downloader reads before the blocks.
    (void)state.GetValue<int>("version");
    (void)state.GetValue<std::string>("url");
    (void)state.GetValue<uint64_t>("written");
    const uint64_t length = state.GetValue<uint64_t>("length");
    // With length 0 no position could satisfy cur < length.
    if (length != 0)
        CheckBlocks(state, length);
    // The tightest length: only cur 0 with end 0 or 1 fits.
    CheckBlocks(state, 1);
    // The widest length: no end can exceed it, which leaves mainly the order of cur and end to
    // refuse.
    CheckBlocks(state, UINT64_MAX);
    return 0;
}
