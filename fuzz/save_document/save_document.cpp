// A save document from the sync server: any bytes read without throwing. The readers agree with one
// another: a save text exists exactly when "save" is an object, and it parses back to an object
// with as many members.

#include "Game/Saves/SaveDocument.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const netlib::converters::JsonObject document(netlib::NetworkData(data, static_cast<unsigned>(size)));
    const game::SaveSummary summary = game::ReadServerSaveSummary(document);
    (void)summary;
    std::string text;
    (void)game::GetSavedGameStateString(document, "session_save_id", text);
    netlib::converters::JsonObject funds;
    const bool hasFunds = game::GetSavedGameStateObject(document, "funds_state", funds);
    FUZZ_CHECK(!hasFunds || funds.GetJsonValue().isObject());

    const std::string saveText = game::GetSaveDocumentText(document);
    const Json::Value& root = document.GetJsonValue();
    const Json::Value* save = root.isObject() ? root.find("save", "save" + 4) : nullptr;
    FUZZ_CHECK(saveText.empty() == (save == nullptr || !save->isObject()));
    if (!saveText.empty())
    {
        const netlib::converters::JsonObject again{netlib::NetworkData(saveText)};
        FUZZ_CHECK(again.ParseSucceeded());
        FUZZ_CHECK(again.GetJsonValue().isObject());
        FUZZ_CHECK(again.GetJsonValue().size() == save->size());
    }
    return 0;
}
