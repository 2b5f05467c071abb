/*
 * Keeps a record on disk from which an interrupted multi-block download can go on: length, bytes
 * written, URL, optional validator and unfinished ranges. LoadStateAndContinue checks that record
 * against the request and the temporary file, then starts the main block alone. ContinueBlocks
 * later reads the record again and starts the remaining ranges. Saving happens at once through
 * SaveRanges, or in two steps through CaptureState and WriteCapturedState. m_FileLock puts writes
 * and deletes of the files in order, and the generation count keeps a late write from bringing
 * back a deleted record.
 */
#include "filedownloader/src/ContinueManager.h"

#include "filedownloader/src/FileDownloader.h"
#include "filedownloader/src/Services.h"
#include "kesh/log/Log.h"
#include "netlib/converters/JsonArray.h"

namespace filedownloader
{

using kesh::log::Attribute;
using netlib::converters::JsonArray;
using netlib::converters::JsonObject;

// Reads m_Owner, so it works only inside the member functions.
#define FD_WHERE Attribute("url", m_Owner.m_Request.url) << Attribute("path", m_Owner.TempPath())

kesh::filesystem::Path ContinueManager::StatePath() const
{
    return m_Owner.TempPath() + ".fdstate";
}

kesh::filesystem::Path ContinueManager::StateTmpPath() const
{
    return m_Owner.TempPath() + ".fdstate" + "_tmp";
}

JsonObject ContinueManager::ReadState(bool& found) const
{
    found = false;
    auto files = detail::FileManager();
    if (!files)
        return JsonObject();
    // An empty file counts as absent, so an empty state file does not hide a usable "_tmp" copy.
    const auto isNonEmptyFile = [&](const kesh::filesystem::Path& path) {
        return files->GetPathType(path) == kesh::filesystem::DirEntry::kFile && files->GetFileSize(path) != 0;
    };
    std::vector<uint8_t> bytes;
    if (const auto state = StatePath(); isNonEmptyFile(state))
        bytes = files->ReadWholeFile(state);
    else if (const auto copy = StateTmpPath(); isNonEmptyFile(copy))
        bytes = files->ReadWholeFile(copy);
    if (bytes.empty())
        return JsonObject();
    found = true;
    return JsonObject(netlib::NetworkData(bytes.data(), static_cast<unsigned int>(bytes.size())));
}

FdstateBlocks ReadFdstateBlocks(const JsonObject& state, uint64_t length,
                                std::vector<std::pair<uint64_t, uint64_t>>& blocks,
                                std::pair<uint64_t, uint64_t>& bad)
{
    blocks.clear();
    // A state that is not an object has no members (jsoncpp throws on a member of anything else).
    const Json::Value& root = state.GetJsonValue();
    // This find takes the start and end of the key, hence the 6 characters of "blocks", and gives
    // null for a missing member.
    const Json::Value* all = root.isObject() ? root.find("blocks", "blocks" + 6) : nullptr;
    if (!all || !all->isArray())
        return FdstateBlocks::kRead; // no information: the caller's check reports it
    for (const Json::Value& b : *all)
    {
        const Json::Value* cur = b.isObject() ? b.find("cur_pos", "cur_pos" + 7) : nullptr;
        const Json::Value* end = b.isObject() ? b.find("end_pos", "end_pos" + 7) : nullptr;
        // A whole number held as a double, such as 5.0, is accepted. A fraction such as 5.5 is
        // refused, because the conversion would cut it to 5.
        if (!cur || !end || !cur->isUInt64() || !end->isUInt64() || (cur->isDouble() && !cur->isIntegral()) ||
            (end->isDouble() && !end->isIntegral()))
            return FdstateBlocks::kDamaged;
        const uint64_t c = cur->asUInt64(), e = end->asUInt64();
        // For a length of 1000, {200, 500} and the open-ended {500, 0} pass. {500, 400} runs
        // backwards, {200, 1001} ends too late, and {1000, 0} has no byte left to fetch.
        if ((e != 0 && c > e) || e > length || c >= length)
        {
            bad = {c, e};
            return FdstateBlocks::kOutside;
        }
        blocks.emplace_back(c, e);
    }
    return FdstateBlocks::kRead;
}

bool ContinueManager::ReadBlocks(const JsonObject& state,
                                 std::vector<std::pair<uint64_t, uint64_t>>& blocks) const
{
    std::pair<uint64_t, uint64_t> bad;
    switch (ReadFdstateBlocks(state, m_Length, blocks, bad))
    {
    case FdstateBlocks::kRead:
        return true;
    case FdstateBlocks::kDamaged:
        KESH_LOG(kesh::log::kWarning) << "Fdstate has a damaged block. Can't continue" << FD_WHERE;
        return false;
    case FdstateBlocks::kOutside:
        KESH_LOG(kesh::log::kWarning)
            << "Fdstate has a block outside the file. Can't continue" << Attribute("cur_pos", bad.first)
            << Attribute("end_pos", bad.second) << Attribute("length", m_Length) << FD_WHERE;
        return false;
    }
    return false;
}

bool ContinueManager::LoadStateAndContinue()
{
    auto files = detail::FileManager();
    if (!files)
        return false;
    bool found = false;
    const JsonObject state = ReadState(found);
    const kesh::filesystem::Path temp = m_Owner.TempPath();
    const bool tempExists = files->GetPathType(temp) == kesh::filesystem::DirEntry::kFile;

    // A file that is present but holds no members is damaged, not absent: the checks below refuse it.
    if (!found)
    {
        if (!tempExists)
            return false;
        const uint64_t size = files->GetFileSize(temp);
        // An empty file (a single-block download that failed early) holds nothing to keep.
        if (size == 0)
            return false;
        ProbeExistingFile(size);
        return true;
    }

    const int version = state.GetValue<int>("version");
    if (version != 1)
    {
        KESH_LOG(kesh::log::kWarning)
            << "Unsupported fdstate version" << Attribute("version", version) << FD_WHERE;
        return false;
    }
    const std::string url = state.GetValue<std::string>("url");
    if (url != m_Owner.m_Request.url)
    {
        KESH_LOG(kesh::log::kWarning) << "Urls in fdstate and requested download are not the same:" << url
                                      << m_Owner.m_Request.url << FD_WHERE;
        return false;
    }
    m_Length = state.GetValue<uint64_t>("length");
    m_Written = state.GetValue<uint64_t>("written");
    // Optional: a state written before validators were kept resumes without the check.
    const Json::Value& root = state.GetJsonValue();
    const Json::Value* validator = root.isObject() ? root.find("validator", "validator" + 9) : nullptr;
    m_Validator = validator && validator->isString() ? validator->asString() : std::string();
    // No block could pass the range check against a length of 0, and IsSameLength and
    // IsDifferentLength both read 0 as nothing resumed.
    if (m_Length == 0)
    {
        KESH_CHECK(m_Length != 0, "Nothing to continue, length equals 0") << FD_WHERE;
        return false;
    }
    if (!tempExists)
    {
        KESH_LOG(kesh::log::kWarning) << "File not found. Can't continue" << FD_WHERE;
        return false;
    }
    // Blocks write at their own offsets, so the size says nothing about progress. It only shows
    // whether the file is the one the state describes; the progress is in m_Written and the
    // ranges.
    const uint64_t fileSize = files->GetFileSize(temp);
    if (fileSize != m_Length)
    {
        KESH_LOG(kesh::log::kWarning)
            << "File has incorrect size. Can't continue" << Attribute("fileSize", fileSize) << FD_WHERE;
        return false;
    }
    if (m_Written > m_Length)
    {
        KESH_LOG(kesh::log::kWarning)
            << "Fdstate has more written than its length. Can't continue" << Attribute("written", m_Written)
            << Attribute("length", m_Length) << FD_WHERE;
        return false;
    }
    // Every byte is recorded as written, so no block is started. The owner gets its counts and
    // validator from here before CheckCompletion runs.
    if (m_Written == m_Length)
    {
        m_Owner.m_Length = m_Length;
        m_Owner.m_Written = m_Written;
        m_Owner.m_Validator = m_Validator;
        return m_Owner.CheckCompletion();
    }
    std::vector<std::pair<uint64_t, uint64_t>> blocks;
    if (!ReadBlocks(state, blocks))
        return false;
    // ReadBlocks also succeeds when the state has no "blocks" array, so this check is what makes
    // blocks[0] below valid.
    if (blocks.empty())
    {
        KESH_LOG(kesh::log::kError) << "Fdstate doesn't have information about blocks. Can't continue"
                                    << FD_WHERE;
        return false;
    }
    // The owner's m_Written is not set yet; ContinueBlocks hands it over.
    m_Owner.m_State = FileDownloader::kMainHeadersState;
    m_Owner.m_DownloadingFile->SetState(kConnectingDownloadState);
    m_Owner.m_Validator = m_Validator;
    // The other blocks wait until the main headers confirm the length.
    m_Owner.StartBlock(FileDownloader::kMainBlockN, blocks[0].first,
                       blocks[0].second != 0 ? blocks[0].second : Block::kNone);
    return true;
}

void ContinueManager::ProbeExistingFile(uint64_t size)
{
    // Taken for a complete download whose state was already deleted: the first byte confirms it.
    m_Length = size;
    // The request for [0, 1) brings the one byte left out here: a 1000-byte file starts at 999.
    // The caller has ruled out size 0, which would wrap around.
    m_Written = size - 1;
    m_Owner.m_State = FileDownloader::kMainHeadersState;
    m_Owner.m_DownloadingFile->SetState(kConnectingDownloadState);
    m_Owner.StartBlock(FileDownloader::kMainBlockN, 0, 1);
}

bool ContinueManager::ContinueBlocks()
{
    m_Owner.m_Written = m_Written;
    bool found = false;
    const JsonObject state = ReadState(found);
    // This is the case after ProbeExistingFile, where there was no state to load and the main
    // block is the only one.
    if (state.IsEmpty())
        return true;
    std::vector<std::pair<uint64_t, uint64_t>> blocks;
    if (!ReadBlocks(state, blocks))
        return true;
    // Each saved range needs a block of its own: 8 saved ranges raise a limit of 4 to 8.
    if (blocks.size() > m_Owner.m_MaxBlocks)
        m_Owner.m_MaxBlocks = static_cast<unsigned int>(blocks.size());
    // Starts at 1 because LoadStateAndContinue has already started range 0. A saved end of 0 means
    // open-ended and must become kNone, since Block would take a plain 0 as a bound and send -1 as
    // the last byte.
    for (size_t i = 1; i < blocks.size(); ++i)
        m_Owner.StartBlock(static_cast<unsigned int>(i), blocks[i].first,
                           blocks[i].second != 0 ? blocks[i].second : Block::kNone);
    return true;
}

std::vector<std::pair<uint64_t, uint64_t>> ContinueManager::UnfinishedRanges() const
{
    std::vector<std::pair<uint64_t, uint64_t>> ranges;
    // Released on return, so SaveState does not hold it during the file I/O.
    std::lock_guard blocks(m_Owner.m_BlocksLock);
    ranges.reserve(m_Owner.m_Blocks.size());
    for (const auto& [n, block] : m_Owner.m_Blocks)
    {
        // A block with m_End 0 has no end to compare with, so it is kept as unfinished.
        if (!block->m_Used || (block->m_End != 0 && block->m_End == block->m_CurPos))
            continue;
        // m_CurPos leaves out bytes still waiting in the block's buffer. A resumed download
        // fetches them again instead of taking them as written.
        ranges.emplace_back(block->m_CurPos, block->m_End);
    }
    return ranges;
}

bool ContinueManager::SaveState()
{
    return SaveRanges(UnfinishedRanges());
}

std::string ContinueManager::StateText(const std::vector<std::pair<uint64_t, uint64_t>>& ranges) const
{
    // The counts come from the owner, because m_Length and m_Written of this class hold what was
    // loaded, not the present progress.
    JsonObject state;
    state.SetValue("version", 1);
    state.SetValue("length", m_Owner.m_Length);
    state.SetValue("written", m_Owner.m_Written);
    state.SetValue("url", m_Owner.m_Request.url);
    if (!m_Owner.m_Validator.empty())
        state.SetValue("validator", m_Owner.m_Validator);
    JsonArray blocks;
    for (const auto& [cur, end] : ranges)
    {
        // A block for [0, 500) with 300 bytes written is saved as cur_pos 300 and end_pos 500.
        JsonObject b;
        b.SetValue("cur_pos", cur);
        b.SetValue("end_pos", end);
        blocks << b;
    }
    state.SetValue("blocks", blocks);
    const netlib::NetworkData text = netlib::converters::ToNetworkData(state);
    return std::string(reinterpret_cast<const char*>(text.GetData()), text.GetSize());
}

bool ContinueManager::SaveRanges(const std::vector<std::pair<uint64_t, uint64_t>>& ranges)
{
    // Built before m_FileLock is taken, so that lock covers only the reset and the I/O. The caller
    // must hold the downloader's lock, which guards m_Captured and is not taken here.
    const std::string text = StateText(ranges);
    std::lock_guard files(m_FileLock);
    m_Captured.reset(); // older than what is written now
    return WriteStateText(text);
}

void ContinueManager::CaptureState()
{
    // m_Generation only changes under the downloader's lock as well, which the caller holds.
    m_Captured = Captured{StateText(UnfinishedRanges()), m_Generation};
}

void ContinueManager::WriteCapturedState()
{
    std::optional<Captured> captured;
    {
        // This scope releases the owner's lock before m_FileLock is taken. DeleteState runs with
        // the owner's lock held and then takes m_FileLock, so holding both here in the opposite
        // order could deadlock.
        std::lock_guard owner(m_Owner.m_Lock);
        // Taking the capture out means it is written at most once, and a new one can be stored
        // during the I/O.
        captured.swap(m_Captured);
    }
    if (!captured)
        return;
    std::lock_guard files(m_FileLock);
    // A capture made at generation 3 is dropped once DeleteState has raised the count to 4;
    // writing it would bring the deleted state back.
    if (captured->generation != m_Generation)
        return; // deleted since: a restart, a cancel with deletion or the completion
    if (!WriteStateText(captured->text))
        KESH_LOG(kesh::log::kWarning) << "Can't save continue data" << FD_WHERE;
}

bool ContinueManager::WriteStateText(const std::string& text)
{
    auto files = detail::FileManager();
    if (!files)
        return false;
    const kesh::filesystem::Path statePath = StatePath();
    const kesh::filesystem::Path tmpPath = StateTmpPath();
    auto file = files->Open(tmpPath, kesh::filesystem::WRITE | kesh::filesystem::CREATE);
    if (!file)
    {
        KESH_LOG(kesh::log::kError) << "Can't open file for write fdstate_tmp"
                                    << Attribute("fdstateTmpPath", tmpPath) << FD_WHERE;
        return false;
    }
    // A short write counts as a failure. Only the "_tmp" file has been touched so far, so an
    // earlier state file stays as it was.
    if (file->Write(text.data(), text.size()) < text.size())
    {
        KESH_LOG(kesh::log::kError) << "Can't write fdstate_tmp" << FD_WHERE;
        return false;
    }
    // The whole text has to leave the file object before the rename puts it in the place of the
    // old state.
    file->Flush();
    file->Close();
    // Renamed over the old state, so a stop at any point leaves one whole state file.
    if (!files->MoveFile(tmpPath, statePath))
    {
        KESH_LOG(kesh::log::kError) << "Can't copy fdstate_tmp to fdstate"
                                    << Attribute("fdstatePath", statePath)
                                    << Attribute("fdstateTmpPath", tmpPath) << FD_WHERE;
        return false;
    }
    return true;
}

void ContinueManager::DeleteState()
{
    std::lock_guard lock(m_FileLock);
    // Raised under m_FileLock, so a WriteCapturedState either finishes before the files are
    // deleted below or sees the new count and writes nothing.
    ++m_Generation;
    m_Captured.reset();
    if (auto files = detail::FileManager())
    {
        if (const auto state = StatePath(); files->Exists(state))
            files->DeleteFile(state);
        // The copy has to go too, since ReadState would otherwise take it for the state.
        if (const auto copy = StateTmpPath(); files->Exists(copy))
            files->DeleteFile(copy);
    }
    m_Length = 0;
    m_Written = 0;
    m_Validator.clear();
}

bool ContinueManager::IsSameLength() const
{
    // Not the exact opposite of IsDifferentLength: with a recorded length of 0 both are false. A
    // recorded 1000 against the owner's 1000 is the same, against 1200 different.
    return m_Length != 0 && m_Length == m_Owner.m_Length;
}

bool ContinueManager::IsDifferentLength() const
{
    return m_Length != 0 && m_Length != m_Owner.m_Length;
}

} // namespace filedownloader
