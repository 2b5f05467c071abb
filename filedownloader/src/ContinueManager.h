#pragma once
// The resume state of one multi-block download: a one-line JSON file beside the temporary file (its
// path + ".fdstate"), written through a "_tmp" copy that is renamed over it.

#include "kesh/filesystem/Path.h"
#include "netlib/converters/JsonObject.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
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
    bool SaveState();
    // Saves these {cur_pos, end_pos} ranges as the blocks (the plan of a split not made yet).
    bool SaveRanges(const std::vector<std::pair<uint64_t, uint64_t>>& ranges);
    // The periodic save in two steps, so the downloader's lock is not held across the file I/O:
    // the state is captured under that lock and written once it has been released. A capture that a
    // delete overtook is dropped; an older capture is always safe to write, since data only ever
    // grows and so it names a superset of the bytes still missing.
    void CaptureState();
    // Called without the downloader's lock.
    void WriteCapturedState();
    void DeleteState();
    // Starts the saved blocks after the first once the main headers confirm the length.
    bool ContinueBlocks();
    bool IsSameLength() const;
    bool IsDifferentLength() const;
    uint64_t GetLength() const { return m_Length; }
    // The validator the state recorded; "" when nothing was resumed or the state has none.
    const std::string& GetValidator() const { return m_Validator; }

    kesh::filesystem::Path StatePath() const;
    kesh::filesystem::Path StateTmpPath() const;

private:
    // The state file, else a non-empty "_tmp" copy; `found` tells whether either had any bytes.
    netlib::converters::JsonObject ReadState(bool& found) const;
    // The state's blocks as checked {cur_pos, end_pos} pairs; false when one is malformed.
    bool ReadBlocks(const netlib::converters::JsonObject& state,
                    std::vector<std::pair<uint64_t, uint64_t>>& blocks) const;
    void ProbeExistingFile(uint64_t size);
    std::vector<std::pair<uint64_t, uint64_t>> UnfinishedRanges() const;
    std::string StateText(const std::vector<std::pair<uint64_t, uint64_t>>& ranges) const;
    // Writes through the "_tmp" copy; under m_FileLock.
    bool WriteStateText(const std::string& text);

    struct Captured
    {
        std::string text;
        uint64_t generation = 0;
    };

    FileDownloader& m_Owner;
    uint64_t m_Length = 0;
    uint64_t m_Written = 0;
    std::string m_Validator;
    std::optional<Captured> m_Captured; // under the downloader's lock
    // Serialises the writes and deletes of the state files. m_Generation counts the deletes; it
    // changes under both locks.
    std::mutex m_FileLock;
    uint64_t m_Generation = 0;
};

} // namespace filedownloader
