#pragma once
// The sample's bitmap fonts, rendered from a TrueType face through FreeType into the engine's own
// font assets: a geometry document (fonts/<name>.xml) and its texture (images/font_<name>.png) with
// upper and lower case, digits, punctuation and the accented Latin letters. Each glyph is white with a
// dark rim, so that a text reads on the map's sky as on a dialog's plate, and the widget's colour
// still tints it.

#include "HogScenes.h"

#include <string>
#include <string_view>

namespace contentgen
{

struct FontSpec
{
    std::string name;    // "main": fonts/main.xml, images/font_main.png, image asset "font_tex_main"
    std::string face;    // the TrueType file
    int pixelSize = 16;  // the em, in texture pixels
    int lineHeight = 20; // the font's line: every glyph of the set stands inside it
    int rim = 1;         // the dark rim around each glyph, in texture pixels
};

struct BitmapFont
{
    std::string geometry; // the geometry document
    Picture texture;
};

// Renders the face's glyphs of the set into one texture. False, with the reason, when the face does not
// load or lacks a character of the set, or a glyph does not fit the line.
bool RenderFont(const FontSpec& spec, BitmapFont& out, std::string& error);

// The characters every sample font holds: printable ASCII, Latin-1's letters and signs, and the
// typographic quotes, dashes and ellipsis.
const std::u32string& FontCharacters();

// The characters of a UTF-8 text that no sample font holds (line ends and tabs aside), each once, in
// the order they first occur; a byte that is no UTF-8 counts as U+FFFD.
std::u32string CharactersWithoutGlyph(std::string_view utf8);

} // namespace contentgen
