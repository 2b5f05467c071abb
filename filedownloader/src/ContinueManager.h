#pragma once
// The resume state of one multi-block download: a one-line JSON file beside the temporary file (its
// path + ".fdstate"), written through a "_tmp" copy that is renamed over it.

#include "kesh/filesystem/Path.h"
#include "netlib/converters/JsonObject.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace filedownloader
{

class FileDownloader;

enum class FdstateBlocks
{
    kRead,
    kDamaged, // a block is not an object of two unsigned integers "cur_pos" and "end_pos"
    kOutside, // a block does not lie inside the file
};

// The state's "blocks" as {cur_pos, end_pos} pairs inside a file of `length` bytes (an end_pos of 0
// runs to the end). A state without a "blocks" array reads as no blocks. On a bad block, `bad` holds
// it (when it could be read) and `blocks` the blocks before it.
FdstateBlocks ReadFdstateBlocks(const netlib::converters::JsonObject& state, uint64_t length,
                                std::vector<std::pair<uint64_t, uint64_t>>& blocks,
                                std::pair<uint64_t, uint64_t>& bad);

class ContinueManager
{
public:
    explicit ContinueManager(FileDownloader& owner) : m_Owner(owner) {}

    // True when the download was resumed (blocks started or the file completed); false: start over.
    bool LoadStateAndContinue();
    bool SaveState() const;
    // Saves these {cur_pos, end_pos} ranges as the blocks (the plan of a split not made yet).
    bool SaveRanges(const std::vector<std::pair<uint64_t, uint64_t>>& ranges) const;
    void DeleteState();
    // Starts the saved blocks after the first once the main headers confirm the length.
    bool ContinueBlocks();
    bool IsSameLength() const;
    bool IsDifferentLength() const;
    uint64_t GetLength() const { return m_Length; }

    kesh::filesystem::Path StatePath() const;
    kesh::filesystem::Path StateTmpPath() const;

private:
    // The state file, else a non-empty "_tmp" copy; `found` tells whether either had any bytes.
    netlib::converters::JsonObject ReadState(bool& found) const;
    // The state's blocks as checked {cur_pos, end_pos} pairs; false when one is malformed.
    bool ReadBlocks(const netlib::converters::JsonObject& state,
                    std::vector<std::pair<uint64_t, uint64_t>>& blocks) const;
    void ProbeExistingFile(uint64_t size);

    FileDownloader& m_Owner;
    uint64_t m_Length = 0;
    uint64_t m_Written = 0;
};

} // namespace filedownloader
