/*
 * Keeps a product's text properties behind a lock and converts them to and from a small binary
 * file. Saving stamps the bag and serializes it in one locked step, then writes the bytes with the
 * lock released; loading parses into a separate map and merges it only once the whole file was
 * accepted. The record writer and reader must agree on the length prefix, the closing zero and the
 * size limit, or saved files are refused. The mutex is not recursive, so methods that hold it must
 * not call the locking getters.
 */
#include "Game/Purchase/CPurchaseItem.h"

#include "engine/diag/CLog.h"
#include "os/file.h"
#include "os/folders.h"

#include <chrono>
#include <cstring>

namespace purchase
{

namespace
{

constexpr const char* kChannel = "CPurchaseItem";

// The order must match PropertyIndex, as PropertyKey looks keys up by position. Other keys, such
// as "adPurchaseType", are reachable by name only.
const char* const kPropertyKeys[] = {"purchaseId", "isCurrency", "price", "currency",   "restored",
                                     "purchased",  "saveDate",   "",      "billingData"};

// Lowest byte first whatever the machine's own byte order: 6 becomes 06 00 00 00.
void AppendU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// With the closing zero counted, 511 bytes fit and 512 do not. A zero inside the text would make
// ReadRecord call the record bad, and the whole file would be refused.
bool FitsRecord(const std::string& text)
{
    return text.size() + 1 <= kMaxPurchaseRecord && text.find('\0') == std::string::npos;
}

// The prefix counts the closing zero: "price" is written as length 6, five letters and a zero, 10
// bytes in all. Callers check FitsRecord first.
void AppendRecord(std::vector<uint8_t>& out, const std::string& text)
{
    AppendU32(out, static_cast<uint32_t>(text.size() + 1));
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

// Cut means the data ended too early, and parsing keeps the pairs before it; Bad means a malformed
// record, and the whole file is refused.
enum class Record
{
    Read,
    Cut,
    Bad
};

// One length-prefixed text at pos; its one zero is its last byte.
Record ReadRecord(const uint8_t* data, size_t size, size_t& pos, std::string& text)
{
    // pos must not exceed size, or this unsigned subtraction wraps around. The check also keeps
    // the later "size - pos - 4" from wrapping. Both pos and text change only when a record is
    // read.
    if (size - pos < 4)
        return Record::Cut;
    uint32_t length = 0;
    for (int i = 0; i < 4; ++i)
        length |= static_cast<uint32_t>(data[pos + i]) << (8 * i);
    // Zero is refused before "length - 1" is used as an index. The smallest valid length is 1, an
    // empty text with just its closing zero.
    if (length == 0 || length > kMaxPurchaseRecord)
        return Record::Bad;
    if (size - pos - 4 < length)
        return Record::Cut;
    const char* begin = reinterpret_cast<const char*>(data + pos + 4);
    if (begin[length - 1] != '\0' || std::memchr(begin, 0, length - 1) != nullptr)
        return Record::Bad;
    text.assign(begin, length - 1);
    pos += 4 + length;
    return Record::Read;
}

// Seconds, a colon and the remaining milliseconds since the clock's epoch: 1700000000123 ms gives
// "1700000000:123".
std::string NowStamp()
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return std::to_string(ms / 1000) + ":" + std::to_string(ms % 1000);
}

std::string ValueOf(const PropertyMap& properties, const char* key)
{
    const auto it = properties.find(key);
    return it == properties.end() ? std::string() : it->second;
}

} // namespace

const char* PropertyKey(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(kPropertyKeys)))
        return "";
    return kPropertyKeys[index];
}

bool BuildPurchaseFile(const PropertyMap& properties, std::vector<uint8_t>& out)
{
    // Built aside so that a failure halfway leaves out as it was. An empty map gives the four
    // magic bytes alone, which parse back to an empty map.
    std::vector<uint8_t> bytes(std::begin(kPurchaseFileMagic), std::end(kPurchaseFileMagic));
    for (const auto& [key, value] : properties)
    {
        if (!FitsRecord(key) || !FitsRecord(value))
            return false;
        AppendRecord(bytes, key);
        AppendRecord(bytes, value);
    }
    out = std::move(bytes);
    return true;
}

bool ParsePurchaseFile(const uint8_t* data, size_t size, PropertyMap& out)
{
    if (size < 4 || std::memcmp(data, kPurchaseFileMagic, 4) != 0)
        return false;
    PropertyMap scratch;
    size_t pos = 4;
    while (pos < size)
    {
        // Pairs are added whole: if the key reads but its value is cut, the key is dropped too. If
        // a key occurs twice, the later value wins.
        std::string key, value;
        Record r = ReadRecord(data, size, pos, key);
        if (r == Record::Read)
            r = ReadRecord(data, size, pos, value);
        if (r == Record::Bad)
            return false;
        if (r == Record::Cut)
            break;
        scratch[std::move(key)] = std::move(value);
    }
    out = std::move(scratch);
    return true;
}

// Without a slash an id cannot lead out of the folder. Dots alone pass, but the extension turns
// ".." into "...purchase_save", an ordinary file name. Explicit ranges make the result independent
// of the locale and refuse bytes outside ASCII.
bool IsSafePurchaseId(std::string_view id)
{
    for (const char c : id)
    {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

std::string GetPurchaseId(const PropertyMap& properties)
{
    return ValueOf(properties, "purchaseId");
}

std::string GetBillingData(const PropertyMap& properties)
{
    return ValueOf(properties, "billingData");
}

std::string GetPurchaseType(const PropertyMap& properties)
{
    return ValueOf(properties, "adPurchaseType") == "true" ? "subs" : "inapp";
}

CPurchaseItem::CPurchaseItem(std::string productId, const PropertyMap& properties)
    : m_ProductId(std::move(productId))
{
    // Called during construction, this runs CPurchaseItem's own Assign, even when a derived class
    // overrides it.
    Assign(properties);
}

// One lock covers all pairs, so a reader of the whole bag never sees half an update.
void CPurchaseItem::Assign(const PropertyMap& properties)
{
    std::lock_guard lock(m_Lock);
    for (const auto& [key, value] : properties)
        if (!key.empty())
            m_Properties[key] = value;
}

std::string CPurchaseItem::Get(const std::string& key) const
{
    std::lock_guard lock(m_Lock);
    return ValueOf(m_Properties, key.c_str());
}

void CPurchaseItem::Set(const std::string& key, const std::string& value)
{
    std::lock_guard lock(m_Lock);
    m_Properties[key] = value;
}

std::string CPurchaseItem::GetProperty(int index) const
{
    const char* key = PropertyKey(index);
    // Index 7 and those out of range return here without a lookup, even if the bag holds an empty
    // key.
    return *key ? Get(key) : std::string();
}

PropertyMap CPurchaseItem::Properties() const
{
    std::lock_guard lock(m_Lock);
    return m_Properties;
}

// The name follows the "purchaseId" property, not the fixed product id, so changing that property
// makes later calls use another file.
std::string CPurchaseItem::FilePath(const std::string& folder) const
{
    const std::string id = Get("purchaseId");
    if (!IsSafePurchaseId(id))
    {
        ob::diag::CLog::Instance().Write(kChannel, 3, "Purchase id '%s' cannot name a file", id.c_str());
        return std::string();
    }
    return folder + "/" + id + kPurchaseFileExtension;
}

bool CPurchaseItem::Save(const std::string& folder)
{
    // Must come before the lock below, since FilePath takes it through Get.
    const std::string path = FilePath(folder);
    if (path.empty())
        return false;
    std::vector<uint8_t> bytes;
    bool built = false;
    {
        std::lock_guard lock(m_Lock);
        // The stamp stays in the bag even when building or writing fails afterwards.
        m_Properties["saveDate"] = NowStamp();
        built = BuildPurchaseFile(m_Properties, bytes);
    }
    if (!built)
    {
        ob::diag::CLog::Instance().Write(kChannel, 3, "Save: a property of '%s' does not fit a record",
                                         m_ProductId.c_str());
        return false;
    }
    if (!os::WriteFileAtomic(path, bytes.data(), bytes.size(), os::kPrivateFileMode))
    {
        ob::diag::CLog::Instance().Write(kChannel, 3, "Save: cannot write %s (errno %d)", path.c_str(),
                                         os::LastError());
        return false;
    }
    return true;
}

bool CPurchaseItem::Load(const std::string& folder)
{
    const std::string path = FilePath(folder);
    if (path.empty())
        return false;
    std::vector<uint8_t> bytes;
    // A missing or unreadable file is not logged here, unlike one with the wrong contents.
    if (!os::ReadWholeFile(path, bytes))
        return false;
    PropertyMap read;
    if (!ParsePurchaseFile(bytes.data(), bytes.size(), read))
    {
        ob::diag::CLog::Instance().Write(kChannel, 3, "Load: %s is not a purchase file", path.c_str());
        return false;
    }
    // Values from the file replace those in the bag; keys the file lacks keep theirs. Reading and
    // parsing are done by now, so other threads wait only for the merge.
    std::lock_guard lock(m_Lock);
    for (auto& [key, value] : read)
        m_Properties[key] = std::move(value);
    return true;
}

// Removes the file only; the properties in memory stay.
bool CPurchaseItem::DeleteFile(const std::string& folder)
{
    const std::string path = FilePath(folder);
    return !path.empty() && os::RemoveFile(path);
}

} // namespace purchase
