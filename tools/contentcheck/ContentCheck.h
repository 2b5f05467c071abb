#pragma once
// The content check: every name a GUI template, clip, level, description or property file gives for
// an image, clip, font, sound or string must be held by one of the built packages. The content build
// runs it over the built content folder and fails on the first run that finds a missing name.
//
// Only names the engine or the game look up as they stand are checked. Names the game makes at run
// time from a stem (the event button's picture, the hint buttons' upgrade pictures), names it
// replaces (the sale button's picture) and optional pictures it looks for before it uses them are
// left alone; docs/packager.md lists what is read where.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tools::contentcheck
{

enum class Kind
{
    Image,
    Clip,
    Font,
    Sound,
    Particles,
    String,
    // A GUI asset, which the game loads by the name of the template it holds.
    Gui,
};
const char* KindName(Kind kind);

// What the packages hold, by the kind the engine's look-ups ask for.
struct Catalogue
{
    std::map<Kind, std::set<std::string>> names;
    // Each strings asset's language blocks ("" for one block for every language): the numbers each holds.
    struct StringsAsset
    {
        std::string where;
        std::vector<std::pair<std::string, std::set<int32_t>>> blocks;
    };
    std::vector<StringsAsset> strings;

    bool Has(Kind kind, const std::string& name) const;
    // The language codes of the tables' blocks ("" alone when no block has one).
    std::set<std::string> Languages() const;
    // The languages in which no table gives the number, as the strings factory picks a table's block
    // (the language's own, else its first block). Empty when the number is found in every language.
    std::vector<std::string> LanguagesWithout(int32_t number) const;
};

struct Finding
{
    std::string where;     // the file or package asset
    std::string element;   // the element that names it, with its template or object
    std::string attribute; // attribute="value" as written
    Kind kind = Kind::Image;
    std::string name;                   // the missing name (a string's number)
    std::vector<std::string> languages; // a string held in some languages only: those without it
};
// One line: where: element: attribute names a <kind> "<name>" that no package holds.
std::string Describe(const Finding& finding);

class Checker
{
public:
    explicit Checker(const Catalogue& catalogue) : m_Catalogue(catalogue) {}

    // Before the GUI documents: the templates of the buttons the game makes its own picture names for
    // (the event and sale buttons) mark their button styles' images as stems.
    void NoteRunTimeButtons(const std::string& text);
    // A document of a GUI asset (the templates or the style templates), as stored.
    void CheckGuiDocument(const std::string& where, const std::string& text);
    // A clip's nodes: images, nested clips, particle systems, fonts and sounds.
    void CheckClipData(const std::string& where, const uint8_t* data, size_t size);
    // A level file (scenes: images, clips, the objects' name strings).
    void CheckLevelFile(const std::string& where, const std::string& text);
    // A description XML file (the converter's input).
    void CheckDescriptionFile(const std::string& where, const std::string& text);
    // A file under properties/; relative is its path below properties/ ("map/Blockers.xml").
    void CheckPropertyFile(const std::string& where, const std::string& relative, const std::string& text);

    // A C++ source of the game: its string literals' "$NNN" references (the texts it localizes, such
    // as a condition row's format or a label's suffix); comments are left out.
    void CheckCodeFile(const std::string& where, const std::string& text);

    // A document that does not read is reported as an error, not a finding.
    const std::vector<Finding>& Findings() const { return m_Findings; }
    const std::vector<std::string>& Errors() const { return m_Errors; }
    size_t NamesChecked() const { return m_Checked; }

    // Exposed for the walkers: checks one name and records a finding when it is missing.
    void Name(const std::string& where, const std::string& element, const std::string& attribute,
              const std::string& value, Kind kind);
    // "$NNN" references inside a text, as the strings factory's Localize reads them.
    void TextStrings(const std::string& where, const std::string& element, const std::string& attribute,
                     const std::string& text);
    // A whole value that is a string number ("0" and empty mean none).
    void StringNumber(const std::string& where, const std::string& element, const std::string& attribute,
                      const std::string& value);
    void Error(std::string text) { m_Errors.push_back(std::move(text)); }

private:
    void StringId(const std::string& where, const std::string& element, const std::string& attribute,
                  const std::string& value, uint32_t number);

    const Catalogue& m_Catalogue;
    std::set<std::string> m_StemStyles;
    std::vector<Finding> m_Findings;
    std::vector<std::string> m_Errors;
    size_t m_Checked = 0;
};

struct Options
{
    std::string content;           // the built content folder: packages/, levels/, properties/
    std::string descriptions;      // the description XML folder, or empty
    std::vector<std::string> code; // source folders whose .cpp and .h files (tests/ apart) are read
    // The layout check (LayoutCheck.h) over the same content; its faults fail the check unless
    // layoutReportOnly.
    bool layout = false;
    bool layoutReportOnly = false;
    // When not empty, the layout faults are written to this file (one a line) instead of err.
    std::string layoutReport = {};
};

// The whole check: prints every finding and error to err, a summary to out. 0 when nothing is
// missing (and, with the layout check, nothing is laid out wrong), 1 on findings or errors.
int RunContentCheck(const Options& options, std::string& out, std::string& err);
// The layout check alone: every fault to err, a summary to out or err. 0 when nothing is laid out
// wrong, or when options.layoutReportOnly and the content read.
int RunLayoutCheck(const Options& options, std::string& out, std::string& err);

} // namespace tools::contentcheck
