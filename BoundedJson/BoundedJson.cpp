/*
 * Parses text with a jsoncpp reader built afresh for each call, then looks up members of the
 * result by type. Both forms of ReadJson end in the pointer form, which parses into a local value
 * and moves it to the caller's root on success, or on failure when keepPartial is set. The typed
 * lookups all go through Member and turn its null pointer into an empty optional.
 */
#include "BoundedJson/BoundedJson.h"

#include <json/reader.h>

#include <exception>
#include <memory>

namespace bounded_json
{

namespace
{

std::unique_ptr<Json::CharReader> NewReader(Grammar grammar)
{
    Json::CharReaderBuilder builder;
    if (grammar == Grammar::Strict)
    {
        // The old strict reader's features, which the saved states and the platform's replies were
        // read with; it neither skipped a byte order mark nor refused duplicate keys.
        builder["allowComments"] = false;
        builder["allowTrailingCommas"] = false;
        builder["strictRoot"] = true;
        builder["allowDroppedNullPlaceholders"] = false;
        builder["allowNumericKeys"] = false;
        builder["skipBom"] = false;
    }
    // Comments would ride along into whatever writes the value again.
    builder["collectComments"] = false;
    builder["stackLimit"] = kMaxDepth;
    return std::unique_ptr<Json::CharReader>(builder.newCharReader());
}

} // namespace

bool ReadJson(const char* begin, const char* end, Json::Value& root, std::string* error,
              const ReadOptions& options)
{
    // A default string_view has null data, so a null or reversed range is parsed as empty text and
    // fails like any other.
    static const char kEmpty[] = "";
    if (begin == nullptr || end == nullptr || end < begin)
        begin = end = kEmpty;
    Json::Value parsed;
    std::string errors;
    bool ok = false;
    try
    {
        ok = NewReader(options.grammar)->parse(begin, end, &parsed, &errors);
    }
    catch (const std::exception&)
    {
        // Past the stack limit (the only throw of the reader).
        ok = false;
        // The throw leaves parse before it fills in errors, so the message is made here.
        errors = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    }
    if (!ok)
    {
        if (error != nullptr)
            *error = errors.empty() ? std::string("not JSON") : errors;
        if (options.keepPartial)
            root = std::move(parsed);
        return false;
    }
    root = std::move(parsed);
    return true;
}

bool ReadJson(std::string_view text, Json::Value& root, std::string* error, const ReadOptions& options)
{
    return ReadJson(text.data(), text.data() + text.size(), root, error, options);
}

const Json::Value* Member(const Json::Value& object, std::string_view key)
{
    // The type check comes first because find asserts on arrays and scalars. The key is passed as
    // a range and needs no NUL.
    return object.isObject() ? object.find(key.data(), key.data() + key.size()) : nullptr;
}

std::optional<std::string> Text(const Json::Value& object, std::string_view key)
{
    const Json::Value* value = Member(object, key);
    // asString would also convert numbers and booleans, so the type is tested first.
    if (value == nullptr || !value->isString())
        return std::nullopt;
    return value->asString();
}

std::optional<int32_t> Int(const Json::Value& object, std::string_view key)
{
    const Json::Value* value = Member(object, key);
    // isInt accepts 7.0 but neither 7.5 nor 3000000000, so asInt cannot throw on range.
    if (value == nullptr || !value->isInt())
        return std::nullopt;
    return value->asInt();
}

std::optional<int64_t> Int64(const Json::Value& object, std::string_view key)
{
    const Json::Value* value = Member(object, key);
    if (value == nullptr || !value->isInt64())
        return std::nullopt;
    return value->asInt64();
}

} // namespace bounded_json
