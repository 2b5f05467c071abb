#pragma once
// The reader of JSON from outside the process: server replies, the shell's bus, request bodies,
// files other programs may have written. jsoncpp recurses once per nesting level and throws past its
// limit; here nesting is bounded and nothing throws, so a hostile text is an ordinary parse failure
// on whatever thread reads it. Every reader of outside JSON goes through ReadJson.

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bounded_json
{

// Values nested deeper than this are refused: a number inside 255 arrays is 256 deep, as are 256
// empty arrays one inside the other. Far above anything the game, its servers or its saved states
// write, far below what the parser's recursion needs on a worker's stack.
inline constexpr int kMaxDepth = 256;

enum class Grammar
{
    // jsoncpp's default grammar: comments, trailing commas, any value at the root, text after the
    // value ignored.
    Relaxed,
    // jsoncpp's strict features: an array or an object at the root, no trailing commas, no comments
    // (but jsoncpp still skips one after a member's value or before its name; callers that must
    // refuse those look for them).
    Strict,
};

struct ReadOptions
{
    Grammar grammar = Grammar::Relaxed;
    // On failure, root takes what was read before the reader stopped (the members of an object
    // before the point where the text breaks off) instead of staying as it was.
    bool keepPartial = false;
};

// Parses [begin, end) into root. On failure root is left as it was (see keepPartial) and error, when
// given, holds the reader's messages ("* Line 1, Column 2\n  ...") or says the text nests too deep.
// Never throws.
bool ReadJson(const char* begin, const char* end, Json::Value& root, std::string* error = nullptr,
              const ReadOptions& options = {});
bool ReadJson(std::string_view text, Json::Value& root, std::string* error = nullptr,
              const ReadOptions& options = {});

// Members of a parsed value, read without the throwing or member-adding accessors of Json::Value: a
// value that is no object, a missing key and a member of another JSON type all read as absent.
const Json::Value* Member(const Json::Value& object, std::string_view key);
std::optional<std::string> Text(const Json::Value& object, std::string_view key);
// A number that is an integer in int32 (int64) range, written either way ("3" or "3.0").
std::optional<int32_t> Int(const Json::Value& object, std::string_view key);
std::optional<int64_t> Int64(const Json::Value& object, std::string_view key);

} // namespace bounded_json
