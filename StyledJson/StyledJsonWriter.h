#pragma once
// The layout of the bus messages the shell reads: jsoncpp's classic styled stream writer with a tab
// per level. Today's jsoncpp no longer writes it (no leading line feed, bytes above 0x7F escaped,
// NULs kept), so the layout is written here:
// - the text begins with a line feed and ends with a line feed;
// - every "{", "}" and member name starts a new line at the current indentation;
// - a name is followed by " : "; a nested object's "{" starts its own line;
// - strings and names escape \" \\ \b \f \n \r \t and other bytes 0x01-0x1F as \u00XX, copy every
//   other byte unchanged, and end at their first NUL;
// - an array of plain values whose "[ a, b ]" form is shorter than 74 characters stays on one line;
//   any other array takes the object layout.

#include <json/value.h>

#include <string>

std::string WriteStyledJson(const Json::Value& value);
// One string as the writer quotes it.
std::string QuoteStyledJsonString(const char* begin, const char* end);
