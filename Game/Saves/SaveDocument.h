#pragma once
// The save document the game keeps on the sync server: {"save": <the game state's own document>},
// where the game state's document is {"version": 1, "game_state": {...}}. The readers take any JSON:
// a level of another type than expected reads as absent, and nothing throws.

#include "netlib/converters/JsonObject.h"

#include <cstdint>
#include <string>

namespace game
{

class CGameState;

// A new document whose "save" is the state's document, serialised afresh.
netlib::converters::JsonObject BuildSaveDocument(const CGameState& state);

// document."save"."game_state".<key> as text or as object; false when a level is missing or of
// another type.
bool GetSavedGameStateString(const netlib::converters::JsonObject& document, const std::string& key,
                             std::string& value);
bool GetSavedGameStateObject(const netlib::converters::JsonObject& document, const std::string& key,
                             netlib::converters::JsonObject& value);

// The compact JSON text of document."save"; empty when there is no "save" object.
std::string GetSaveDocumentText(const netlib::converters::JsonObject& document);

// What the conflict window shows of one copy.
struct SaveSummary
{
    uint64_t savedTime = 0; // seconds since 1970
    int64_t score = 0;      // the quantity of the resource "heart"
    int64_t gems = 0;       // "gems" plus "real_gems"
};

// The server copy's summary: "funds_state"'s gems and the first "heart" of its "resource_states"
// that has a "quantity"; "saved_time" read as an unsigned decimal.
SaveSummary ReadServerSaveSummary(const netlib::converters::JsonObject& document);
// The local game state's summary.
SaveSummary ReadLocalSaveSummary(const CGameState& state);

// "saved_time" text as an unsigned decimal number: 0 when it is empty, holds anything but digits or
// does not fit.
uint64_t ParseSavedTime(const std::string& text);

} // namespace game
