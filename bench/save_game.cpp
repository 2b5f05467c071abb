// The save path of a large game (2,000 houses, 500 quests, 300 triggers): the state written to its
// styled root text, gzip level 9 and the hex text that goes on the bus, against jsoncpp's styled
// writer and zlib's gzip level 9 of the same state already built as a JSON value. Target: at most 1.2.

#include "F2PVestraClientSDK/ShellServices.h"
#include "Game/State/Root/CGameState.h"
#include "bench/Interleaved.h"
#include "kesh/common/GZipUtils.h"

#include <json/writer.h>
#include <zlib.h>

#include <string>

namespace
{

void Fill(game::CGameState& state)
{
    for (int i = 0; i < 2000; ++i)
    {
        const std::string id = "house_" + std::to_string(i);
        game::CHouseState& house = state.m_MapState.GetHouseState(id.c_str());
        house.m_Level.Set(i % 5);
        house.m_ProductValue.Set(i * 7);
        house.m_IsFull.Set(i % 3 == 0);
        house.GetLevelState("level_1");
    }
    for (int i = 0; i < 500; ++i)
    {
        const std::string id = "quest_" + std::to_string(i);
        state.m_QuestsState.GetQuestState(id.c_str()).m_Confirmed.Set(i % 2);
    }
    for (int i = 0; i < 300; ++i)
    {
        const std::string id = "trigger_" + std::to_string(i);
        state.m_TriggersState.GetTriggerState(id.c_str()).AddConditionState("condition");
    }
    state.m_InstallationGuid.Set("0123456789abcdef0123456789abcdef");
    state.m_SavedTime.Set("1700000000");
}

std::string ZlibGzip(const std::string& in, int level)
{
    z_stream s{};
    deflateInit2(&s, level, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&s, in.size()), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(out.size() - s.avail_out);
    deflateEnd(&s);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    bench::Comparisons runs(argc, argv);
    game::CGameState state(game::CGameState::Source::Text);
    Fill(state);

    Json::Value envelope(Json::objectValue);
    envelope["version"] = Json::Value(Json::UInt(1));
    state.Save(envelope["game_state"]);
    std::printf("saved text: %zu bytes\n", state.ToJsonText().size());

    // Both sides give the same gzip bytes: the same text through the same zlib at level 9.
    runs.Compare("save of 2,000 houses, 500 quests and 300 triggers",
                 {"ToJsonText, kesh gzip 9, hex",
                  [&]
                  {
                      const std::string text = state.ToJsonText();
                      const auto packed =
                          kesh::common::gzip::Compress(text.data(), static_cast<unsigned>(text.size()), 9);
                      const auto* bytes = reinterpret_cast<const uint8_t*>(packed.data.get());
                      const std::string hex = vestra::EncodeHex(vestra::Bytes(bytes, bytes + packed.size));
                      if (hex.size() != 2 * packed.size)
                          return uint64_t{0};
                      return bench::WordDigest(packed.data.get(), packed.size);
                  }},
                 {"Json::StyledWriter of the built value, zlib gzip 9",
                  [&]
                  {
                      const std::string packed = ZlibGzip(Json::StyledWriter().write(envelope), 9);
                      return bench::WordDigest(packed.data(), packed.size());
                  }},
                 {.wall = 1.2, .cpu = 1.2});
    return runs.ExitCode();
}
