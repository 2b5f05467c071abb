// The event and time servers as the game uses them: "time" answers the server clock in whole seconds
// as decimal text; every action of the event client's table (Game/Events/EventServerActions.h) is
// answered with the members the game reads.
//
// Per schedule id, events/<schedule id>/ holds the event's window and its description:
//   event.json                    {"id": "<event id>", "start": <seconds>, "end": <seconds>,
//                                  "rivals": [{"guid", "name", "avatar", "score"}],
//                                  "tutorial_step": "<step>", "start_energy": <n>, "start_house": <n>,
//                                  "start_score": <n>}
//                                 (without "rivals": Ada 1200, Bram 450 and Cleo 90; the last four
//                                 are a new run's: its tutorial step (none), its energy (10), the
//                                 energy its house holds (none) and its score (0))
//   <event id>_standard_event.xml the same description file the game ships
//   players/<guid>.json           the player's run, written by the server (temporary file + rename)
// Times are UTC seconds of the server's clock, which the command line may set.
// A "destroy-entity" whose score passes one of the player's friends (game/game.json "friends" and
// "fake", matched by guid among the rivals and the players) answers the player's new "position" and
// the friend as "overtaken": its "score", "position", "fbid" (the script's, else its guid), "name"
// and "avatar" (the board's, else the script's).

#include "outside/server/Services.h"

#include "Game/Events/EventServerActions.h"
#include "netlib/NetworkData.h"
#include "os/random.h"

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace outside
{

namespace
{

// These two go into the body's "status", apart from the HTTP status beside it: a wrong hash
// answers HTTP 403 with status 401, while a bad "limit" answers HTTP 200 with status 400.
constexpr int kBadRequestStatus = 400;
constexpr int kBadSignatureStatus = 401;
// Status codes of the event server's own refusals (HTTP 200).
constexpr int kNoRunStatus = 1001;         // no run of that event for the player: "start-event" first
constexpr int kOutsideWindowStatus = 1002; // "start-event" outside the event's window
constexpr int kTooEarlyStatus = 1003;      // "finish-event" before the end, with "timestamp"
constexpr int kNotEnoughStatus = 1004;     // the price or the requirements are not covered
constexpr int kUnknownSlotStatus = 1005;   // a hog or entity the run does not hold, or a wrong "unique"

// A new run's funds and the energy house: one energy a minute up to 10. A new run starts with the
// energy the HUD counts against (the house's maximum), which is also the most a player may hold for a
// collection, so that a round's price makes room for the house's energy.
constexpr long long kStartEventFire = 100;
// Used when event.json gives no whole number as "start_energy".
constexpr long long kStartEnergy = 10;
constexpr long long kHouseTickValue = 1;
constexpr long long kHouseTickTime = 60;
constexpr long long kHouseMaxValue = 10;
// "energy-click" fills the run's earned energy up to this and no further; bought energy is not
// counted against it.
constexpr long long kHouseWarehouse = 10;
constexpr long long kEnergyCheat = 50;
// A new run gets this many hogs and this many entities. NextEntity also uses it to tell the
// entities of the first fill from those that come later.
constexpr size_t kSlots = 4;
constexpr long long kMaxLimit = 1000;

// Amounts by name, used for prices and rewards alike. The amounts carry no direction of their own:
// AddFund's sign says whether they are given or taken.
struct Fund
{
    std::map<std::string, long long> resources;
    std::map<std::string, long long> artifacts;
};

// `reward` is the score that destroying the entity at this level brings, `requirements` the price
// "destroy-entity" takes for it.
struct Level
{
    int id = 0;
    long long reward = 0;
    Fund requirements;
};

// An entity kept in a Description has at least one level, since ReadDescription drops the others;
// NextEntity and "destroy-entity" take the first level without asking.
struct Entity
{
    std::string id;
    std::vector<Level> levels; // ascending by id, a later one of a number replacing
};

// The rewards are credited once, when the score rises from below the threshold to it or past it.
struct Checkpoint
{
    long long threshold = 0;
    Fund rewards;
};

// The places `start` to `end`, both included: 2 to 10 covers the second and the tenth.
struct PlaceReward
{
    long long start = 0, end = 0;
    Fund reward;
};

// What ReadDescription keeps of the event's XML. The order of `hogs` and `entities` matters: runs
// go round these lists by a counter, so reordering them changes what a stored run is dealt next.
struct Description
{
    std::vector<std::string> hogs;
    std::map<std::string, Fund> hogRewards;
    Fund hogPrice;
    std::vector<Checkpoint> checkpoints; // ascending
    std::vector<PlaceReward> placeRewards;
    std::vector<Entity> entities;
};

// Built anew by Handle for a request from event.json, game.json and the XML. It is only read after
// that; what changes during play is in the player's run.
struct EventDefinition
{
    std::string scheduleId;
    std::string id;
    long long start = 0, end = 0;
    Json::Value rivals;
    // A new run's start.
    std::string tutorialStep;
    long long startEnergy = 0, startHouse = 0, startScore = 0;
    Description description;
    std::string folder;
    // The player's friends the game servers' script names (game/game.json "friends" and "fake"), by
    // guid: a friend the player passes on the board is reported as overtaken.
    std::map<std::string, Json::Value> friends;
};

// `fallback` stands in only for a missing attribute. One that is present but empty, unreadable or
// beyond 2^40 counts as 0, and "-5" gives -5. The bound leaves a long long ample room for adding
// such amounts up.
long long Number(const pugi::xml_node& node, const char* key, long long fallback = 0)
{
    const pugi::xml_attribute attribute = node.attribute(key);
    if (!attribute)
        return fallback;
    const std::string text = attribute.value();
    if (text.empty())
        return 0;
    const bool negative = text[0] == '-';
    const auto value = ParseUnsigned(negative ? text.substr(1) : text);
    if (!value || *value > (1ull << 40))
        return 0;
    return negative ? -static_cast<long long>(*value) : static_cast<long long>(*value);
}

// "type" goes before "id"; an element with neither is filed under the empty name.
std::string ElementName(const pugi::xml_node& node)
{
    const std::string type = node.attribute("type").value();
    return type.empty() ? node.attribute("id").value() : type;
}

// "Resource" children of a fund; "Evtefact" children name event artefacts, "Artefact" children the
// player's own (a reward's): both go out under "artifacts".
Fund ReadFund(const pugi::xml_node& node)
{
    Fund fund;
    // Amounts of the same name add up: two "Resource" children of type "energy" with 3 and 4 give
    // 7. Children with other tags are passed over.
    for (const pugi::xml_node& child : node.children())
    {
        const std::string tag = child.name();
        if (tag == "Resource")
            fund.resources[ElementName(child)] += Number(child, "value");
        else if (tag == "Evtefact" || tag == "Artefact")
            fund.artifacts[ElementName(child)] += Number(child, "value");
    }
    return fund;
}

// The artefact values are read first, because the hogs' artefacts below name only ids and take
// their amounts from that table.
Description ReadDescription(const pugi::xml_node& root)
{
    Description description;
    std::map<std::string, long long> artefactValues;
    for (const pugi::xml_node& child : root.child("event_artefacts").children())
        artefactValues[child.attribute("id").value()] = Number(child, "value");
    for (const pugi::xml_node& hog : root.child("hogs").children())
    {
        const std::string id = hog.attribute("id").value();
        description.hogs.push_back(id);
        // The entry is made even when the hog lists no rewards. A hog listed twice takes two turns
        // in the rotation, and the rewards of both elements add up under the one id.
        Fund& rewards = description.hogRewards[id];
        for (const pugi::xml_node& reward : hog.child("rewards").children("Resource"))
            rewards.resources[ElementName(reward)] += Number(reward, "value");
    }
    // Here the outer element's "id" is the hog and the inner one's the artefact. An artefact
    // without an entry in "event_artefacts" is left out, and one named twice for a hog is given
    // twice.
    for (const pugi::xml_node& hog : root.child("hog_artefacts").children())
        for (const pugi::xml_node& named : hog.children())
        {
            const std::string id = named.attribute("id").value();
            const auto value = artefactValues.find(id);
            if (value != artefactValues.end())
                description.hogRewards[hog.attribute("id").value()].artifacts[id] += value->second;
        }
    description.hogPrice = ReadFund(root.child("hog_requirements"));
    // A checkpoint's "id" is the score at which it is reached.
    for (const pugi::xml_node& checkpoint : root.child("checkpoints").children())
        description.checkpoints.push_back({Number(checkpoint, "id"), ReadFund(checkpoint)});
    // addScore walks the list in this order and answers the last checkpoint passed, so the sort
    // makes that the highest one.
    std::stable_sort(description.checkpoints.begin(), description.checkpoints.end(),
                     [](const Checkpoint& a, const Checkpoint& b) { return a.threshold < b.threshold; });
    for (const pugi::xml_node& reward : root.child("rewards").children())
        description.placeRewards.push_back(
            {Number(reward, "start"), Number(reward, "end"), ReadFund(reward)});
    for (const pugi::xml_node& node : root.child("entities").children())
    {
        Entity entity;
        entity.id = node.attribute("id").value();
        // The map puts the levels in ascending order whatever their order in the file, and the
        // assignment below lets a later level of the same number replace the earlier one.
        std::map<int, Level> levels;
        for (const pugi::xml_node& levelNode : node.children("Level"))
        {
            Level level;
            level.id = static_cast<int>(Number(levelNode, "id"));
            level.reward = Number(levelNode, "reward");
            // A requirement without "value" counts with the value before it.
            long long running = 0;
            for (const pugi::xml_node& requirement : levelNode.child("requirements").children())
            {
                // Values 5, none, 3 are read as 5, 5, 3. The value is carried on from a
                // requirement that is not counted below as well, so this line has to come before
                // the tag is tested.
                running = Number(requirement, "value", running);
                const std::string tag = requirement.name();
                const std::string id = requirement.attribute("id").value();
                // "eventfire" is the one resource that enters the price; a requirement of another
                // resource is dropped.
                if (tag == "Resource" && id == "eventfire")
                    level.requirements.resources[id] += running;
                else if (tag == "Evtefact")
                    level.requirements.artifacts[id] += running;
            }
            levels[level.id] = level;
        }
        for (auto& [id, level] : levels)
            entity.levels.push_back(level);
        // An entity without levels could not be dealt out, as NextEntity starts from the first
        // level.
        if (!entity.levels.empty())
            description.entities.push_back(std::move(entity));
    }
    return description;
}

Json::Value FundJson(const Fund& fund)
{
    Json::Value out(Json::objectValue);
    // Both members are set up before they are filled, so an empty fund goes out as two empty
    // objects rather than as null.
    out["resources"] = Json::Value(Json::objectValue);
    out["artifacts"] = Json::Value(Json::objectValue);
    for (const auto& [name, value] : fund.resources)
        out["resources"][name] = static_cast<Json::Int64>(value);
    for (const auto& [name, value] : fund.artifacts)
        out["artifacts"][name] = static_cast<Json::Int64>(value);
    return out;
}

HttpReply Answer(int httpStatus, const Json::Value& response)
{
    Json::Value root(Json::objectValue);
    root["Response"] = response;
    return JsonReply(httpStatus, root);
}

Json::Value Status(int status, const std::string& message = {})
{
    Json::Value response(Json::objectValue);
    response["status"] = status;
    if (!message.empty())
        response["message"] = message;
    return response;
}

long long Int(const Json::Value& value, long long fallback = 0)
{
    // A missing member, a string or 2.5 gives the fallback, so a run that lacks a member reads as
    // if it held 0 of it, unless the caller names another value.
    return value.isIntegral() ? static_cast<long long>(value.asInt64()) : fallback;
}

// What the run holds of a resource: bought energy ("premium_energy", from the platform's sales)
// counts as energy.
long long Held(Json::Value& run, const std::string& name)
{
    // Looking up a name the run lacks adds a null member to it, which is why the run is not const
    // here or in Covers; Int then reads the null as 0.
    return Int(run["resources"][name]) + (name == "energy" ? Int(run["premium_energy"]) : 0);
}

// The run's funds cover `price` (resources and artefacts).
bool Covers(Json::Value& run, const Fund& price)
{
    // With 4 earned and 8 bought energy a price of 10 energy is covered. Nothing is taken here, so
    // a price is either payable in full or refused before the run's funds change.
    for (const auto& [name, value] : price.resources)
        if (Held(run, name) < value)
            return false;
    for (const auto& [name, value] : price.artifacts)
        if (Int(run["artifacts"][name]) < value)
            return false;
    return true;
}

// Adds the fund for a sign of 1 and takes it for -1. Taking does not check the amounts: Covers
// must have agreed first, or they go below zero.
void AddFund(Json::Value& run, const Fund& fund, long long sign)
{
    for (const auto& [name, value] : fund.resources)
    {
        // The split below applies only when the earned energy does not reach. Price 10 with 4
        // earned and 8 bought: 4 come from the earned, which drops to 0, and 6 from the bought,
        // which leaves 2. Energy that is added always goes to the earned part.
        const long long held = Int(run["resources"][name]);
        if (sign < 0 && name == "energy" && value > held)
        {
            // Earned energy is spent first, then the bought.
            const long long fromEarned = std::max(0ll, held);
            run["resources"][name] = static_cast<Json::Int64>(held - fromEarned);
            run["premium_energy"] =
                static_cast<Json::Int64>(Int(run["premium_energy"]) - (value - fromEarned));
        }
        else
            run["resources"][name] = static_cast<Json::Int64>(held + sign * value);
    }
    for (const auto& [name, value] : fund.artifacts)
        run["artifacts"][name] = static_cast<Json::Int64>(Int(run["artifacts"][name]) + sign * value);
}

// The rivals of an event whose window names none.
Json::Value DefaultRivals()
{
    Json::Value rivals(Json::arrayValue);
    const std::pair<const char*, long long> kRivals[] = {{"Ada", 1200}, {"Bram", 450}, {"Cleo", 90}};
    for (const auto& [name, score] : kRivals)
    {
        Json::Value rival(Json::objectValue);
        rival["guid"] = std::string("rival_") + name;
        rival["name"] = name;
        rival["avatar"] = "";
        rival["score"] = static_cast<Json::Int64>(score);
        rivals.append(rival);
    }
    return rivals;
}

// One row of the board, a rival or a player.
struct Standing
{
    std::string guid, name, avatar;
    long long score = 0;
    long long serial = 0;
};

// Gathers the board from the event's rivals and the runs on disk. The run of the request in hand
// appears with the score it had when last written, so callers that know a newer score pass it on
// themselves. Handle's lock keeps the files from changing meanwhile.
std::vector<Standing> Standings(const EventDefinition& event)
{
    std::vector<Standing> standings;
    for (const Json::Value& rival : event.rivals)
        if (rival.isObject() && rival["guid"].isString())
            standings.push_back({rival["guid"].asString(), rival["name"].asString(),
                                 rival["avatar"].asString(), Int(rival["score"]), 0});
    const std::string players = event.folder + "/players";
    // With the error code, a "players" folder that does not exist yet gives an empty loop instead
    // of an exception.
    std::error_code ec;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(players, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
            files.push_back(entry.path().string());
    // A directory is listed in no fixed order; sorting the paths keeps players of equal score in
    // the same order from one request to the next.
    std::sort(files.begin(), files.end());
    long long serial = 1;
    for (const std::string& file : files)
    {
        // A run that cannot be read or has no "guid" is left off the board, so that one bad file
        // does not fail it for the others.
        const auto text = ReadFileText(file);
        const auto run = text ? ParseJson(*text) : std::nullopt;
        if (!run || !run->isObject() || !(*run)["guid"].isString())
            continue;
        // The row has no name or avatar; Overtaken fills them in for a friend from the script.
        standings.push_back({(*run)["guid"].asString(), "", "", Int((*run)["score"]), serial++});
    }
    // Best first; among equal scores the rivals, then the players by their files.
    std::stable_sort(standings.begin(), standings.end(),
                     [](const Standing& a, const Standing& b) { return a.score > b.score; });
    return standings;
}

// One more than the number of others with a strictly higher score, so equal scores share the
// better place: against 1200, 450 and 90, both 500 and 450 are place 2. The player's own row is
// skipped because its score on disk may be older than `score`.
long long Position(const EventDefinition& event, const std::string& guid, long long score)
{
    long long position = 1;
    for (const Standing& standing : Standings(event))
        if (standing.guid != guid && standing.score > score)
            ++position;
    return position;
}

// The friend the player's score just passed (ahead of or level with him at `before`, behind him at
// `after`), the best placed of them; null when it passed none.
Json::Value Overtaken(const EventDefinition& event, const std::string& guid, long long before,
                      long long after)
{
    // For a score going from 400 to 500, friends at 400 and 450 are passed and one at 500 is not;
    // the one at 450 is answered. Of friends with equal scores the first on the board is kept.
    std::optional<Standing> passed;
    for (const Standing& standing : Standings(event))
        if (standing.guid != guid && event.friends.count(standing.guid) != 0 && standing.score >= before &&
            standing.score < after && (!passed || standing.score > passed->score))
            passed = standing;
    if (!passed)
        return Json::Value();
    // at() finds the entry, because only guids among the friends could be picked above.
    const Json::Value& script = event.friends.at(passed->guid);
    // A member that is missing or not a string counts as empty, so the choices below go on to the
    // other source.
    auto text = [&](const char* key)
    { return script[key].isString() ? script[key].asString() : std::string(); };
    Json::Value friendRow(Json::objectValue);
    friendRow["guid"] = passed->guid;
    friendRow["score"] = static_cast<Json::Int64>(passed->score);
    // The player's run still holds its old score: the player now stands before the friend.
    friendRow["position"] = static_cast<Json::Int64>(Position(event, passed->guid, passed->score) + 1);
    friendRow["fbid"] = text("fbid").empty() ? passed->guid : text("fbid");
    friendRow["name"] = passed->name.empty() ? text("name") : passed->name;
    friendRow["avatar"] = passed->avatar.empty() ? text("avatar") : passed->avatar;
    return friendRow;
}

Json::Value Leaderboard(const EventDefinition& event, const QueryPairs& query)
{
    Json::Value response = Status(0);
    long long limit = 10;
    // Without "limit" the board has up to 10 rows. A bad one is refused through the body's status;
    // the HTTP status stays 200.
    if (HasQueryValue(query, "limit"))
    {
        const auto parsed = ParseUnsigned(QueryValue(query, "limit"));
        if (!parsed || *parsed < 1 || *parsed > static_cast<unsigned long long>(kMaxLimit))
            return Status(kBadRequestStatus, "\"limit\" must be 1 to 1000");
        limit = static_cast<long long>(*parsed);
    }
    response["users"] = Json::Value(Json::arrayValue);
    const std::vector<Standing> standings = Standings(event);
    for (size_t i = 0; i < standings.size() && static_cast<long long>(i) < limit; ++i)
    {
        Json::Value row(Json::objectValue);
        row["guid"] = standings[i].guid;
        row["gcid"] = "";
        row["fbid"] = "";
        row["pgid"] = "";
        row["name"] = standings[i].name;
        row["avatar"] = standings[i].avatar;
        row["score"] = static_cast<Json::Int64>(standings[i].score);
        // Positions follow the rows, so players with equal scores get consecutive numbers here.
        row["position"] = static_cast<Json::Int64>(i + 1);
        response["users"].append(row);
    }
    return response;
}

// Deals the scene for a slot and moves the run's counter on. Scenes repeat in the description's
// order: with 3 of them, serial 4 gives key "5" and the scene at index 1. The counter is not set
// back, so a key is not dealt twice in a run. The list must not be empty, as its size is the
// divisor.
Json::Value NextHog(const EventDefinition& event, Json::Value& run)
{
    const long long serial = Int(run["next_hog"]);
    run["next_hog"] = static_cast<Json::Int64>(serial + 1);
    const auto& hogs = event.description.hogs;
    Json::Value hog(Json::objectValue);
    hog["key"] = std::to_string(serial + 1);
    hog["id"] = hogs[static_cast<size_t>(serial) % hogs.size()];
    // An empty state means not started and not paid for; "start-hog" fills in both members.
    hog["state"] = "";
    hog["unique"] = "";
    return hog;
}

// Works as NextHog does, with a counter of its own, and needs a description with at least one
// entity.
Json::Value NextEntity(const EventDefinition& event, Json::Value& run)
{
    const long long serial = Int(run["next_entity"]);
    run["next_entity"] = static_cast<Json::Int64>(serial + 1);
    const Entity& data =
        event.description.entities[static_cast<size_t>(serial) % event.description.entities.size()];
    Json::Value entity(Json::objectValue);
    entity["key"] = std::to_string(serial + 1);
    entity["id"] = data.id;
    // The levels are ascending, so an entity enters at its lowest.
    entity["level"] = data.levels.front().id;
    // Serials 0 to 3 fill the slots of a new run and are not marked; from serial 4 on the entity
    // replaces another one and is new.
    entity["new"] = serial >= static_cast<long long>(kSlots) ? 1 : 0;
    return entity;
}

// Builds the run in memory only. Handle adds the "guid", without which Standings would leave the
// run off the board, and writes the file.
Json::Value NewRun(const EventDefinition& event, long long now)
{
    Json::Value run(Json::objectValue);
    run["resources"]["eventfire"] = static_cast<Json::Int64>(kStartEventFire);
    run["resources"]["energy"] = static_cast<Json::Int64>(event.startEnergy);
    run["premium_energy"] = 0;
    // A house holding energy was last collected that many ticks ago.
    const long long held = std::clamp(event.startHouse, 0ll, kHouseMaxValue);
    // A house that holds 6 was collected 360 seconds ago, from which Act works out 6 again. The
    // energy in the house is thus never stored, only the time.
    run["house_collected_at"] = static_cast<Json::Int64>(now - held / kHouseTickValue * kHouseTickTime);
    run["score"] = static_cast<Json::Int64>(event.startScore);
    run["artifacts"] = Json::Value(Json::objectValue);
    run["tutorial_step"] = event.tutorialStep;
    run["hogs"] = Json::Value(Json::arrayValue);
    run["next_hog"] = 0;
    // An event without hogs gets a run without them, since NextHog cannot deal from an empty list.
    // With fewer hogs than slots, scenes repeat under different keys.
    for (size_t slot = 0; slot < kSlots && !event.description.hogs.empty(); ++slot)
        run["hogs"].append(NextHog(event, run));
    run["entities"] = Json::Value(Json::arrayValue);
    run["next_entity"] = 0;
    for (size_t slot = 0; slot < kSlots && !event.description.entities.empty(); ++slot)
        run["entities"].append(NextEntity(event, run));
    return run;
}

// Carries out one action on the run in memory and builds its answer. `status` comes in as 0 and is
// set only on a refusal; Handle then does not write the run, so whatever an action had changed
// before refusing is dropped. Handle must hold the lock and have loaded or made the run.
Json::Value Act(const std::string& action, const QueryPairs& query, const EventDefinition& event,
                Json::Value& run, long long now, int& status)
{
    auto value = [&](const char* key) { return QueryValue(query, key); };
    const Description& description = event.description;
    Json::Value response(Json::objectValue);
    // `data` refers into `response`, so what the helpers below put in it is part of the answer.
    Json::Value& data = response["data"] = Json::Value(Json::objectValue);

    // The energy house: one tick of energy per tick time since the last collection, up to the maximum.
    const long long collectedAt = Int(run["house_collected_at"], now);
    // After 150 seconds the house holds 2, after 600 or more 10. The inner maximum covers a clock
    // set back to before the last collection.
    const long long stored =
        std::min(kHouseMaxValue, std::max(0ll, now - collectedAt) / kHouseTickTime * kHouseTickValue);
    // Reads the time from the run again instead of using `collectedAt`, because "energy-click"
    // moves it before asking. The house is full 600 seconds after the collection.
    auto houseEnd = [&]
    { return Int(run["house_collected_at"], now) + kHouseMaxValue / kHouseTickValue * kHouseTickTime; };
    // Copies the run's values as they stand at the call, so an action calls it after its last
    // change to them.
    auto funds = [&]
    {
        data["resources"] = run["resources"];
        data["premiumResources"]["energy"] = run["premium_energy"];
        data["energy"] = run["resources"]["energy"];
        data["score"] = run["score"];
        data["artifacts"] = run["artifacts"];
        Json::Value& house = data["resourceHouses"]["energy"];
        house["time_end"] = static_cast<Json::Int64>(houseEnd());
        house["tick_value"] = static_cast<Json::Int64>(kHouseTickValue);
        house["tick_time"] = static_cast<Json::Int64>(kHouseTickTime);
        house["max_value"] = static_cast<Json::Int64>(kHouseMaxValue);
        house["warehouse"] = static_cast<Json::Int64>(kHouseWarehouse);
    };
    // The scenes are keyed by "key", with the place in the run's array as "slot". The hog's
    // "unique" is not among the members; "start-hog" is what gives it out.
    auto hogs = [&]
    {
        Json::Value& out = data["hogs"] = Json::Value(Json::objectValue);
        for (Json::ArrayIndex slot = 0; slot < run["hogs"].size(); ++slot)
        {
            const Json::Value& hog = run["hogs"][slot];
            Json::Value& entry = out[hog["key"].asString()];
            entry["slot"] = slot;
            entry["id"] = hog["id"];
            entry["mode"] = "standard_text";
            entry["state"] = hog["state"];
        }
    };
    auto entities = [&]
    {
        Json::Value& out = data["entities"] = Json::Value(Json::objectValue);
        for (Json::ArrayIndex slot = 0; slot < run["entities"].size(); ++slot)
        {
            const Json::Value& entity = run["entities"][slot];
            Json::Value& entry = out[entity["key"].asString()];
            entry["slot"] = slot;
            entry["id"] = entity["id"];
            entry["level"] = entity["level"];
            entry["new"] = entity["new"];
        }
    };
    // Points into the run, so a change made through the result is a change to the run; null when
    // no slot holds the key.
    auto findHog = [&](const std::string& key) -> Json::Value*
    {
        for (Json::Value& hog : run["hogs"])
            if (hog["key"].asString() == key)
                return &hog;
        return nullptr;
    };
    auto addScore = [&](long long amount) -> Json::Value
    {
        // The stage rewards of every checkpoint the score passes.
        const long long before = Int(run["score"]);
        // With checkpoints at 100 and 300, going from 50 to 350 credits both and answers the one
        // at 300. The tests below leave out a threshold equal to the old score and take in one
        // equal to the new, so a growing score meets a checkpoint once. The result is null when
        // none was passed.
        const long long after = before + amount;
        run["score"] = static_cast<Json::Int64>(after);
        Json::Value rewards;
        for (const Checkpoint& checkpoint : description.checkpoints)
            if (checkpoint.threshold > before && checkpoint.threshold <= after)
            {
                AddFund(run, checkpoint.rewards, 1);
                rewards = FundJson(checkpoint.rewards);
                rewards["stage"] = static_cast<Json::Int64>(checkpoint.threshold);
            }
        return rewards;
    };

    // Changes nothing in the run: Handle has checked the window and made the run if there was
    // none, so a second start gets the state reached so far.
    if (action == "start-event")
    {
        funds();
        hogs();
        entities();
        // The step the player reached, so that a new device's tutorial goes on from it.
        if (!run["tutorial_step"].asString().empty())
            data["tutorialStep"] = run["tutorial_step"];
    }
    else if (action == "finish-event" || action == "finish-event-cheat")
    {
        // The cheat differs only in skipping this test.
        if (action == "finish-event" && now < event.end)
        {
            status = kTooEarlyStatus;
            // `data` refers to the member removed here and must not be used after this line.
            response.removeMember("data");
            response["timestamp"] = static_cast<Json::Int64>(event.end);
            return response;
        }
        const long long place = Position(event, value("guid"), Int(run["score"]));
        Fund reward;
        // The first range that holds the place wins. A place outside all of them leaves the reward
        // empty, and the answer still carries it.
        for (const PlaceReward& candidate : description.placeRewards)
            if (place >= candidate.start && place <= candidate.end)
            {
                reward = candidate.reward;
                break;
            }
        // The reward is credited the first time only; a repeated finish works out the place and
        // reward again for the answer but adds nothing. A run not yet finished has no such member,
        // which reads as false.
        if (!run["finished"].asBool())
            AddFund(run, reward, 1);
        run["finished"] = true;
        data["rewards"] = FundJson(reward);
        data["place"] = static_cast<Json::Int64>(place);
        funds();
    }
    else if (action == "start-hog")
    {
        Json::Value* hog = findHog(value("hog_id"));
        if (hog == nullptr)
        {
            status = kUnknownSlotStatus;
            return response;
        }
        // The price is taken once per dealt scene. Starting it again before it is finished costs
        // nothing but draws a new "unique", and the earlier one is no longer accepted.
        if ((*hog)["state"].asString() != "started")
        {
            if (!Covers(run, description.hogPrice))
            {
                status = kNotEnoughStatus;
                return response;
            }
            AddFund(run, description.hogPrice, -1);
            (*hog)["state"] = "started";
        }
        unsigned char bytes[8] = {};
        os::RandomBytes(bytes, sizeof bytes);
        const std::string unique = netlib::ToHexString(bytes, sizeof bytes);
        (*hog)["unique"] = unique;
        data["unique"] = unique;
        funds();
    }
    else if (action == "finish-hog")
    {
        Json::Value* hog = findHog(value("hog_id"));
        const auto results = ParseUnsigned(value("results"));
        // Finishing replaces the scene under a new key, so the same request sent again no longer
        // finds its hog and is refused here without a second reward. The bound on the results
        // keeps the score additions small beside a long long.
        if (hog == nullptr || (*hog)["state"].asString() != "started" ||
            (*hog)["unique"].asString() != value("unique") || !results || *results > (1ull << 31))
        {
            status = kUnknownSlotStatus;
            return response;
        }
        // A scene without an entry for rewards still brings its score.
        const auto found = description.hogRewards.find((*hog)["id"].asString());
        const Fund reward = found != description.hogRewards.end() ? found->second : Fund();
        AddFund(run, reward, 1);
        const Json::Value stage = addScore(static_cast<long long>(*results));
        data["rewards"] = FundJson(reward);
        data["rewards"]["score_percents"] = 100;
        if (!stage.isNull())
            data["stage_rewards"] = stage;
        // The played slot takes the next scene.
        *hog = NextHog(event, run);
        // Called after the slot was refilled, so the answer already names the next scene.
        hogs();
        funds();
    }
    else if (action == "destroy-entity" || action == "destroy-entity-cheat")
    {
        Json::Value* entity = nullptr;
        for (Json::Value& candidate : run["entities"])
            if (candidate["key"].asString() == value("entity_id"))
                entity = &candidate;
        // The description is read again at each request and may no longer hold an entity that the
        // run was dealt; such a slot is refused like an unknown key.
        const Entity* described = nullptr;
        for (const Entity& candidate : description.entities)
            if (entity != nullptr && candidate.id == (*entity)["id"].asString())
                described = &candidate;
        if (entity == nullptr || described == nullptr)
        {
            status = kUnknownSlotStatus;
            return response;
        }
        const int levelId = static_cast<int>(Int((*entity)["level"]));
        auto level = std::find_if(described->levels.begin(), described->levels.end(),
                                  [&](const Level& l) { return l.id == levelId; });
        // When the description no longer has the level stored in the run, the entity is taken at
        // its lowest one.
        if (level == described->levels.end())
            level = described->levels.begin();
        // The cheat pays nothing; score, stage rewards and the move to the next level are the same
        // for both.
        if (action == "destroy-entity")
        {
            if (!Covers(run, level->requirements))
            {
                status = kNotEnoughStatus;
                return response;
            }
            AddFund(run, level->requirements, -1);
        }
        // Kept before addScore overwrites it, since Overtaken needs the scores on both sides of
        // the change.
        const long long before = Int(run["score"]);
        const Json::Value stage = addScore(level->reward);
        if (!stage.isNull())
            data["rewards"] = stage;
        const Json::Value overtaken = Overtaken(event, value("guid"), before, Int(run["score"]));
        if (!overtaken.isNull())
        {
            data["overtaken"] = overtaken;
            data["position"] = static_cast<Json::Int64>(Position(event, value("guid"), Int(run["score"])));
        }
        // The next level of the entity, or the next entity when this was its last.
        if (std::next(level) != described->levels.end())
        {
            (*entity)["level"] = std::next(level)->id;
            (*entity)["new"] = 0;
        }
        else
            *entity = NextEntity(event, run);
        // Called after the slot moved on, so the answer shows the next level or the next entity.
        entities();
        funds();
    }
    else if (action == "energy-click")
    {
        // The player takes what fits under the warehouse; the rest stays in the house.
        const long long energy = Int(run["resources"]["energy"]);
        // With 7 energy and 8 in the house, 3 are taken and 5 stay, so the collection time is set
        // 300 seconds back and the house is full again in 300. A player already at 10 or above
        // takes nothing.
        const long long taken = std::min(stored, std::max(0ll, kHouseWarehouse - energy));
        run["resources"]["energy"] = static_cast<Json::Int64>(energy + taken);
        run["house_collected_at"] =
            static_cast<Json::Int64>(now - (stored - taken) / kHouseTickValue * kHouseTickTime);
        data["timeEnd"] = static_cast<Json::Int64>(houseEnd());
        funds();
    }
    else if (action == "add-energy-cheat")
    {
        // Goes past the warehouse limit on purpose of the action: it is not applied here, and the
        // house keeps its energy and time.
        run["resources"]["energy"] = static_cast<Json::Int64>(Int(run["resources"]["energy"]) + kEnergyCheat);
        data["timeEnd"] = static_cast<Json::Int64>(houseEnd());
        funds();
    }
    else if (action == "get-user-score")
    {
        // The position is worked out from the run just loaded, against the others on the board.
        data["position"] = static_cast<Json::Int64>(Position(event, value("guid"), Int(run["score"])));
        data["score"] = run["score"];
    }
    else if (action == "set-tutorial-step")
        run["tutorial_step"] = value("step");
    else if (action == "set-hogs-cheat")
    {
        // The counter runs on, so the slots get the scenes that follow, under fresh keys and not
        // started.
        for (Json::Value& hog : run["hogs"])
            hog = NextHog(event, run);
        hogs();
    }
    else if (action == "set-entities-cheat")
    {
        // Unlike the hogs, the entities begin again from the first of the description, with keys
        // from "1" and without the mark for new ones.
        run["next_entity"] = 0;
        for (Json::Value& entity : run["entities"])
            entity = NextEntity(event, run);
        entities();
    }
    else if (action == "add-score-cheat")
    {
        // Refused before the run is touched. The score is added to the present one, not put in its
        // place, and passes checkpoints as in play.
        const auto score = ParseUnsigned(value("score"));
        if (!score || *score > (1ull << 31))
        {
            status = kBadRequestStatus;
            return response;
        }
        const Json::Value stage = addScore(static_cast<long long>(*score));
        if (!stage.isNull())
            data["rewards"] = stage;
        data["score"] = run["score"];
    }
    return response;
}

} // namespace

// Tells whether a query belongs to this service. "time" is answered without a look at the action
// table; Handle needs the table's row for the other actions.
bool EventService::Handles(const QueryPairs& query)
{
    const std::string action = QueryValue(query, "action");
    if (action == "time")
        return true;
    // The alliance's leaderboard names a hidden-object scene; the event's does not.
    if (action == "get-leaderboard")
        return !HasQueryValue(query, "hog_id");
    return game::FindEventServerAction(action) != nullptr;
}

HttpReply EventService::Handle(const HttpLoggedRequest& request)
{
    QueryPairs query;
    std::string problem;
    // The hash is checked before other parts of the query are used. The text of `problem` decides
    // the codes: exactly "invalid hash" gives 403 with 401, other problems 400 with 400, so this
    // wording must match the one CheckSignedQuery sets.
    if (!CheckSignedQuery(request.query, m_Context.requestSalt, query, problem))
        return Answer(problem == "invalid hash" ? 403 : 400,
                      Status(problem == "invalid hash" ? kBadSignatureStatus : kBadRequestStatus, problem));
    if (request.method != "GET")
        return Answer(405, Status(kBadRequestStatus, "event actions are GET requests"));
    if (QueryValue(query, "appid").empty())
        return Answer(400, Status(kBadRequestStatus, "\"appid\" is required"));
    const std::string action = QueryValue(query, "action");
    const long long now = m_Context.clock();
    // Plain text, not the "Response" object, and answered before a guid or an event is asked for.
    if (action == "time")
        return HttpReply(200, std::to_string(now));

    auto value = [&](const char* key) { return QueryValue(query, key); };
    const game::EventServerAction* row = game::FindEventServerAction(action);
    const bool board = action == "get-leaderboard";
    if (!board && value("guid").empty())
        return Answer(400, Status(kBadRequestStatus, "\"guid\" is required"));
    // "limit" may be missing because Leaderboard has a default; "unique" is left to "finish-hog",
    // which compares it with the one given out. Empty entries of the table are passed over.
    for (std::string_view key : row->params)
        if (!key.empty() && key != "limit" && key != "unique" && !HasQueryValue(query, std::string(key)))
            return Answer(400, Status(kBadRequestStatus, "\"" + std::string(key) + "\" is required"));

    // The event's window and description, read again at every request.
    const std::string scheduleId = value("event_id");
    const std::string folder = m_Context.dataFolder + "/events/" + FileNameFor(scheduleId);
    EventDefinition event;
    {
        const auto text = ReadFileText(folder + "/event.json");
        const auto parsed = text ? ParseJson(*text) : std::nullopt;
        // An unknown event, or one whose event.json cannot be used, is answered like a closed one,
        // with HTTP 200.
        if (!parsed || !parsed->isObject() || !(*parsed)["id"].isString())
            return Answer(200, Status(kOutsideWindowStatus, "no event \"" + scheduleId + "\""));
        event.scheduleId = scheduleId;
        event.id = (*parsed)["id"].asString();
        event.start = Int((*parsed)["start"]);
        event.end = Int((*parsed)["end"]);
        // Only a missing or unusable list brings in the default rivals; an empty array gives an
        // event without any.
        event.rivals = (*parsed)["rivals"].isArray() ? (*parsed)["rivals"] : DefaultRivals();
        event.tutorialStep =
            (*parsed)["tutorial_step"].isString() ? (*parsed)["tutorial_step"].asString() : "";
        // Missing gives 10, a negative number 0. The house's energy is taken as it is, since
        // NewRun clamps it to 0 to 10.
        event.startEnergy = std::max(0ll, Int((*parsed)["start_energy"], kStartEnergy));
        event.startHouse = Int((*parsed)["start_house"]);
        event.startScore = std::max(0ll, Int((*parsed)["start_score"]));
        event.folder = folder;
        // Without a usable game.json the event goes on with no friends, so nobody is reported as
        // overtaken. A guid in both lists takes its entry from "fake", which is read second.
        if (const auto script = ReadFileText(m_Context.dataFolder + "/game/game.json"))
            if (const auto users = ParseJson(*script); users && users->isObject())
                for (const char* list : {"friends", "fake"})
                    if ((*users)[list].isArray())
                        for (const Json::Value& user : (*users)[list])
                            if (user.isObject() && user["guid"].isString() &&
                                !user["guid"].asString().empty())
                                event.friends[user["guid"].asString()] =
                                    ExpandServerUrl(user, m_Context.baseUrl);
        pugi::xml_document document;
        const std::string file = folder + "/" + FileNameFor(event.id) + "_standard_event.xml";
        if (!document.load_file(file.c_str()) || !document.child("standard_event"))
            return Answer(500, Status(500, "the description of \"" + event.id + "\" does not load"));
        // The description is copied into structs of its own, as the XML document ends with this
        // block.
        event.description = ReadDescription(document.child("standard_event"));
    }

    // Held to the end of the request, so that loading, changing and writing a run is one step.
    // HandleSale in EventSales.cpp takes the same mutex before it credits a run; without it, one
    // of the two writes could wipe out the other's.
    std::lock_guard lock(m_Mutex);
    if (board)
        return Answer(200, Leaderboard(event, query));

    const std::string guid = value("guid");
    // HandleSale builds this path in the same way to find the run it credits, so the two must
    // change together.
    const std::string runPath = folder + "/players/" + FileNameFor(guid) + ".json";
    // Stays null when the player has no file, which is how a missing run is told from an empty one
    // below.
    Json::Value run;
    if (const auto text = ReadFileText(runPath))
    {
        const auto parsed = ParseJson(*text);
        // A damaged run is refused and its file left as it is, rather than being replaced by a new
        // run.
        if (!parsed || !parsed->isObject())
            return Answer(500, Status(500, "the run of \"" + guid + "\" is damaged"));
        run = *parsed;
    }
    if (action == "start-event")
    {
        // The start second is inside the window and the end second outside, as in RunningRuns for
        // the sales. The window is tested for an existing run too.
        if (now < event.start || now >= event.end)
            return Answer(200, Status(kOutsideWindowStatus, "outside the event's window"));
        // Starting again keeps the run, with its score and what was spent; start values changed in
        // event.json reach new runs only.
        if (run.isNull())
        {
            run = NewRun(event, now);
            run["guid"] = guid;
        }
    }
    else if (run.isNull())
        return Answer(200, Status(kNoRunStatus, "the event was not started"));

    int status = 0;
    Json::Value response = Act(action, query, event, run, now, status);
    response["status"] = status;
    // A refused action leaves the file as it was. An accepted one is written before it is
    // answered, so a failed write is reported instead of a success that the next request would not
    // find.
    if (status == 0)
    {
        if (!MakeFolders(folder + "/players") || !WriteFileText(runPath, JsonText(run)))
            return Answer(500, Status(500, "the run cannot be written"));
    }
    return Answer(200, response);
}

} // namespace outside
