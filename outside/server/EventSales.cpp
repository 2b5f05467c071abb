// The platform's notices of sales, as the event server takes them: a sale of an event energy pack
// adds the pack's amount to the bought energy of the player's run of the event running now, which
// "start-event" and every later answer give the game as "premiumResources"."energy". The packs are
// the purchase ids of events/BankEnergy.xml (the game's own file); every other sale is recorded and
// credits nothing. events/sales.json keeps each order with what it credited (and a credited run lists
// its orders in "sale_orders"), so a notice told again answers the same and credits nothing more:
//   {"orders": {"<order>": {"user", "guid", "product", "amount", "event"}}}
// ("event" is the folder of the run it went to, "" when none).

#include "outside/sales/SaleNotice.h"
#include "outside/server/Services.h"

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>

namespace outside
{

namespace
{

constexpr int kBadRequestStatus = 400;
constexpr int kBadSignatureStatus = 401;

HttpReply Answer(int httpStatus, int status, const std::string& message, Json::Value response = {})
{
    if (!response.isObject())
        response = Json::Value(Json::objectValue);
    response["status"] = status;
    if (!message.empty())
        response["message"] = message;
    Json::Value root(Json::objectValue);
    root["Response"] = response;
    return JsonReply(httpStatus, root);
}

long long Int(const Json::Value& value)
{
    return value.isIntegral() ? static_cast<long long>(value.asInt64()) : 0;
}

// The guid the game servers know the shell's user by (GameService's "get-user-id").
std::string GuidOf(const std::string& dataFolder, const std::string& user)
{
    if (const auto text = ReadFileText(dataFolder + "/game/game.json"))
        if (const auto data = ParseJson(*text); data && data->isObject())
        {
            const Json::Value& scripted = (*data)["users"][user];
            if (scripted.isString() && !scripted.asString().empty())
                return scripted.asString();
        }
    return UnscriptedPlayerGuid(user);
}

bool IsEnergyPack(const std::string& dataFolder, const std::string& product)
{
    pugi::xml_document bank;
    const std::string file = dataFolder + "/events/BankEnergy.xml";
    if (!bank.load_file(file.c_str()))
        return false;
    for (const pugi::xml_node& option : bank.child("EnergyBank").children("BankOption"))
        if (product == option.attribute("purchase_id").value())
            return true;
    return false;
}

// The folders below events/ of the events running at `now` that hold a run of the player, by name.
std::vector<std::string> RunningRuns(const std::string& eventsFolder, const std::string& guid, long long now)
{
    std::vector<std::string> folders;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(eventsFolder, ec))
    {
        if (!entry.is_directory(ec))
            continue;
        const std::string folder = entry.path().string();
        const auto text = ReadFileText(folder + "/event.json");
        const auto window = text ? ParseJson(*text) : std::nullopt;
        if (!window || !window->isObject() || Int((*window)["start"]) > now || now >= Int((*window)["end"]))
            continue;
        if (std::filesystem::is_regular_file(folder + "/players/" + FileNameFor(guid) + ".json", ec))
            folders.push_back(entry.path().filename().string());
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

} // namespace

HttpReply EventService::HandleSale(const HttpLoggedRequest& request)
{
    if (request.method != "POST")
        return Answer(405, kBadRequestStatus, "a sale is told by a POST");
    if (!SaleNoticeSigned(request.body, m_Context.salesSecret, request.Header(kSaleSignatureHeader)))
        return Answer(403, kBadSignatureStatus, "invalid signature");
    SaleNotice notice;
    std::string problem;
    if (!ReadSaleNotice(request.body, notice, problem))
        return Answer(400, kBadRequestStatus, problem);

    const std::string events = m_Context.dataFolder + "/events";
    const std::string salesPath = events + "/sales.json";
    std::lock_guard lock(m_Mutex);
    Json::Value sales(Json::objectValue);
    if (const auto text = ReadFileText(salesPath))
    {
        const auto parsed = ParseJson(*text);
        if (!parsed || !parsed->isObject())
            return Answer(500, 500, "events/sales.json is damaged");
        sales = *parsed;
    }
    Json::Value& orders = sales["orders"];
    if (!orders.isNull() && !orders.isObject())
        return Answer(500, 500, "events/sales.json is damaged");
    if (orders.isMember(notice.order))
        return Answer(200, 0, "", orders[notice.order]);

    Json::Value record(Json::objectValue);
    record["user"] = notice.user;
    record["guid"] = GuidOf(m_Context.dataFolder, notice.user);
    record["product"] = notice.product;
    record["amount"] = static_cast<Json::Int64>(notice.amount);
    record["event"] = "";
    if (IsEnergyPack(m_Context.dataFolder, notice.product))
    {
        const std::vector<std::string> runs =
            RunningRuns(events, record["guid"].asString(), m_Context.clock());
        if (!runs.empty())
        {
            const std::string runPath =
                events + "/" + runs.front() + "/players/" + FileNameFor(record["guid"].asString()) + ".json";
            const auto text = ReadFileText(runPath);
            const auto parsed = text ? ParseJson(*text) : std::nullopt;
            if (!parsed || !parsed->isObject())
                return Answer(500, 500, "the run of \"" + record["guid"].asString() + "\" is damaged");
            // The run lists the orders it was credited with, in the same write as the energy: a notice
            // told again after a stop between the two writes finds its order there.
            Json::Value run = *parsed;
            Json::Value& credited = run["sale_orders"];
            if (!credited.isArray())
                credited = Json::Value(Json::arrayValue);
            bool listed = false;
            for (const Json::Value& order : credited)
                listed = listed || (order.isString() && order.asString() == notice.order);
            if (!listed)
            {
                credited.append(notice.order);
                run["premium_energy"] = static_cast<Json::Int64>(Int(run["premium_energy"]) + notice.amount);
                if (!WriteFileText(runPath, JsonText(run)))
                    return Answer(500, 500, "the run cannot be written");
            }
            record["event"] = runs.front();
        }
    }
    orders[notice.order] = record;
    if (!MakeFolders(events) || !WriteFileText(salesPath, JsonText(sales)))
        return Answer(500, 500, "events/sales.json cannot be written");
    return Answer(200, 0, "", record);
}

} // namespace outside
