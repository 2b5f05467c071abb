/*
 * Turns named byte blocks, or the files below a folder, into one pack image: a header, fixed-size
 * entry records sorted by name, then the file data in the same order. PackFolder lists and reads
 * the files, hands them to BuildGamePack and writes the finished bytes to disk. BuildGamePack
 * checks the names and the total size before it touches its output, so a refusal leaves the
 * caller's buffer as it was. Failures assign a reason to error and yield false through the comma
 * operator.
 */
#include "tools/gamepack/GamePackWriter.h"

#include "engine/ObString.h"
#include "engine/TextConv.h"
#include "engine/fs/GamePackFormat.h"
#include "os/file.h"
#include "os/folders.h"

#include <algorithm>
#include <cstring>

namespace ob::tools
{

namespace
{

// The caller must have sized out to at least at + 2 bytes. memcpy allows an unaligned offset and
// stores the host's byte order.
void Put16(std::vector<uint8_t>& out, size_t at, uint16_t v)
{
    std::memcpy(out.data() + at, &v, 2);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    std::memcpy(out.data() + at, &v, 4);
}

// Recursion keeps root fixed and lengthens relative: inside "gui" the file "a.png" is appended as
// "gui/a.png".
void ListFiles(const std::string& root, const std::string& relative, std::vector<std::string>& out)
{
    const std::string folder = relative.empty() ? root : os::JoinPaths(root, relative);
    std::vector<os::FolderEntry> entries;
    os::ListFolder(folder, entries);
    std::sort(entries.begin(), entries.end(),
              [](const os::FolderEntry& a, const os::FolderEntry& b) { return a.name < b.name; });
    for (const auto& entry : entries)
    {
        // A leading dot on a folder drops everything below it too.
        if (entry.name.empty() || entry.name[0] == '.')
            continue;
        const std::string name = relative.empty() ? entry.name : relative + "/" + entry.name;
        if (os::IsSymbolicLink(os::JoinPaths(root, name)))
            continue; // a link could leave the tree or make a loop
        if (entry.isFolder)
            ListFiles(root, name, out);
        else
            out.push_back(name);
    }
}

} // namespace

bool BuildGamePack(const std::vector<GamePackFile>& files, std::vector<uint8_t>& out, std::string& error)
{
    using namespace ob::fs::gamepack;
    struct Item
    {
        // The stored form of the name; file still points into the caller's list, so messages can
        // quote the name as given.
        WString name;
        const GamePackFile* file;
    };
    std::vector<Item> items;
    for (const auto& file : files)
    {
        WString name = LowerName(Utf8ToWide(file.name));
        std::replace(name.begin(), name.end(), u'\\', u'/');
        if (name.empty() || name.front() == u'/')
            return error = "'" + file.name + "': the name must be a relative path", false;
        if (name.size() > kMaxNameLength)
            return error = "'" + file.name + "': the name is longer than 111 characters", false;
        items.push_back({std::move(name), &file});
    }
    // Names are compared in stored form, so "A.txt" and "a.txt" collide. Sorting puts equal names
    // side by side, which is why comparing neighbours is enough.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.name < b.name; });
    for (size_t i = 1; i < items.size(); ++i)
        if (items[i].name == items[i - 1].name)
            return error = "'" + items[i].file->name + "' is listed twice", false;

    // Summed in 64 bits so the limit check sees the true size. Once total fits 32 bits, the casts
    // of count, sizes and offsets below lose nothing.
    uint64_t total = Header::kSize + uint64_t(items.size()) * EntryRecord::kSize;
    for (const auto& item : items)
        total += item.file->data.size();
    if (total > UINT32_MAX)
        return error = "the pack would be larger than 4 GiB", false;

    out.assign(static_cast<size_t>(total), 0);
    Put32(out, Header::kMagic, kMagic);
    Put32(out, Header::kCount, static_cast<uint32_t>(items.size()));
    Put32(out, Header::kPackSize, static_cast<uint32_t>(total));
    Put32(out, Header::kCharSize, kCharSize);
    // Data sizes 3, 0 and 5 starting at D get the offsets D, D + 3 and D + 3: an empty file shares
    // the offset of the one after it.
    size_t data = Header::kSize + items.size() * EntryRecord::kSize;
    for (size_t i = 0; i < items.size(); ++i)
    {
        const size_t record = Header::kSize + i * EntryRecord::kSize;
        const WString& name = items[i].name;
        Put16(out, record + EntryRecord::kLength, static_cast<uint16_t>(name.size()));
        Put16(out, record + EntryRecord::kCapacity, static_cast<uint16_t>(kNameCapacity));
        for (size_t c = 0; c < name.size(); ++c)
            Put16(out, record + EntryRecord::kName + 2 * c, name[c]);
        // Hashes the name bytes just written into the record, so it must follow the loop above.
        // The length is in bytes, two per unit.
        Put16(out, record + EntryRecord::kHash,
              ob::String<WChar, kNameCapacity>::Hash(out.data() + record + EntryRecord::kName,
                                                     name.size() * 2));
        const auto& bytes = items[i].file->data;
        Put32(out, record + EntryRecord::kDataSize, static_cast<uint32_t>(bytes.size()));
        Put32(out, record + EntryRecord::kDataOffset, static_cast<uint32_t>(data));
        if (!bytes.empty())
            std::memcpy(out.data() + data, bytes.data(), bytes.size());
        data += bytes.size();
    }
    return true;
}

bool PackFolder(const std::string& folder, const std::string& outPath, std::string& error)
{
    if (!os::IsFolder(folder))
        return error = "'" + folder + "' is not a folder", false;
    std::vector<std::string> names;
    ListFiles(folder, "", names);
    std::vector<GamePackFile> files;
    for (const auto& name : names)
    {
        std::string text;
        if (!os::ReadWholeFile(os::JoinPaths(folder, name), text))
            return error = "cannot read '" + name + "'", false;
        files.push_back({name, std::vector<uint8_t>(text.begin(), text.end())});
    }
    std::vector<uint8_t> bytes;
    if (!BuildGamePack(files, bytes, error))
        return false;
    const std::string parent = os::ParentFolder(outPath);
    if (!parent.empty() && !os::IsFolder(parent))
        os::CreateFolders(parent);
    if (!os::WriteFileAtomic(outPath, bytes.data(), bytes.size()))
        return error = "cannot write '" + outPath + "'", false;
    return true;
}

} // namespace ob::tools
