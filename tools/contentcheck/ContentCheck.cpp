/*
 * Checks that the names given in GUI documents, clips, level, property and description XML and C++
 * string literals exist in the content's packages. RunContentCheck reads the packages into a
 * Catalogue and sets their GUI and clip blocks aside, then feeds these and the loose files to one
 * Checker, which gathers findings, errors and a count. The packages come first because a reference
 * may point into any of them. Messages are appended to the caller's strings, and the result is a
 * status of 0 or 1. On request RunLayoutCheck also has the templates laid out, with languages,
 * strings and people's names from the same content.
 */
#include "tools/contentcheck/ContentCheck.h"

#include "tools/contentcheck/LayoutCheck.h"

#include "engine/misc/anim/ClipData.h"
#include "engine/misc/anim/ClipsXmlParser.h"
#include "engine/res/PackageFormat.h"
#include "engine/res/StringsContainer.h"
#include "os/file.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>

namespace tools::contentcheck
{

namespace
{

namespace pkg = ob::res::pkg;
namespace fs = std::filesystem;

// The asset types each look-up accepts.
struct TypeKind
{
    // Compared whole and with case against the type in the package's record, so each numbered
    // variant of a type needs a row of its own.
    const char* type;
    Kind kind;
};
// ReadPackage files an asset's id under the kind of its row; an id whose type has no row is found
// by no look-up. The "Strings" types have none because their numbers are gathered instead of their
// ids.
constexpr TypeKind kTypeKinds[] = {
    {"Image", Kind::Image},
    {"AnimatedImage", Kind::Image},
    {"AnimatedImage.2", Kind::Image},
    {"AnimatedImage.3", Kind::Image},
    {"Atlas", Kind::Image},
    {"Clip", Kind::Clip},
    {"Font", Kind::Font},
    {"Font.2", Kind::Font},
    {"Font.3", Kind::Font},
    {"Sound", Kind::Sound},
    {"MUSIC", Kind::Sound},
    {"ParticlesSystem", Kind::Particles},
    {"Gui", Kind::Gui},
};

// GUI widget elements that read a name from their own element: the image widgets' "image" (the
// game's custom and avatar image widgets read theirs as the engine's image widget does), the clip
// widget's "clip", the progress bar's frame and fill.
struct ElementRule
{
    // Matched exactly in the GUI and style tables. Only kDescriptionRules uses an empty tag, which
    // CheckDescriptionFile takes as any element; CheckGuiNode gives it no such meaning.
    const char* tag;
    const char* attribute;
    Kind kind;
};
// Each row is tried, without stopping at the first hit, so a tag may stand in several rows: a
// progress_bar_widget has both "frame" and "progress" looked up. An attribute the element lacks is
// passed over.
constexpr ElementRule kGuiElementRules[] = {
    {"image_widget", "image", Kind::Image},
    {"custom_image_widget", "image", Kind::Image},
    {"avatar_image_widget", "image", Kind::Image},
    {"clip_widget", "clip", Kind::Clip},
    {"progress_bar_widget", "frame", Kind::Image},
    {"progress_bar_widget", "progress", Kind::Image},
    {"image_box_widget", "frame_image", Kind::Image},
    {"list_box_widget", "background", Kind::Image}, // Game/Windows/Widgets/CScrolledList.cpp
    {"clip_button_widget", "sound_on_press", Kind::Sound},
    {"clip_button_widget", "sound_on_over", Kind::Sound},
    {"clip_button_widget", "sound_on_disabled_press", Kind::Sound},
};

// Templates the game applies to a widget class of its own, which reads a name from the template's
// element: the quest window's condition row (Game/Quests/Windows/CQuestWindow.cpp).
struct TemplateRule
{
    const char* id;
    const char* attribute;
    Kind kind;
};
// Tried only on an element whose parent is "GUI" or "gui_group", so a nested widget that carries
// the same id is not taken for the template.
constexpr TemplateRule kGuiTemplateRules[] = {
    {"quest_condition_widget", "background", Kind::Image},
};

// Style templates (children of "GUITemplates"): what each kind's widget reads from its style.
constexpr ElementRule kStyleRules[] = {
    {"button_template", "image", Kind::Image},
    {"button_template", "sound_on_press", Kind::Sound},
    {"button_template", "sound_on_over", Kind::Sound},
    {"button_template", "sound_on_disabled_press", Kind::Sound},
    {"label_template", "font", Kind::Font},
    {"list_template", "font", Kind::Font},
    {"list_template", "background", Kind::Image},
    {"edit_template", "font", Kind::Font},
    {"edit_template", "cursor_image", Kind::Image},
    {"edit_template", "back_image", Kind::Image},
    {"checkbox_template", "font", Kind::Font},
    {"checkbox_template", "box_image", Kind::Image},
    {"checkbox_template", "check_image", Kind::Image},
    {"checkbox_template", "gray_box_image", Kind::Image},
    {"checkbox_template", "gray_check_image", Kind::Image},
    {"slider_template", "slider_image", Kind::Image},
    {"slider_template", "thumb_image", Kind::Image},
    {"combobox_template", "back_image", Kind::Image},
    {"clip_button_template", "clip_normal", Kind::Clip},
    {"clip_button_template", "clip_over", Kind::Clip},
    {"clip_button_template", "clip_pressed", Kind::Clip},
    {"clip_button_template", "clip_disabled", Kind::Clip},
    {"clip_button_template", "sound_on_press", Kind::Sound},
    {"clip_button_template", "sound_on_over", Kind::Sound},
    {"clip_button_template", "sound_on_disabled_press", Kind::Sound},
    {"window_template", "background", Kind::Image},
    {"window_template", "open_sound", Kind::Sound},
    {"window_template", "close_sound", Kind::Sound},
};

// Button styles whose "image" is a stem the game completes: the hint buttons (but the first kind's)
// add the hint's upgrade level ("_upgr_1", ...), Game/Hog/HogHintNames.cpp.
constexpr const char* kStemButtonStyles[] = {
    "hog_hint_totem_button", "hog_hint_glass_button", "hog_hint_torch_button",     "hog_hint_compass_button",
    "hog_hint_lamp_button",  "hog_hint_dust_button",  "hog_hint_dandelion_button", "hog_hint_sphere_button",
};
// Templates whose button style's image the game completes or replaces: the event button adds "_"
// and the event's id, the sale button shows its sale's picture.
constexpr const char* kStemButtonTemplates[] = {"event_info_button", "sale_info_button"};

// Attribute names of the description XML: pictures and string numbers (docs/game-data.md).
constexpr ElementRule kDescriptionRules[] = {
    {"", "image_id", Kind::Image},         {"", "small_image_id", Kind::Image},
    {"NEW_HOG", "avatar_id", Kind::Image}, {"NEW_HOG", "icon", Kind::Image},
    {"", "title_sre_id", Kind::String},    {"", "description_sre_id", Kind::String},
};

// Property files: file (below properties/, "*" for any file), element, attribute. Strings here are
// whole-value numbers; "$NNN" texts are checked in every property file.
struct PropertyRule
{
    // A pattern for FileMatches. It is compared with the path below properties/, or with "res/"
    // and the file name for the server's resource files.
    const char* file;
    const char* tag;
    const char* attribute;
    Kind kind;
};
// "map/*" is a file of properties/map itself, "*" as a tag any element.
constexpr PropertyRule kPropertyRules[] = {
    {"HogBoosters.xml", "HogBooster", "image", Kind::Image},
    {"HogBoosters.xml", "HogBooster", "start_clip", Kind::Clip},
    {"HogBoosters.xml", "HogBooster", "title", Kind::String},
    {"HogBoosters.xml", "HogBooster", "descr", Kind::String},
    {"HogBoosters.xml", "BoosterPack", "image", Kind::Image},
    {"shop.xml", "item", "image", Kind::Image},
    {"shop.xml", "item", "discont_image", Kind::Image},
    {"*", "BankOption", "image", Kind::Image},
    {"sounds.xml", "sound", "id", Kind::Sound},
    {"decors.xml", "decor", "title", Kind::String},
    {"decors.xml", "decor", "descr", Kind::String},
    {"decors.xml", "decor", "image", Kind::Image},
    {"decors.xml", "decor", "big_image", Kind::Image},
    {"decors.xml", "decor", "quest_icon", Kind::Image},
    {"decors.xml", "decor", "preview", Kind::Clip},
    // The map boosters (Game/Map/CMapBoosters.cpp): the pictures and texts their windows show, and
    // the services-list button, a GUI asset of its template's name.
    {"map_boosters.xml", "*", "image", Kind::Image},
    {"map_boosters.xml", "*", "banner", Kind::Image},
    {"map_boosters.xml", "*", "title", Kind::String},
    {"map_boosters.xml", "*", "descr", Kind::String},
    {"map_boosters.xml", "*", "button", Kind::Gui},
    // The buildings (Game/Map/Building.cpp, CHouseLevel.cpp, COccupier.cpp): their pictures, and
    // "descr", "name_id" and "title_id" as string numbers (a text there is not a number: not checked).
    {"map/*", "*", "icon", Kind::Image},
    {"map/*", "*", "descr", Kind::String},
    {"map/*", "*", "name_id", Kind::String},
    {"map/*", "*", "title_id", Kind::String},
    {"map/hogs/*", "HogEntry", "name_id", Kind::String},
    {"map/hogs/*", "HogEntry", "descr", Kind::String},
    // The sales the game server's resource folder serves (serverdata/game/res, Game/Sales): the
    // pictures their windows show.
    {"res/*", "sale", "window_icon1", Kind::Image},
    {"res/*", "sale", "window_icon2", Kind::Image},
    {"res/*", "sale", "window_icon3", Kind::Image},
    // A quest's icon in the quest column (Game/Quests/Windows/CQuestsListWidget.cpp).
    {"quests/*", "quest", "icon", Kind::Image},
    // The timed events' descriptions: the artefacts' and the entities' levels' pictures.
    {"events/*", "Evtefact", "icon", Kind::Image},
    {"events/*", "Level", "icon", Kind::Image},
};

bool Among(const char* const* first, const char* const* last, const std::string& value)
{
    return std::any_of(first, last, [&](const char* item) { return value == item; });
}

bool FileMatches(const std::string& pattern, const std::string& relative)
{
    if (pattern == "*")
        return true;
    // The test for empty comes first because back() on an empty string is undefined.
    if (!pattern.empty() && pattern.back() == '*')
    {
        const std::string stem = pattern.substr(0, pattern.size() - 1);
        return relative.compare(0, stem.size(), stem) == 0 &&
               relative.find('/', stem.size()) == std::string::npos;
    }
    return pattern == relative;
}

// pugixml works on its own copy of the buffer, so the caller may reuse text for the next file
// while the document is in use. False means malformed XML or a text without any element. The
// encoding is fixed to UTF-8 instead of being detected.
bool Parse(pugi::xml_document& doc, const std::string& text)
{
    return doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
}

// <tag id="..."> with the top element below the root that holds it: the template or scene object.
std::string ElementText(const pugi::xml_node& node, const pugi::xml_node& top)
{
    // "id" is preferred and "_id" is the fallback; an element with neither is shown by its tag
    // alone.
    std::string text = "<" + std::string(node.name());
    if (const pugi::xml_attribute id = node.attribute("id"))
        text += " id=\"" + std::string(id.value()) + "\"";
    else if (const pugi::xml_attribute id = node.attribute("_id"))
        text += " _id=\"" + std::string(id.value()) + "\"";
    text += ">";
    // The holder is added only when it is another element, so a template does not appear as
    // standing in itself. An empty top leaves the part out as well.
    if (top && top != node)
        text += " in \"" + std::string(top.attribute(top.attribute("id") ? "id" : "_id").value()) + "\"";
    return text;
}

// The outermost element with an "id" above node (below the document's root element), or node.
pugi::xml_node OuterWithId(pugi::xml_node node)
{
    // Each match on the way up replaces the one before, so the outermost wins: for a label "t" in
    // a panel in a window "shop" below "GUI" the result is the window. The walk stops short of the
    // root element, whose parent is the document and not an element. When nothing on the path has
    // an "id", found stays an empty node and ElementText names no holder.
    pugi::xml_node found;
    for (pugi::xml_node n = node; n && n.parent() && n.parent().type() == pugi::node_element; n = n.parent())
        if (n.attribute("id"))
            found = n;
    return found;
}

// Changes ASCII letters only and does not depend on the locale; the bytes of a multi-byte UTF-8
// character pass unchanged. It is used on file extensions, so ".PKG" counts as ".pkg".
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

// Collects the string numbers of one prebuilt language block: a header, the text bytes, then pairs
// that begin with the number. The texts are stepped over, since only the presence of a number
// matters here. False means that the block is shorter than its header or than its stated text
// size.
bool ReadStringsChunk(const uint8_t* data, size_t size, std::set<int32_t>& numbers)
{
    using C = ob::res::StringsChunkLayout;
    if (size < C::kText)
        return false;
    // Held in 64 bits so that adding kText cannot wrap: with 32 bits a stored size near 4294967295
    // would give a small sum and pass the bounds test.
    const uint64_t textSize = pkg::LoadU32(data + C::kTextSize);
    if (C::kText + textSize > size)
        return false;
    // The condition keeps each load inside the chunk; a tail shorter than one pair is left unread.
    for (uint64_t at = C::kText + textSize; at + C::kPairSize <= size; at += C::kPairSize)
        numbers.insert(static_cast<int32_t>(pkg::LoadU32(data + at)));
    return true;
}

// Fills asset.blocks with a language code and a set of numbers for each block. Source XML gives a
// single block with an empty code, while a prebuilt asset has a table of heads, each with a code,
// an offset and a size. On false the blocks read so far stay in asset, so the caller has to drop
// it, as ReadPackage does.
bool ReadStringsAsset(const uint8_t* data, size_t size, bool prebuilt, Catalogue::StringsAsset& asset)
{
    if (!prebuilt)
    {
        ob::res::StringsTable table;
        if (!ob::res::ReadStringsXml(data, size, table))
            return false;
        std::set<int32_t> numbers;
        for (const auto& [number, text] : table)
            numbers.insert(number);
        asset.blocks.emplace_back(std::string(), std::move(numbers));
        return true;
    }
    using L = ob::res::StringsMultiLayout;
    if (size < L::kHeads)
        return false;
    const uint32_t count = pkg::LoadU32(data + L::kCount);
    // The whole table of heads must lie inside the data before the loop reads from it, and the
    // product is formed in 64 bits because count comes from the file. Zero heads is a failure, so
    // a prebuilt asset that reads has at least one block.
    if (count == 0 || L::kHeads + uint64_t(count) * L::kHeadStride > size)
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* head = data + L::kHeads + size_t(i) * L::kHeadStride;
        std::string_view code;
        uint16_t hash = 0;
        if (!pkg::ReadStringImage(head + L::kHeadCode, pkg::StringImage::kSize, code, hash))
            return false;
        const uint32_t offset = pkg::LoadU32(head + L::kHeadChunkOffset);
        const uint32_t chunkSize = pkg::LoadU32(head + L::kHeadChunkSize);
        // The offset counts from the start of the asset's data, not from the head. Widening it
        // first keeps the sum from wrapping past the test.
        if (uint64_t(offset) + chunkSize > size)
            return false;
        std::set<int32_t> numbers;
        if (!ReadStringsChunk(data + offset, chunkSize, numbers))
            return false;
        asset.blocks.emplace_back(std::string(code), std::move(numbers));
    }
    return true;
}

// Gives an empty string when the field lies outside the package or does not decode. ReadPackage
// leans on this: an empty type matches no row and no branch, so the asset is passed over. The
// result is a copy and does not point into the package's bytes.
std::string RecordName(const pkg::PackageView& view, size_t profile, size_t asset, size_t field)
{
    std::string_view chars;
    uint16_t hash = 0;
    const uint64_t at = view.DescriptionOffset(profile, asset) + field;
    if (at + pkg::StringImage::kSize > view.Size() ||
        !pkg::ReadStringImage(view.Data() + at, pkg::StringImage::kSize, chars, hash))
        return {};
    return std::string(chars);
}

struct GuiDocument
{
    // The package, the asset and, in brackets, the document's file name. RunContentCheck cuts it
    // at the bracket to recognise a shared document.
    std::string where;
    std::string text;
};

// The GUI documents and clip blocks of the packages, kept for the second pass (every package's
// names must be known first: a template may name another package's picture).
struct PackageParts
{
    std::vector<GuiDocument> gui;
    // The asset's place for messages, with its clip in prebuilt form; a clip stored as XML is
    // converted before it is put here.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> clips;
};

// Adds one package's asset names and string numbers to the catalogue and, when parts is not null,
// copies out its GUI documents and clips. They are copied because bytes belongs to the caller,
// whose buffer lasts for one package only. The first strings asset or clip that does not read ends
// the package with false and sets error; what was added before it stays in the catalogue.
bool ReadPackage(const std::string& file, const std::vector<uint8_t>& bytes, Catalogue& catalogue,
                 PackageParts* parts, std::string& error)
{
    pkg::PackageView view;
    const pkg::ParseStatus status = view.Parse(bytes.data(), bytes.size());
    if (status != pkg::ParseStatus::Ok)
    {
        error = file + ": not a readable package";
        return false;
    }
    const size_t profile = view.SelectProfile("profile1");
    for (size_t i = 0; i < view.AssetCount(); ++i)
    {
        const std::string id = RecordName(view, profile, i, pkg::DescriptionRecord::kId);
        const std::string type = RecordName(view, profile, i, pkg::DescriptionRecord::kType);
        const std::string dataFile = RecordName(view, profile, i, pkg::DescriptionRecord::kFile);
        // A Gui asset can use both: the first block is labelled with the record's first file name,
        // the second with kFile2. Strings and clips are read from the first alone.
        pkg::BlockRef blocks[2];
        const size_t count = view.Blocks(profile, i, blocks);
        const std::string where = file + " asset \"" + id + "\"";
        for (const TypeKind& row : kTypeKinds)
            if (type == row.type)
                catalogue.names[row.kind].insert(id);
        // The stored file name, not the type, tells prebuilt data from source XML. A name shorter
        // than three characters simply compares unequal.
        const bool prebuilt = dataFile.compare(0, 3, "_b_") == 0;
        if (type == "Strings" || type == "Strings.2")
        {
            Catalogue::StringsAsset strings;
            strings.where = where;
            if (count == 0 ||
                !ReadStringsAsset(view.Data() + blocks[0].offset, blocks[0].size, prebuilt, strings))
            {
                error = where + ": the strings do not read";
                return false;
            }
            catalogue.strings.push_back(std::move(strings));
        }
        else if (type == "Gui" && parts != nullptr)
        {
            const std::string templatesFile = RecordName(view, profile, i, pkg::DescriptionRecord::kFile2);
            for (size_t b = 0; b < count; ++b)
                parts->gui.push_back(
                    {where + " (" + (b == 0 ? dataFile : templatesFile) + ")",
                     std::string(reinterpret_cast<const char*>(view.Data() + blocks[b].offset),
                                 blocks[b].size)});
        }
        else if (type == "Clip" && parts != nullptr && count > 0)
        {
            const uint8_t* data = view.Data() + blocks[0].offset;
            // Both branches end in the same prebuilt form, so CheckClipData has one format to
            // read.
            std::vector<uint8_t> block;
            if (prebuilt)
                block.assign(data, data + blocks[0].size);
            else if (!ob::misc::anim::ClipsXmlParser(reinterpret_cast<const char*>(data), blocks[0].size,
                                                     block))
            {
                error = where + ": the clip does not read";
                return false;
            }
            parts->clips.emplace_back(where, std::move(block));
        }
    }
    return true;
}

// Checks one element, then its children; inStyles tells which of the two trees is being walked.
// Below "GUITemplates" only the direct children are styles, so deeper elements are visited without
// a look-up. Below "GUI" each element is tried against the template rules, the widget rules and
// its "text". stems holds further style ids whose image is settled at run time.
void CheckGuiNode(Checker& checker, const std::string& where, const pugi::xml_node& node,
                  const pugi::xml_node& styles, bool inStyles, const std::set<std::string>& stems)
{
    const std::string tag = node.name();
    const pugi::xml_node top = OuterWithId(node);
    if (inStyles && node.parent() == styles)
    {
        const std::string id = node.attribute("id").value();
        for (const ElementRule& rule : kStyleRules)
        {
            if (tag != rule.tag)
                continue;
            // Only the image is excused, because for these styles the stored value may be a stem
            // that is no asset by itself. For "hog_hint_lamp_button" the three sounds are still
            // looked up.
            if (std::strcmp(rule.attribute, "image") == 0 && tag == "button_template" &&
                (Among(std::begin(kStemButtonStyles), std::end(kStemButtonStyles), id) ||
                 stems.count(id) != 0))
                continue;
            if (const pugi::xml_attribute a = node.attribute(rule.attribute))
                checker.Name(where, ElementText(node, {}), rule.attribute, a.value(), rule.kind);
        }
    }
    else if (!inStyles)
    {
        // A template: a child of "GUI" or of a "gui_group" below it.
        const std::string parent = node.parent().name();
        // The id rules come on top of the tag rules below, so one element can be checked by both.
        if (parent == "GUI" || parent == "gui_group")
            for (const TemplateRule& rule : kGuiTemplateRules)
                if (std::strcmp(node.attribute("id").value(), rule.id) == 0)
                    if (const pugi::xml_attribute a = node.attribute(rule.attribute))
                        checker.Name(where, ElementText(node, top), rule.attribute, a.value(), rule.kind);
        for (const ElementRule& rule : kGuiElementRules)
            if (tag == rule.tag)
                if (const pugi::xml_attribute a = node.attribute(rule.attribute))
                    checker.Name(where, ElementText(node, top), rule.attribute, a.value(), rule.kind);
        if (const pugi::xml_attribute text = node.attribute("text"))
            checker.TextStrings(where, ElementText(node, top), "text", text.value());
    }
    for (const pugi::xml_node& child : node.children())
        if (child.type() == pugi::node_element)
            CheckGuiNode(checker, where, child, styles, inStyles, stems);
}

} // namespace

// Gives the word Describe prints for a kind. The switch has no default, so a compiler with that
// warning on can point out a new kind that has no word; the last line answers for a value outside
// the enumerators.
const char* KindName(Kind kind)
{
    switch (kind)
    {
    case Kind::Image:
        return "image";
    case Kind::Clip:
        return "clip";
    case Kind::Font:
        return "font";
    case Kind::Sound:
        return "sound";
    case Kind::Particles:
        return "particle system";
    case Kind::String:
        return "string";
    case Kind::Gui:
        return "GUI asset";
    }
    return "name";
}

// find is used because operator[] would add an entry and cannot be called on a const map. A kind
// with no entry at all answers false, just as an unknown name does.
bool Catalogue::Has(Kind kind, const std::string& name) const
{
    const auto it = names.find(kind);
    return it != names.end() && it->second.count(name) != 0;
}

// Blocks with an empty code add no language. When no table names one, the set holds the empty code
// alone, so it is never empty and LanguagesWithout runs its loop at least once, even for a
// catalogue without strings.
std::set<std::string> Catalogue::Languages() const
{
    std::set<std::string> languages;
    for (const StringsAsset& asset : strings)
        for (const auto& [code, numbers] : asset.blocks)
            if (!code.empty())
                languages.insert(code);
    if (languages.empty())
        languages.insert(std::string());
    return languages;
}

// Lists the languages in which no strings asset holds the number. With one asset of blocks "en"
// {1, 2} and "de" {1}, number 1 gives an empty list, number 2 gives "de" and number 3 gives both.
// One asset that holds the number is enough for a language.
std::vector<std::string> Catalogue::LanguagesWithout(int32_t number) const
{
    std::vector<std::string> without;
    for (const std::string& language : Languages())
    {
        bool found = false;
        for (const StringsAsset& asset : strings)
        {
            if (asset.blocks.empty())
                continue;
            // An asset without a block for the language is read through its first block, and so
            // the single unnamed block of a source table counts for each language. When the
            // language has a block of its own, only that one is asked: a number it lacks is not
            // made up for by the first.
            const auto* chosen = &asset.blocks.front();
            for (const auto& block : asset.blocks)
                if (block.first == language)
                {
                    chosen = &block;
                    break;
                }
            found = found || chosen->second.count(number) != 0;
        }
        if (!found)
            without.push_back(language);
    }
    return without;
}

// Builds the one line shown for a finding; attribute already includes the value, as in
// image="shop_bg". For a string, an empty language list means that it is missing everywhere, as
// StringId arranges. Otherwise the lacking languages are quoted, as in: names string 120, which
// the strings tables lack in "de".
std::string Describe(const Finding& finding)
{
    std::string text = finding.where + ": " + finding.element + ": " + finding.attribute + " names ";
    if (finding.kind == Kind::String)
    {
        text += "string " + finding.name;
        if (finding.languages.empty())
            return text + ", which no strings table holds";
        text += ", which the strings tables lack in";
        for (const std::string& language : finding.languages)
            text += " \"" + language + "\"";
        return text;
    }
    return text + "the " + KindName(finding.kind) + " \"" + finding.name + "\", which no package holds";
}

// Looks up one reference and records a finding when it fails. An empty value names nothing and is
// neither counted nor reported, so callers may pass the value of an attribute that is absent,
// which pugixml gives as an empty string. String references go on to StringNumber and are counted
// in StringId.
void Checker::Name(const std::string& where, const std::string& element, const std::string& attribute,
                   const std::string& value, Kind kind)
{
    if (value.empty())
        return;
    if (kind == Kind::String)
    {
        StringNumber(where, element, attribute, value);
        return;
    }
    ++m_Checked;
    // The engine cuts template names at 87 bytes; a longer one cannot name an asset.
    if (!m_Catalogue.Has(kind, value))
        m_Findings.push_back({where, element, attribute + "=\"" + value + "\"", kind, value, {}});
}

// Counts and checks one string number. value is the text as written and serves only the message,
// while number is what gets looked up: for the text "Buy $12" they are "Buy $12" and 12.
void Checker::StringId(const std::string& where, const std::string& element, const std::string& attribute,
                       const std::string& value, uint32_t number)
{
    ++m_Checked;
    std::vector<std::string> without = m_Catalogue.LanguagesWithout(static_cast<int32_t>(number));
    // LanguagesWithout takes its list from Languages() without repeats, so equal sizes mean that
    // each language lacks the number. With a single language a miss is therefore always reported
    // as held by no table.
    if (without.size() == m_Catalogue.Languages().size())
        without.clear(); // in none: the line says no table holds it
    else if (without.empty())
        return;
    m_Findings.push_back(
        {where, element, attribute + "=\"" + value + "\"", Kind::String, std::to_string(number), without});
}

// Takes a value as a string number only when it is one to nine digits long and not 0; anything
// else is ordinary text and is not counted. Nine digits reach 999999999, which fits in 32 bits, so
// std::stoul cannot throw and the cast loses nothing.
void Checker::StringNumber(const std::string& where, const std::string& element, const std::string& attribute,
                           const std::string& value)
{
    if (value.empty() || value.size() > 9 ||
        !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return;
    const uint32_t number = static_cast<uint32_t>(std::stoul(value));
    if (number != 0)
        StringId(where, element, attribute, value, number);
}

// Finds the references inside a longer text. In "$$5 or $12" the doubled dollar is a plain sign,
// so the 5 after it is text and only 12 is looked up. A number that stands twice in the text is
// counted twice.
void Checker::TextStrings(const std::string& where, const std::string& element, const std::string& attribute,
                          const std::string& text)
{
    // As Localize reads: "$$" is a dollar, "$" and digits a number (0 none), anything else as it is.
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '$')
            continue;
        if (i + 1 < text.size() && text[i + 1] == '$')
        {
            // Moves to the second dollar, which the loop's own step then passes; otherwise that
            // dollar would open a reference with the digits behind it.
            ++i;
            continue;
        }
        uint32_t number = 0;
        size_t j = i + 1;
        for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j)
            number = number * 10u + static_cast<uint32_t>(text[j] - '0');
        if (number != 0)
            StringId(where, element, attribute, text, number);
        // Leaves i on the last digit, or on the "$" itself when no digit follows, so that the loop
        // goes on with the next character.
        i = j - 1;
    }
}

// Passes the literals that contain a "$" to TextStrings, with the file and line as their place.
// The loop steps over a whole token at a time, so the newlines inside a block comment or raw
// string are added to line by hand; without that, the places after it would be too low.
void Checker::CheckCodeFile(const std::string& where, const std::string& text)
{
    // A small lexer: comments, character literals and raw strings are stepped over; each ordinary
    // string literal (any prefix) is read to its closing quote, escapes kept as written.
    size_t line = 1;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '\n')
            ++line;
        else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/')
            while (i + 1 < text.size() && text[i + 1] != '\n')
                ++i;
        else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*')
        {
            // An unclosed comment is taken to reach the end of the text.
            const size_t end = text.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? text.size() : end + 2;
            line += static_cast<size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(i),
                                                   text.begin() + static_cast<std::ptrdiff_t>(stop), '\n'));
            // One before the stop, because the loop's increment follows.
            i = stop - 1;
        }
        else if (c == '\'')
        {
            // A digit separator (1'000) is no literal; a character literal ends at its quote.
            if (i > 0 && std::isdigit(static_cast<unsigned char>(text[i - 1])) != 0 &&
                !(i > 1 && text[i - 2] == 'u' && text[i - 1] == '8'))
                continue;
            // Character literals have to be stepped over because of '"', whose quote would
            // otherwise open a string. The character after a backslash is skipped without a test,
            // so an escaped quote does not end the literal.
            for (++i; i < text.size() && text[i] != '\'' && text[i] != '\n'; ++i)
                if (text[i] == '\\')
                    ++i;
        }
        else if (c == '"')
        {
            // Only an R directly before the quote makes a raw string, and its contents are not
            // searched for references.
            if (i > 0 && text[i - 1] == 'R')
            {
                // R"delim( ... )delim"
                const size_t open = text.find('(', i);
                if (open == std::string::npos)
                    return;
                // The closing text repeats the delimiter: for R"x( it is )x", so a plain quote
                // inside does not end the literal. An empty delimiter gives )".
                const std::string close = ")" + text.substr(i + 1, open - i - 1) + "\"";
                const size_t end = text.find(close, open);
                const size_t stop = end == std::string::npos ? text.size() : end + close.size();
                line +=
                    static_cast<size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(i),
                                                   text.begin() + static_cast<std::ptrdiff_t>(stop), '\n'));
                i = stop - 1;
                continue;
            }
            std::string literal;
            for (++i; i < text.size() && text[i] != '"' && text[i] != '\n'; ++i)
            {
                // Adds the backslash and then, below, the character after it untested, so an
                // escaped quote stays part of the literal.
                if (text[i] == '\\' && i + 1 < text.size())
                    literal += text[i++];
                literal += text[i];
            }
            if (literal.find('$') != std::string::npos)
                TextStrings(where + ":" + std::to_string(line), "a string literal", "text", literal);
        }
    }
}

// Checks one document, which may hold styles, widgets or both as top elements; one with neither
// passes without a look-up. Text that does not parse becomes an error, which is counted apart from
// the missing names.
void Checker::CheckGuiDocument(const std::string& where, const std::string& text)
{
    pugi::xml_document doc;
    if (!Parse(doc, text))
    {
        Error(where + ": the document does not read as XML");
        return;
    }
    const pugi::xml_node styles = doc.child("GUITemplates");
    const pugi::xml_node gui = doc.child("GUI");
    if (styles)
        CheckGuiNode(*this, where, styles, styles, true, m_StemStyles);
    if (gui)
        CheckGuiNode(*this, where, gui, styles, false, m_StemStyles);
}

// Collects the button styles that the run-time templates use, so that CheckGuiNode can excuse
// their images. A document that does not parse is left without a message here, since
// CheckGuiDocument reports it.
void Checker::NoteRunTimeButtons(const std::string& text)
{
    pugi::xml_document doc;
    if (!Parse(doc, text))
        return;
    // find_node searches the whole tree and returns the first element with the id. Without a "GUI"
    // element, or without the template, it returns an empty node and nothing is noted.
    for (const char* id : kStemButtonTemplates)
        if (const pugi::xml_node t = doc.child("GUI").find_node(
                [&](const pugi::xml_node& n) { return std::strcmp(n.attribute("id").value(), id) == 0; }))
            if (const pugi::xml_attribute style = t.attribute("button_template"))
                m_StemStyles.insert(style.value());
}

// Looks up what each node of a prebuilt clip names: a picture, a nested clip, a particle system or
// a text's font, and then the sounds set on the node, whatever its kind. A block that does not
// read is an error, and none of its names are checked.
void Checker::CheckClipData(const std::string& where, const uint8_t* data, size_t size)
{
    namespace anim = ob::misc::anim;
    anim::ClipDocument document;
    std::string error;
    if (!anim::ReadClipData(data, size, document, error))
    {
        Error(where + ": the clip does not read: " + error);
        return;
    }
    for (const anim::ClipNode& node : document.m_Nodes)
    {
        // Only a label for messages, which shows any kind without a row here as "path".
        const std::string element = "<" +
                                    std::string(node.m_Kind == anim::kClipNodeImage      ? "image"
                                                : node.m_Kind == anim::kClipNodeClip     ? "clip"
                                                : node.m_Kind == anim::kClipNodeText     ? "text"
                                                : node.m_Kind == anim::kClipNodeParticle ? "particle"
                                                                                         : "path") +
                                    " id=\"" + std::string(node.m_Id.View()) + "\">";
        const std::string resource(node.m_ResourceId.View());
        if (node.m_Kind == anim::kClipNodeImage)
            Name(where, element, "i_id", resource, Kind::Image);
        else if (node.m_Kind == anim::kClipNodeClip)
            Name(where, element, "clip_id", resource, Kind::Clip);
        else if (node.m_Kind == anim::kClipNodeParticle)
            Name(where, element, "p_id", resource, Kind::Particles);
        else if (node.m_Kind == anim::kClipNodeText)
            Name(where, element, "ft", std::string(node.m_Font.View()), Kind::Font);
        for (const anim::SoundPoint& sound : node.m_Sounds)
            Name(where, element, "sd", std::string(sound.m_Id.View()), Kind::Sound);
    }
}

// Checks a scene's pictures, clips and label strings at any depth below "objects". Elements with
// other tags are still walked, because their label and their children count too.
void Checker::CheckLevelFile(const std::string& where, const std::string& text)
{
    pugi::xml_document doc;
    if (!Parse(doc, text))
    {
        Error(where + ": the file does not read as XML");
        return;
    }
    const pugi::xml_node scene = doc.child("scene");
    if (!scene)
        return; // the level's own file names scenes, not assets
    struct Walk
    {
        // Both members refer to objects of the enclosing call, so a Walk must not outlive it. A
        // named struct can call itself for the children, which a plain lambda cannot do by name.
        Checker& checker;
        const std::string& where;
        void operator()(const pugi::xml_node& node, const pugi::xml_node& top) const
        {
            const std::string tag = node.name();
            const std::string element = ElementText(node, top);
            if (tag == "image")
                checker.Name(where, element, "image_id", node.attribute("image_id").value(), Kind::Image);
            else if (tag == "clip")
                checker.Name(where, element, "clip_id", node.attribute("clip_id").value(), Kind::Clip);
            // A hidden object's name is the string its label's leading digits give (Game/Hog/HogHuds.cpp).
            if (const pugi::xml_attribute label = node.attribute("label"))
                checker.StringNumber(where, element, "label", label.value());
            for (const pugi::xml_node& child : node.children())
                if (child.type() == pugi::node_element)
                    (*this)(child, top ? top : child);
        }
    };
    const pugi::xml_node objects = scene.child("objects");
    // Each direct child is its own holder, so messages about it carry no "in" part, while messages
    // about the elements below it name it.
    for (const pugi::xml_node& object : objects.children())
        if (object.type() == pugi::node_element)
            Walk{*this, where}(object, object);
}

// Applies kDescriptionRules at any depth. The nearest element whose tag begins with "NEW_" is the
// holder named in messages; it is handed down through the recursion and starts out empty at the
// top.
void Checker::CheckDescriptionFile(const std::string& where, const std::string& text)
{
    pugi::xml_document doc;
    if (!Parse(doc, text))
    {
        Error(where + ": the file does not read as XML");
        return;
    }
    struct Walk
    {
        Checker& checker;
        const std::string& where;
        void operator()(const pugi::xml_node& node, const pugi::xml_node& entity) const
        {
            const std::string tag = node.name();
            // For "NEW_HOG" the first four characters match and the element becomes the owner of
            // all below it; "hint" keeps the entity passed from above.
            const pugi::xml_node owner = tag.compare(0, 4, "NEW_") == 0 ? node : entity;
            // A hint collection's own item shows its picture at the hint's upgrade level: the stem and
            // "_upgr_1" at the first (Game/Economy/CHogHint.cpp).
            if (tag == "hint" && node.parent().attribute("hint").as_bool())
            {
                // With image_id="lamp" the name looked up is "lamp_upgr_1". An empty value has to
                // be caught here, because with the suffix added it would no longer be empty and
                // Name would not pass over it.
                if (const pugi::xml_attribute a = node.attribute("image_id"); a && *a.value() != '\0')
                    checker.Name(where, ElementText(node, owner), "image_id (+\"_upgr_1\")",
                                 std::string(a.value()) + "_upgr_1", Kind::Image);
            }
            for (const ElementRule& rule : kDescriptionRules)
            {
                // The bare stem is not looked up as a picture of its own. The skip goes by the tag
                // alone, whatever the parent is; the string rules still apply to the element.
                if (tag == "hint" && std::strcmp(rule.attribute, "image_id") == 0)
                    continue;
                if (rule.tag[0] != '\0' && tag != rule.tag)
                    continue;
                if (const pugi::xml_attribute a = node.attribute(rule.attribute))
                    checker.Name(where, ElementText(node, owner), rule.attribute, a.value(), rule.kind);
            }
            for (const pugi::xml_node& child : node.children())
                if (child.type() == pugi::node_element)
                    (*this)(child, owner);
        }
    };
    for (const pugi::xml_node& top : doc.children())
        if (top.type() == pugi::node_element)
            Walk{*this, where}(top, pugi::xml_node());
}

// where goes into the messages, while relative is what the file patterns are matched with. They
// differ: a file shown as "properties/shop.xml" is matched as "shop.xml".
void Checker::CheckPropertyFile(const std::string& where, const std::string& relative,
                                const std::string& text)
{
    pugi::xml_document doc;
    if (!Parse(doc, text))
    {
        Error(where + ": the file does not read as XML");
        return;
    }
    // The query yields the elements of all depths, the root included, so a rule does not say where
    // its element stands.
    for (const pugi::xpath_node& found : doc.select_nodes("//*"))
    {
        const pugi::xml_node node = found.node();
        const std::string tag = node.name();
        const pugi::xml_node top = OuterWithId(node);
        for (const PropertyRule& rule : kPropertyRules)
            if ((tag == rule.tag || std::strcmp(rule.tag, "*") == 0) && FileMatches(rule.file, relative))
                if (const pugi::xml_attribute a = node.attribute(rule.attribute))
                    Name(where, ElementText(node, top), rule.attribute, a.value(), rule.kind);
        // A whole "$NNN" value is a string reference wherever it stands.
        for (const pugi::xml_attribute& a : node.attributes())
        {
            // The digits must fill the rest of the value: "$12" is looked up, "$12 off" is taken
            // as plain text. A Kind::String rule turns "$12" away in StringNumber, so the same
            // value is not counted twice.
            const std::string value = a.value();
            if (value.size() > 1 && value[0] == '$' &&
                std::all_of(value.begin() + 1, value.end(), [](char c) { return c >= '0' && c <= '9'; }))
                TextStrings(where, ElementText(node, top), a.name(), value);
        }
    }
}

// Runs the checks in turn and appends to out and err without clearing them. The result is 1 when a
// name is missing or a file does not read, otherwise that of the layout check, or 0 when it was
// not asked for.
int RunContentCheck(const Options& options, std::string& out, std::string& err)
{
    Catalogue catalogue;
    PackageParts parts;
    const fs::path content(options.content);
    // Problems met while finding and reading files and packages. Those met inside a document are
    // kept by the checker, and both go into the summary's unreadable count.
    std::vector<std::string> errors;
    std::error_code ec;

    std::vector<fs::path> packages;
    // With an error_code a folder that cannot be opened gives an empty loop instead of an
    // exception, and the empty list is reported below.
    for (const fs::directory_entry& entry : fs::directory_iterator(content / "packages", ec))
        if (entry.is_regular_file() && Lower(entry.path().extension().string()) == ".pkg")
            packages.push_back(entry.path());
    // A directory is listed in no fixed order; sorting keeps the order of the messages the same
    // from run to run.
    std::sort(packages.begin(), packages.end());
    if (packages.empty())
        errors.push_back(options.content + "/packages: no package to check against");
    for (const fs::path& path : packages)
    {
        std::vector<uint8_t> bytes;
        std::string error;
        const std::string name = path.filename().string();
        if (!os::ReadWholeFile(path.string(), bytes))
            errors.push_back(name + ": does not read");
        else if (!ReadPackage(name, bytes, catalogue, &parts, error))
            errors.push_back(error);
    }

    Checker checker(catalogue);
    // This needs a full pass before any document is checked, since a style can come earlier than
    // the template that uses it, or stand in another package.
    for (const GuiDocument& document : parts.gui)
        checker.NoteRunTimeButtons(document.text);
    std::set<std::string> seen; // a style document shared by many assets is checked once
    for (const GuiDocument& document : parts.gui)
    {
        // The key leaves out the package and the asset: two assets whose places both end in "
        // (styles.xml)" and whose texts agree give one key, and findings carry the first asset's
        // place. The same file name with another text is still checked.
        const std::string key = document.where.substr(document.where.find(" (")) + document.text;
        if (seen.insert(key).second)
            checker.CheckGuiDocument(document.where, document.text);
    }
    for (const auto& [where, block] : parts.clips)
        checker.CheckClipData(where, block.data(), block.size());

    // The XML files of a folder, in path order, hidden entries left out.
    auto xmlFiles = [&](const fs::path& root)
    {
        std::vector<fs::path> files;
        // The iterator reports through ec, and a failure ends the walk. A folder that does not
        // exist thus gives an empty list and no message, unlike the source folders further down.
        for (auto it = fs::recursive_directory_iterator(root, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        {
            const std::string leaf = it->path().filename().string();
            if (!leaf.empty() && leaf[0] == '.')
            {
                // Without this the walk would still go down into a hidden folder whose own entry
                // is left out.
                if (it->is_directory())
                    it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file() && Lower(it->path().extension().string()) == ".xml")
                files.push_back(it->path());
        }
        ec.clear();
        std::sort(files.begin(), files.end());
        return files;
    };
    // Fills the one string the loops below share. A failure is noted and the file passed over, so
    // the run goes on with the others.
    auto read = [&](const fs::path& path, std::string& text)
    {
        if (os::ReadWholeFile(path.string(), text))
            return true;
        errors.push_back(path.string() + ": does not read");
        return false;
    };
    std::string text;
    for (const fs::path& path : xmlFiles(content / "levels"))
        if (read(path, text))
            checker.CheckLevelFile(fs::relative(path, content).generic_string(), text);
    for (const fs::path& path : xmlFiles(content / "properties"))
        if (read(path, text))
            checker.CheckPropertyFile(fs::relative(path, content).generic_string(),
                                      fs::relative(path, content / "properties").generic_string(), text);
    // The game reads the server's resource files as it reads its own properties.
    for (const fs::path& path : xmlFiles(content / "serverdata" / "game" / "res"))
        if (read(path, text))
            checker.CheckPropertyFile(fs::relative(path, content).generic_string(),
                                      "res/" + path.filename().generic_string(), text);
    if (!options.descriptions.empty())
        for (const fs::path& path : xmlFiles(options.descriptions))
            if (read(path, text))
                checker.CheckDescriptionFile(path.string(), text);

    for (const std::string& folder : options.code)
    {
        std::vector<fs::path> sources;
        for (auto it = fs::recursive_directory_iterator(folder, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        {
            // Folders named "tests" are not entered, so references in their sources need no entry
            // in the packages. Only folders are tested by name here.
            const std::string leaf = it->path().filename().string();
            if (it->is_directory() && (leaf == "tests" || (!leaf.empty() && leaf[0] == '.')))
                it.disable_recursion_pending();
            else if (it->is_regular_file() &&
                     (it->path().extension() == ".cpp" || it->path().extension() == ".h"))
                sources.push_back(it->path());
        }
        // A walk that fails is an error, yet the sources found before it are still checked.
        if (ec)
            errors.push_back(folder + ": the source folder does not read");
        ec.clear();
        std::sort(sources.begin(), sources.end());
        // Places are written from the folder's parent: with the folder "src/Game" a source reads
        // as "Game/Map/x.cpp".
        for (const fs::path& path : sources)
            if (read(path, text))
                checker.CheckCodeFile(fs::relative(path, fs::path(folder).parent_path()).generic_string(),
                                      text);
    }

    for (const std::string& error : errors)
        err += "contentcheck: " + error + "\n";
    for (const std::string& error : checker.Errors())
        err += "contentcheck: " + error + "\n";
    for (const Finding& finding : checker.Findings())
        err += "contentcheck: " + Describe(finding) + "\n";
    // Runs whatever was found above and writes its own messages. Its status matters only when all
    // names were found, as missing names or unreadable files already give 1.
    int layoutStatus = 0;
    if (options.layout)
        layoutStatus = RunLayoutCheck(options, out, err);
    const size_t unreadable = errors.size() + checker.Errors().size();
    const std::string checked = std::to_string(checker.NamesChecked()) + " names checked against " +
                                std::to_string(packages.size()) + " packages";
    if (unreadable + checker.Findings().size() != 0)
    {
        err +=
            "contentcheck: " + checked + ": " + std::to_string(checker.Findings().size()) + " missing, " +
            std::to_string(unreadable) +
            " unreadable file(s); add the asset or string to a package (tools/contentgen) or mend the name\n";
        return 1;
    }
    out += "contentcheck: " + checked +
           " (GUI templates, clips, levels, properties, descriptions, code): all found\n";
    return layoutStatus;
}

namespace
{

// The languages of the content's strings tables ("" alone when no table has language blocks).
std::vector<std::string> ContentLanguages(const std::string& content)
{
    // Reads the packages again, as only the content's path is at hand, and passes null for parts
    // so that no documents are kept. Errors are dropped here; RunContentCheck reports the same
    // ones from its own reading.
    Catalogue catalogue;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(content) / "packages", ec))
    {
        std::vector<uint8_t> bytes;
        std::string error;
        if (entry.is_regular_file() && Lower(entry.path().extension().string()) == ".pkg" &&
            os::ReadWholeFile(entry.path().string(), bytes))
            ReadPackage(entry.path().filename().string(), bytes, catalogue, nullptr, error);
    }
    const std::set<std::string> languages = catalogue.Languages();
    return {languages.begin(), languages.end()};
}

// The string a value names: "$NNN" or a whole number; a hidden object's "label" by its leading
// digits (Game/Hog/HogHuds.cpp). 0 when none.
int32_t StringOf(const std::string& attribute, const std::string& value)
{
    // "$120" and "120" both give 120 and a lone "$" gives 0. "12 lamps" gives 12 under "label" but
    // 0 under any other attribute, where the digits must reach the end. At most nine digits are
    // read, so the result fits in an int32_t.
    size_t start = !value.empty() && value[0] == '$' ? 1 : 0;
    size_t end = start;
    while (end < value.size() && end - start < 9 && value[end] >= '0' && value[end] <= '9')
        ++end;
    if (end == start || (end != value.size() && attribute != "label"))
        return 0;
    return static_cast<int32_t>(std::stol(value.substr(start, end - start)));
}

// The strings the content gives as names and as descriptions: what a label the game fills at run
// time can show at its longest.
// The kind of name an element's attribute gives: told by the element's tag, else its nearest
// ancestor's, else the file's path.
std::string ElementNameKind(const pugi::xml_node& element, const std::string& path)
{
    // The nearest answer wins: once the element's own tag has a kind, no ancestor is asked. An
    // empty answer moves the search one level up and, past the root, to the path.
    for (pugi::xml_node node = element; node && node.type() == pugi::node_element; node = node.parent())
        if (std::string kind = NameKind(node.name()); !kind.empty())
            return kind;
    return NameKind(path);
}

// The people's names the server's data gives (friends, random users, an event's rivals): the
// content's own JSON, read for its "name" values only.
void PeopleNames(const Options& options, std::vector<std::string>& names)
{
    // Takes 1 to 200 characters without a quote or backslash, so a name written with an escape is
    // passed over. From "name": "Rival" the captured part is Rival. Being static, the expression
    // is compiled once.
    static const std::regex kName("\"name\"\\s*:\\s*\"([^\"\\\\]{1,200})\"");
    std::error_code ec;
    const fs::path folder = fs::path(options.content) / "serverdata";
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    {
        std::string text;
        if (!it->is_regular_file() || Lower(it->path().extension().string()) != ".json" ||
            !os::ReadWholeFile(it->path().string(), text))
            continue;
        // Group 1 is the name without its quotes. Repeated names are kept as they come.
        for (auto m = std::sregex_iterator(text.begin(), text.end(), kName); m != std::sregex_iterator(); ++m)
            names.push_back((*m)[1].str());
    }
}

// Sorts the string numbers found in the content's XML into names and texts by the attribute that
// holds them, and files the names under their kind as well. The results are added to what the
// caller's containers already hold. Files that do not read or parse are passed over without a
// message.
void ContentStrings(const Options& options, std::set<int32_t>& names, std::set<int32_t>& texts,
                    std::map<std::string, std::set<int32_t>>& kinds)
{
    // The two lists share no entry, so an attribute is either a name or a description. A number
    // can still reach both sets through different attributes.
    static const std::set<std::string> kNames = {"name",     "name_id",      "title",
                                                 "title_id", "title_sre_id", "label"};
    static const std::set<std::string> kTexts = {"descr",     "descr_id", "description", "description_sre_id",
                                                 "end_descr", "info"};
    std::vector<fs::path> folders = {fs::path(options.content) / "properties",
                                     fs::path(options.content) / "levels",
                                     fs::path(options.content) / "serverdata" / "game" / "res"};
    if (!options.descriptions.empty())
        folders.emplace_back(options.descriptions);
    for (const fs::path& folder : folders)
    {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(folder, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        {
            std::string text;
            pugi::xml_document doc;
            if (!it->is_regular_file() || Lower(it->path().extension().string()) != ".xml" ||
                !os::ReadWholeFile(it->path().string(), text) || !Parse(doc, text))
                continue;
            for (const pugi::xpath_node& found : doc.select_nodes("//*"))
                for (const pugi::xml_attribute& a : found.node().attributes())
                {
                    const std::string attribute = a.name();
                    const bool name = kNames.count(attribute) != 0,
                               description = kTexts.count(attribute) != 0;
                    if (!name && !description)
                        continue;
                    const int32_t number = StringOf(attribute, a.value());
                    // StringOf gives 0 for plain text, so only values that name a string get past
                    // here.
                    if (number <= 0)
                        continue;
                    (name ? names : texts).insert(number);
                    // Keeps fs::relative from throwing; on failure the path comes back empty and
                    // the kind rests on the tags.
                    std::error_code relativeError;
                    if (name)
                        if (const std::string kind = ElementNameKind(
                                found.node(),
                                fs::relative(it->path(), folder, relativeError).generic_string());
                            !kind.empty())
                            kinds[kind].insert(number);
                }
        }
    }
}

} // namespace

// Gathers the input of the layout check, runs it and words its report. The result is 0 without
// faults and errors, and also with faults alone when layoutReportOnly is set; an error gives 1 in
// both modes.
int RunLayoutCheck(const Options& options, std::string& out, std::string& err)
{
    LayoutOptions layout;
    layout.content = options.content;
    layout.languages = ContentLanguages(options.content);
    ContentStrings(options, layout.nameStrings, layout.textStrings, layout.kindStrings);
    // operator[] creates the "person" entry, so it exists even when no name is found.
    PeopleNames(options, layout.kindNames["person"]);
    const LayoutReport report = CheckContentLayouts(layout);
    for (const std::string& error : report.errors)
        err += "contentcheck: layout: " + error + "\n";
    std::string listed;
    for (const std::string& fault : report.faults)
        listed += fault + "\n";
    // The faults go either to err, a line each, or to the report file. With a report path the file
    // is written even for an empty list, so it does not keep the faults of an earlier run.
    if (options.layoutReport.empty())
        for (const std::string& fault : report.faults)
            err += "contentcheck: layout: " + fault + "\n";
    else if (!os::WriteFileAtomic(options.layoutReport, listed.data(), listed.size(), 0644))
        err += "contentcheck: layout: " + options.layoutReport + ": does not write\n";
    // Joins the sizes, as in "800 x 600 and 1024 x 768". This function does not set layout.screens
    // itself.
    std::string screens;
    for (const Screen& screen : layout.screens)
        screens += (screens.empty() ? "" : " and ") + std::to_string(screen.width) + " x " +
                   std::to_string(screen.height);
    const std::string counted = std::to_string(report.windows) + " window templates at " + screens + " and " +
                                std::to_string(report.templates) + " other templates laid out";
    if (report.faults.empty() && report.errors.empty())
    {
        out +=
            "contentcheck: layout: " + counted + ": every text fits, every widget stands inside its parent\n";
        return 0;
    }
    err += "contentcheck: layout: " + counted + ": " + std::to_string(report.faults.size()) + " fault(s), " +
           std::to_string(report.errors.size()) + " error(s)" +
           (options.layoutReport.empty() ? "" : ", listed in " + options.layoutReport) +
           (options.layoutReportOnly ? " (reported only)" : "; mend the templates (tools/contentgen)") + "\n";
    // Faults alone are forgiven in report-only mode; errors are not, because they mean that the
    // check itself could not be carried out in full.
    return options.layoutReportOnly && report.errors.empty() ? 0 : 1;
}

} // namespace tools::contentcheck
