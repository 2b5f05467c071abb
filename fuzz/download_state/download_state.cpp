// The download manager's state file ("config.xml"): its downloader and installer sections read all
// or nothing, one record per "item" element; what is read, written and read again writes the same.

#include "downloadmgr/src/StateSections.h"
#include "fuzz/FuzzCheck.h"

#include <pugixml.hpp>

#include <cstddef>
#include <iterator>
#include <sstream>
#include <string>

using namespace downloadmgr;

namespace
{

// What one read of the state file gives. The flags keep a section that was refused apart from one
// that was read and holds no items, since both leave an empty list.
struct Sections
{
    bool downloaderRead = false;
    bool installerRead = false;
    std::list<ItemDownloadState> items;
    std::list<InstallItemState> records;
};

Sections Read(const pugi::xml_document& document)
{
    // In pugixml a missing child is a null node whose own children are null too, so a document
    // without these elements still reaches both section readers.
    const pugi::xml_node itemManager = document.child("config").child("item_manager");
    Sections s;
    s.downloaderRead = ReadDownloaderSection(itemManager.child("downloader"), s.items);
    s.installerRead = ReadInstallerSection(itemManager.child("installer"), s.records);
    return s;
}

// The manager's layout: config / item_manager / downloader, installer, saved as the state file is.
std::string Write(const Sections& s)
{
    // Both sections are written even when the first read refused them, with an empty list then;
    // that is why the second read has to succeed for both.
    pugi::xml_document document;
    pugi::xml_node itemManager = document.append_child("config").append_child("item_manager");
    WriteDownloaderSection(itemManager.append_child("downloader"), s.items);
    WriteInstallerSection(itemManager.append_child("installer"), s.records);
    std::ostringstream out;
    document.save(out, "\t", pugi::format_indent, pugi::encoding_auto);
    return out.str();
}

// Counts direct children named "item" only, so other elements and deeper items don't count.
size_t Count(pugi::xml_node section)
{
    const auto items = section.children("item");
    return static_cast<size_t>(std::distance(items.begin(), items.end()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pugi::xml_document document;
    if (!document.load_buffer(data, size))
        return 0;
    const Sections first = Read(document);
    const pugi::xml_node itemManager = document.child("config").child("item_manager");
    // A refused section must leave no records behind: with three items of which the last makes the
    // reader give up, the list has to hold 0, not 2.
    FUZZ_CHECK(first.items.size() == (first.downloaderRead ? Count(itemManager.child("downloader")) : 0));
    FUZZ_CHECK(first.records.size() == (first.installerRead ? Count(itemManager.child("installer")) : 0));

    const std::string text = Write(first);
    pugi::xml_document again;
    FUZZ_CHECK(again.load_buffer(text.data(), text.size()));
    const Sections second = Read(again);
    FUZZ_CHECK(second.downloaderRead && second.installerRead);
    FUZZ_CHECK(second.items.size() == first.items.size());
    FUZZ_CHECK(second.records.size() == first.records.size());
    // The input itself may be laid out differently from what the writer makes, so it is never
    // compared with the output. The first written text is the reference, and writing what was read
    // from it must give the same bytes.
    FUZZ_CHECK(Write(second) == text);
    return 0;
}
