/*
 * Builds the save document and reads it back without trusting its shape. The readers go down
 * through SavedGameState and Member, which return null for a missing or mistyped level, so each
 * step can be tested before the next. The server and local summaries fill the same structure, one
 * from JSON and one from live state, and share ParseSavedTime for the date.
 */
#include "Game/Saves/SaveDocument.h"

#include "Game/State/Root/CGameState.h"

#include <json/writer.h>

#include <limits>

namespace game
{

namespace
{

using netlib::converters::JsonObject;

// document."save"."game_state", or null when a level is missing or is not an object.
const Json::Value* SavedGameState(const JsonObject& document)
{
    const Json::Value& root = document.GetJsonValue();
    if (!root.isObject())
        return nullptr;
    // find takes the start and end of the key, so the added number must equal the key's length: 4
    // here and 10 for "game_state" below.
    const Json::Value* save = root.find("save", "save" + 4);
    if (save == nullptr || !save->isObject())
        return nullptr;
    const Json::Value* state = save->find("game_state", "game_state" + 10);
    return state != nullptr && state->isObject() ? state : nullptr;
}

const Json::Value* Member(const Json::Value& object, const std::string& key)
{
    // The type test comes first because jsoncpp's find raises an error on values such as arrays or
    // strings. Callers can therefore pass any value, including array elements.
    return object.isObject() ? object.find(key.data(), key.data() + key.size()) : nullptr;
}

// An integral JSON number that fits 64 bits; 0 for anything else.
int64_t Integer(const Json::Value* value)
{
    // jsoncpp also counts a real number without a fraction as integral: 5.0 gives 5, while 5.5 and
    // the string "5" give 0.
    return value != nullptr && value->isInt64() ? value->asInt64() : 0;
}

// Tells a missing or unusable number from a real 0, which Integer cannot do.
bool IsInteger(const Json::Value* value)
{
    return value != nullptr && value->isInt64();
}

// Saturating, so two huge counts never overflow.
int64_t Add(int64_t a, int64_t b)
{
    int64_t sum = 0;
    // A sum overflows only when both operands have the same sign, so the sign of a gives the
    // direction: the maximum plus 1 stays at the maximum.
    if (__builtin_add_overflow(a, b, &sum))
        return a > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

} // namespace

JsonObject BuildSaveDocument(const CGameState& state)
{
    // The state's text becomes a JsonObject first, because the readers accept "save" only as an
    // object, not as a string holding JSON.
    const JsonObject save(netlib::NetworkData(state.ToJsonText()));
    JsonObject document;
    document.SetValue("save", save);
    return document;
}

bool GetSavedGameStateString(const JsonObject& document, const std::string& key, std::string& value)
{
    const Json::Value* state = SavedGameState(document);
    const Json::Value* member = state != nullptr ? Member(*state, key) : nullptr;
    // On failure value is left as the caller passed it.
    if (member == nullptr || !member->isString())
        return false;
    value = member->asString();
    return true;
}

bool GetSavedGameStateObject(const JsonObject& document, const std::string& key, JsonObject& value)
{
    const Json::Value* state = SavedGameState(document);
    const Json::Value* member = state != nullptr ? Member(*state, key) : nullptr;
    if (member == nullptr || !member->isObject())
        return false;
    value = JsonObject(*member);
    return true;
}

std::string GetSaveDocumentText(const JsonObject& document)
{
    const Json::Value* save = Member(document.GetJsonValue(), "save");
    if (save == nullptr || !save->isObject())
        return {};
    // Compact, as the sync client writes JSON, but with texts kept as their bytes: the default
    // writer turns bytes that are not UTF-8 into U+FFFD, so two names differing only there became
    // one name, and a member of the save was lost.
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, *save) + "\n";
}

// Fills the summary step by step. An early return keeps what was read so far and leaves the other
// fields at 0, so a document without "funds_state" can still show its date.
SaveSummary ReadServerSaveSummary(const JsonObject& document)
{
    SaveSummary summary;
    std::string savedTime;
    if (GetSavedGameStateString(document, "saved_time", savedTime))
        summary.savedTime = ParseSavedTime(savedTime);
    const Json::Value* state = SavedGameState(document);
    const Json::Value* funds = state != nullptr ? Member(*state, "funds_state") : nullptr;
    if (funds == nullptr || !funds->isObject())
        return summary;
    // Either part may be missing and then counts as 0: "gems" 40 with "real_gems" 15 gives 55, and
    // "gems" 40 alone gives 40.
    summary.gems = Add(Integer(Member(*funds, "gems")), Integer(Member(*funds, "real_gems")));
    const Json::Value* resources = Member(*funds, "resource_states");
    if (resources == nullptr || !resources->isArray())
        return summary;
    for (const Json::Value& resource : *resources)
    {
        const Json::Value* type = Member(resource, "type_name");
        const Json::Value* quantity = Member(resource, "quantity");
        // An entry that fails any test is passed over and the search goes on. With a "heart"
        // lacking a quantity followed by a "heart" of 7, the score is 7.
        if (type != nullptr && type->isString() && type->asString() == "heart" && IsInteger(quantity))
        {
            summary.score = quantity->asInt64();
            break;
        }
    }
    return summary;
}

SaveSummary ReadLocalSaveSummary(const CGameState& state)
{
    SaveSummary summary;
    summary.savedTime = ParseSavedTime(state.m_SavedTime.Get());
    if (const CResourceState* heart = state.m_FundsState.FindResourceState(ob::ShortString("heart")))
        summary.score = heart->m_Quantity.Get();
    summary.gems = int64_t(state.m_FundsState.m_Gems.Get()) + state.m_FundsState.m_RealGems.Get();
    return summary;
}

uint64_t ParseSavedTime(const std::string& text)
{
    if (text.empty())
        return 0;
    uint64_t value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            return 0;
        // Each digit shifts the value by ten, so "120" goes 1, 12, 120. The checks catch the first
        // step past 64 bits: "18446744073709551615" still fits, while a final 6 instead gives 0.
        if (__builtin_mul_overflow(value, uint64_t(10), &value) ||
            __builtin_add_overflow(value, uint64_t(c - '0'), &value))
            return 0;
    }
    return value;
}

} // namespace game
