// The downloader's and the installer's sections of the state file: written in a fixed element and
// attribute order, read all or nothing per section.

#include "downloadmgr/src/StateSections.h"

#include "kesh/log/Log.h"

#include <pugixml.hpp>

#include <list>
#include <string>

namespace downloadmgr
{

using kesh::filesystem::Path;

namespace
{

// The two words suit pugixml's as_bool, which Reader::Flag uses: it judges by the first character,
// so "true" reads back as true and "false" as false.
const char* Bool(bool value)
{
    return value ? "true" : "false";
}

// Appends without looking for an attribute of that name, so the order of the Put calls is the
// order in the file. pugixml copies the text, so `value` need not outlive the call.
void Put(pugi::xml_node node, const char* name, const std::string& value)
{
    node.append_attribute(name) = value.c_str();
}

// A const char* argument would land here and not in the string overload, because pointer to bool
// is a built-in conversion and beats the one to std::string; text has to arrive as a std::string.
void Put(pugi::xml_node node, const char* name, bool value)
{
    node.append_attribute(name) = Bool(value);
}

// Decimal text keeps the full unsigned range: 4294967295 is written as those ten digits and not as
// a negative number.
void Put(pugi::xml_node node, const char* name, uint32_t value)
{
    node.append_attribute(name) = std::to_string(value).c_str();
}

// Reads the required attributes of one element; the first missing one is named in the log line,
// which starts with `message`, carries the context words and ends "can not be applied".
class Reader
{
public:
    explicit Reader(pugi::xml_node node) : m_Node(node) {}

    // Tests presence, not content: version="" passes and reads as an empty string, which Put also
    // writes for an empty value.
    bool Has(const char* name, const char* message, const std::list<std::string>& context) const
    {
        if (m_Node.attribute(name))
            return true;
        if (KESH_LOG_IS_ON(kesh::log::kError))
        {
            std::string line = message;
            for (const std::string& word : context)
                line += " " + word;
            // The id message already holds these words, as it has no id to append. The others get
            // them here: "version attribute is empty. State for item" with {"x"} becomes "version
            // attribute is empty. State for item x can not be applied".
            if (line.find("can not be applied") == std::string::npos)
                line += " can not be applied";
            KESH_LOG(kesh::log::kError) << line;
        }
        return false;
    }
    // pugixml answers a missing attribute with an empty string, so the readers may fetch an id or
    // path for the log context before Has has confirmed it.
    std::string Text(const char* name) const { return m_Node.attribute(name).value(); }
    uint32_t Unsigned(const char* name) const { return m_Node.attribute(name).as_uint(0); }
    bool Flag(const char* name) const { return m_Node.attribute(name).as_bool(false); }

private:
    // A handle into the document's tree, not a copy: the document has to outlive the Reader.
    pugi::xml_node m_Node;
};

} // namespace

// Appends to whatever `downloader` already holds, so it expects a fresh element. Each attribute
// that ReadDownloaderSection requires must be written here, or the next load would drop the entire
// section.
void WriteDownloaderSection(pugi::xml_node downloader, const std::list<ItemDownloadState>& items)
{
    for (const ItemDownloadState& item : items)
    {
        pugi::xml_node node = downloader.append_child("item");
        Put(node, "id", item.id);
        Put(node, "version", item.version);
        Put(node, "is_completed", item.is_completed);
        Put(node, "completed_count", item.completed_count);
        // The file keeps 32 bits of the total.
        Put(node, "completed_size", static_cast<uint32_t>(item.completed_size));
        for (const FileDownloadState& f : item.files)
        {
            pugi::xml_node file = node.append_child("file");
            Put(file, "rel_path", f.rel_path.GetUtf8());
            Put(file, "url", f.url);
            Put(file, "hash", f.hash);
            Put(file, "size", f.size);
            Put(file, "downloaded", f.downloaded);
            Put(file, "attr", f.attr);
            Put(file, "temp_file", f.temp_file.GetUtf8());
            Put(file, "completed", f.completed);
        }
    }
}

// A section without item children, or a null node, counts as valid and gives true with an empty
// list. Earlier contents of `items` are lost whatever the outcome.
bool ReadDownloaderSection(pugi::xml_node downloader, std::list<ItemDownloadState>& items)
{
    items.clear();
    // One bad record empties the result: if the third item lacks an attribute, the two already
    // read are dropped as well.
    auto discard = [&]
    {
        items.clear();
        return false;
    };
    for (pugi::xml_node node : downloader.children("item"))
    {
        const Reader r(node);
        const std::string id = r.Text("id");
        // The chain stops at the first missing attribute, and the section is given up at once, so
        // a rejected section logs at most one line.
        if (!r.Has("id", "id attribute is empty. State for item can not be applied", {}) ||
            !r.Has("version", "version attribute is empty. State for item", {id}) ||
            !r.Has("is_completed", "is_completed attribute is empty. State for item", {id}) ||
            !r.Has("completed_count", "completed_count attribute is empty. State for item", {id}) ||
            !r.Has("completed_size", "completed_size attribute is empty. State for item", {id}))
            return discard();
        ItemDownloadState item;
        item.id = id;
        item.version = r.Text("version");
        item.is_completed = r.Flag("is_completed");
        item.completed_count = r.Unsigned("completed_count");
        item.completed_size = r.Unsigned("completed_size");
        for (pugi::xml_node fileNode : node.children("file"))
        {
            const Reader f(fileNode);
            const std::string rel = f.Text("rel_path");
            // Gives lines such as "url attribute is empty. State for file a.bin in item x can not
            // be applied".
            const std::list<std::string> at = {rel, "in item", id};
            if (!f.Has("rel_path", "rel_path attribute is empty. State for file in item", {id}) ||
                !f.Has("url", "url attribute is empty. State for file", at) ||
                !f.Has("hash", "hash attribute is empty. State for file", at) ||
                !f.Has("size", "size attribute is empty. State for file", at) ||
                !f.Has("downloaded", "downloaded attribute is empty. State for file", at) ||
                !f.Has("attr", "attr attribute is empty. State for file", at) ||
                !f.Has("temp_file", "temp_file attribute is empty. State for file", at))
                return discard();
            FileDownloadState file;
            file.rel_path = Path(rel);
            file.url = f.Text("url");
            file.hash = f.Text("hash");
            file.size = f.Unsigned("size");
            file.downloaded = f.Unsigned("downloaded");
            file.attr = f.Text("attr");
            file.temp_file = Path(f.Text("temp_file"));
            // Not among the attributes required above: a file element without it is accepted and
            // counts as not completed.
            file.completed = f.Flag("completed");
            item.files.push_back(std::move(file));
        }
        items.push_back(std::move(item));
    }
    return true;
}

// Operations keep their list order through the file, as ReadInstallerSection pushes them back in
// the same sequence.
void WriteInstallerSection(pugi::xml_node installer, const std::list<InstallItemState>& records)
{
    for (const InstallItemState& record : records)
    {
        pugi::xml_node node = installer.append_child("item");
        Put(node, "id", record.id);
        Put(node, "is_completed", record.is_completed);
        Put(node, "has_error", record.has_error);
        Put(node, "need_delete", record.need_delete);
        // Optional: lets a restored installation's events carry their list's version.
        Put(node, "version", record.version);
        for (const InstallOperation& op : record.operations)
        {
            pugi::xml_node file = node.append_child("file");
            Put(file, "temp_name", op.temp_name.GetUtf8());
            Put(file, "path", op.path.GetUtf8());
            Put(file, "attr", op.attr);
            Put(file, "need_delete", op.need_delete);
            Put(file, "is_completed", op.is_completed);
        }
    }
}

// Keeps the rules of ReadDownloaderSection: `records` is cleared first, an empty section is valid,
// and one missing required attribute discards everything read so far.
bool ReadInstallerSection(pugi::xml_node installer, std::list<InstallItemState>& records)
{
    records.clear();
    auto discard = [&]
    {
        records.clear();
        return false;
    };
    for (pugi::xml_node node : installer.children("item"))
    {
        const Reader r(node);
        const std::string id = r.Text("id");
        if (!r.Has("id", "id attribute is empty. State for item can not be applied", {}) ||
            !r.Has("is_completed", "is_completed attribute is empty. State for item", {id}) ||
            !r.Has("has_error", "has_error attribute is empty. State for item", {id}) ||
            !r.Has("need_delete", "need_delete attribute is empty. State for item", {id}))
            return discard();
        InstallItemState record;
        record.id = id;
        // Not checked by Has: a record without a version is accepted with an empty one.
        record.version = r.Text("version");
        record.is_completed = r.Flag("is_completed");
        record.has_error = r.Flag("has_error");
        record.need_delete = r.Flag("need_delete");
        for (pugi::xml_node fileNode : node.children("file"))
        {
            const Reader f(fileNode);
            // As in the downloader: the file's first attribute names it in the later messages.
            const std::string temp = f.Text("temp_name");
            const std::list<std::string> at = {temp, "in item", id};
            if (!f.Has("temp_name", "temp_name attribute is empty. State for file in item", {id}) ||
                !f.Has("path", "path attribute is empty. State for file", at) ||
                !f.Has("attr", "attr attribute is empty. State for file", at) ||
                !f.Has("need_delete", "need_delete attribute is empty. State for file", at) ||
                !f.Has("is_completed", "is_completed attribute is empty. State for file", at))
                return discard();
            InstallOperation op;
            op.temp_name = Path(temp);
            op.path = Path(f.Text("path"));
            op.attr = f.Text("attr");
            op.need_delete = f.Flag("need_delete");
            op.is_completed = f.Flag("is_completed");
            record.operations.push_back(std::move(op));
        }
        records.push_back(std::move(record));
    }
    return true;
}

void ItemDownloader::SaveState(pugi::xml_node downloader) const
{
    WriteDownloaderSection(downloader, m_Items);
}

// Reads into a local list first, so m_Items changes only once the outcome is known. A bad section
// also clears records held before the call; a good one is added behind them.
void ItemDownloader::ApplyState(pugi::xml_node downloader)
{
    std::list<ItemDownloadState> items;
    if (!ReadDownloaderSection(downloader, items))
    {
        m_Items.clear();
        return;
    }
    m_Items.splice(m_Items.end(), items);
    // Queued once a current list is loaded (FollowList).
    m_ResumePending = !m_Items.empty();
}

void ItemInstaller::SaveState(pugi::xml_node installer) const
{
    WriteInstallerSection(installer, m_Records);
}

// Treats held records as ItemDownloader::ApplyState does, but sets no pending flag.
void ItemInstaller::ApplyState(pugi::xml_node installer)
{
    std::list<InstallItemState> records;
    if (!ReadInstallerSection(installer, records))
    {
        m_Records.clear();
        return;
    }
    m_Records.splice(m_Records.end(), records);
}

} // namespace downloadmgr
