/*
 * Turns game events into statistics URLs and sends one request for each through a single shared
 * client. The named senders mostly just place their arguments in the five fields of SendEvent, and
 * those for payments first split the amount into its promo and real parts. From there EventUrl
 * builds the text and SendRequestTo passes it to the client. CreateClient has to run before
 * anything can go out, as events without a client or a statistics URL are dropped silently, and
 * Poll has to be called for finished requests to be handled. The service classes at the end offer
 * the same senders through interfaces.
 */
#include "Game/Online/CStatistics.h"

#include "Game/Online/CUserManager.h"
#include "Game/Online/ServerSettings.h"
#include "Game/Services/CollectionsStatistics.h"
#include "Game/Services/IEventsSchedule.h"
#include "Game/Services/MapBoosterServices.h"
#include "Game/Services/MapServices.h"
#include "Game/Services/QuestManager.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/Statistics.h"
#include "netlib/NetworkData.h"

#include <chrono>

namespace game
{

namespace
{

// The context under which many senders repeat an event, giving a total beside the figure for the
// single context.
constexpr std::string_view kAll = "all";

struct StatisticsGlobals
{
    std::unique_ptr<CHttpClient> client;
    std::function<int64_t()> now;
};

// A function-local static, so it is ready even when used during the start-up of another source
// file.
StatisticsGlobals& Globals()
{
    static StatisticsGlobals globals;
    return globals;
}

// An empty clock function means the system clock; both give whole seconds.
int64_t Now()
{
    if (Globals().now)
        return Globals().now();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Used for the values only. The separators of the URL are added around the result and must not
// pass through here.
std::string Escape(std::string_view text)
{
    if (text.empty())
        return {};
    return netlib::ToString(netlib::UrlEscape(netlib::NetworkData(std::string(text))));
}

std::string Number(int64_t value)
{
    return std::to_string(value);
}

// Copies because two string views cannot simply be added. As a temporary argument the result lives
// until the called sender returns, and by then the URL holds its own copy.
std::string Joined(std::string_view a, std::string_view b)
{
    return std::string(a) + std::string(b);
}

std::string ShellUserId()
{
    return CUserManager::Instance().GetShellUserId();
}

void SendRequestTo(const std::string& url)
{
    CHttpClient* client = CStatistics::Client();
    if (client == nullptr)
        return;
    auto request = std::make_shared<CHttpRequest>(*client);
    // The reply is ignored: a failed event is neither repeated nor reported to the sender.
    request->m_Completed.Connect([](const CHttpResponse*) {});
    CStatistics::SendUrl(url, request);
}

using Text = CStatistics::Text;

// One event per non-zero part of a payment: send(part, amount) with "buying_promo" or "buying_real".
template <class Send> void SendPaymentParts(int promo, int real, Send send)
{
    // A payment of 5 promo and 0 real gives one event with "5"; 3 and 2 give two events; 0 and 0
    // give none.
    if (promo != 0)
        send("buying_promo", Number(promo));
    if (real != 0)
        send("buying_real", Number(real));
}

// The event under the caller's second context, then under "all".
void SendTwice(Text e, Text c1, Text c2, Text st3)
{
    CStatistics::SendEvent(e, c1, c2, st3, "");
    CStatistics::SendEvent(e, c1, kAll, st3, "");
}

// The gems spent under the caller's context, then under "all".
void SendGemsSpentTwice(Text c, Text k, Text e, int promo, int real)
{
    // Up to four events: 3 promo and 2 real are sent as two parts under c and the same two under
    // "all".
    CStatistics::SendGemsSpent(c, k, e, promo, real);
    CStatistics::SendGemsSpent(kAll, k, e, promo, real);
}

// A premium purchase's event, then its revenue.
void SendPremiumEvent(Text productId, Text st2, int64_t cents)
{
    CStatistics::SendEvent(CStatistics::ProductIdTail(productId), "premium_buying", st2, "", Number(cents));
    CStatistics::SendRevenue(cents);
}

} // namespace

// The old client is cancelled and deleted before the new one exists. The client takes the
// statistics URL as it is now, while each event reads it afresh.
void CStatistics::CreateClient()
{
    DestroyClient();
    Globals().client = std::make_unique<CHttpClient>(GetStatUrl(), "statistics.log");
}

void CStatistics::DestroyClient()
{
    // Moved out first, so Client already returns null while the requests are being cancelled.
    // Calling this without a client does nothing.
    std::unique_ptr<CHttpClient> gone = std::move(Globals().client);
    if (gone)
        gone->CancelAll();
}

bool CStatistics::HasClient()
{
    return Globals().client != nullptr;
}

// Null before CreateClient and after DestroyClient. The pointer is not owned and must not be kept
// across either call.
CHttpClient* CStatistics::Client()
{
    return Globals().client.get();
}

void CStatistics::Poll()
{
    if (CHttpClient* client = Client())
        client->Poll();
}

// An empty function brings the system clock back.
void CStatistics::SetClock(std::function<int64_t()> now)
{
    Globals().now = std::move(now);
}

// For user "u1" at time 100, a session start gives the base URL and then
// "?event=START_SESSION;user_id=u1;timestamp=100;st1=;st2=;st3=;v=;&md5=". Empty fields keep their
// names, so every event has the same shape.
std::string CStatistics::EventUrl(Text event, Text st1, Text st2, Text st3, Text v)
{
    std::string url = GetStatUrl();
    url += "?event=" + Escape(event);
    url += ";user_id=" + Escape(ShellUserId());
    url += ";timestamp=" + Number(Now());
    url += ";st1=" + Escape(st1);
    url += ";st2=" + Escape(st2);
    url += ";st3=" + Escape(st3);
    url += ";v=" + Escape(v);
    // Must stay last and without a value, because the signature is appended directly to the end of
    // the URL when the request is dispatched.
    url += ";&md5=";
    return url;
}

void CStatistics::SendEvent(Text event, Text st1, Text st2, Text st3, Text v)
{
    // Checked before the URL is built, so a dropped event asks neither the user manager nor the
    // clock.
    if (GetStatUrl().empty() || Client() == nullptr)
        return;
    SendRequestTo(EventUrl(event, st1, st2, st3, v));
}

// Has its own layout, with the amount in place of st1 to v, and so does not go through EventUrl.
// The fixed event name and the plain numbers need no escaping.
void CStatistics::SendRevenue(int64_t cents)
{
    if (GetStatUrl().empty() || Client() == nullptr)
        return;
    std::string url = GetStatUrl();
    url += "?event=REVENUE_TRACKING;amountInCents=" + Number(cents);
    url += ";user_id=" + Escape(ShellUserId());
    url += ";timestamp=" + Number(Now());
    url += ";&md5=";
    SendRequestTo(url);
}

void CStatistics::SendUrl(const std::string& url, const std::shared_ptr<CHttpRequest>& request)
{
    // The client keeps the HTTP-off switch: nothing goes out while it is set.
    if (CHttpClient* client = Client())
        client->SendStatistics(url, request, "");
}

// Cuts at the last dash: "pack-a-gems50" gives "gems50", a text without a dash is returned whole,
// and one ending in a dash gives an empty text.
std::string CStatistics::ProductIdTail(Text productId)
{
    const size_t dash = productId.rfind('-');
    return std::string(dash == Text::npos ? productId : productId.substr(dash + 1));
}

// ---- the senders ----

void CStatistics::SendSessionStart()
{
    SendEvent("START_SESSION", "", "", "", "");
}

void CStatistics::SendChestOpened(Text x)
{
    SendEvent("open_chest", "chests", "boosters", x, "");
}

void CStatistics::SendChestBoosterUsed(Text x)
{
    SendEvent("use", "chests", "boosters", x, "");
}

void CStatistics::SendItemGemsSpent(Text e, int promo, int real)
{
    // The payment part goes into st2 and its amount into v; "chests" in st1 sets these events
    // apart from the "decor_adv" ones below.
    SendPaymentParts(promo, real,
                     [&](Text part, const std::string& v) { SendEvent(e, "chests", part, "", v); });
}

// k lands in st3, behind the payment part in st2, although it comes directly after e in the
// arguments.
void CStatistics::SendDecorGemsSpent(Text e, Text k, int promo, int real)
{
    SendPaymentParts(promo, real,
                     [&](Text part, const std::string& v) { SendEvent(e, "decor_adv", part, k, v); });
}

void CStatistics::SendBoosterGemsSpent(Text e, int promo, int real)
{
    SendDecorGemsSpent(e, "boosters", promo, real);
}

// Reports one purchase under two schemes. A payment in promo alone gives three events: one under
// "decor_adv", then one under c and one under "all". Only the last two depend on upgraded.
void CStatistics::SendArtefactGemsSpent(Text c, bool upgraded, Text e, int promo, int real)
{
    SendDecorGemsSpent(e, "artefacts", promo, real);
    SendHintUpgradeGemsSpent(c, upgraded, e, promo, real);
}

// Differs from SendArtefactGemsSpent in the category of the second scheme, which is
// "hint_artifacts" or "hint_artifacts_upgr".
void CStatistics::SendHintArtefactGemsSpent(Text c, bool upgraded, Text e, int promo, int real)
{
    SendDecorGemsSpent(e, "artefacts", promo, real);
    SendHintArtifactsGemsSpent(c, upgraded, e, promo, real);
}

void CStatistics::SendContinueTimeGemsSpent(int promo, int real)
{
    SendDecorGemsSpent("continue_time", "", promo, real);
}

void CStatistics::SendDecorQuestComplete(Text e)
{
    SendEvent(e, "decor_adv", "complete", "", "1");
}

void CStatistics::SendFiresEvent(int n)
{
    // The number stands both in the name and in v: 3 gives the event "fires_3" with the value "3".
    SendEvent(Joined("fires_", Number(n)), "decor_adv", "fires", "", Number(n));
}

void CStatistics::SendDecorGot(Text x)
{
    SendEvent("get_decor", "decoration", x, "", "1");
}

void CStatistics::SendShowEvent(Text c1, Text c2, Text e)
{
    SendTwice(e, c1, c2, "show");
}

void CStatistics::SendInteractionEvent(Text c1, Text c2, Text e)
{
    SendTwice(e, c1, c2, "interaction");
}

void CStatistics::SendArtAndResEvent(Text c1, Text c2, const std::vector<std::pair<std::string, int>>& items)
{
    // Sends the full list under c2 and then again under "all", so two items make four events. A
    // count of 0 is sent too, unlike the zero part of a payment.
    for (Text context : {c2, kAll})
        for (const auto& [name, count] : items)
            SendEvent(name, c1, context, "art_and_res", Number(count));
}

void CStatistics::SendHogResultEvent(Text c1, Text c2, int n)
{
    // The amount and the name are the same in both events; only st2 changes.
    for (Text context : {c2, kAll})
        SendEvent(Joined("fires_", Number(n)), c1, context, "hog_result", Number(n));
}

// Here the second context stands in st3, since "premium_buying" takes st2.
void CStatistics::SendPremiumBuying(Text c1, Text c2, Text productId, int64_t cents)
{
    const std::string event = ProductIdTail(productId);
    SendEvent(event, c1, "premium_buying", c2, Number(cents));
    SendEvent(event, c1, "premium_buying", kAll, Number(cents));
    // Sent once although the event above goes out twice; inside the repetition it would double the
    // reported income.
    SendRevenue(cents);
}

// Differs from a sale purchase only in st2, which is empty here and "sales" there.
void CStatistics::SendPremiumPurchase(Text productId, int64_t cents)
{
    SendPremiumEvent(productId, "", cents);
}

void CStatistics::SendSalePurchase(Text productId, int64_t cents)
{
    SendPremiumEvent(productId, "sales", cents);
}

void CStatistics::SendHintUsed(Text c1, Text c2, bool upgraded, Text e)
{
    // The upgrade shows in st3 and the event name stays e, whereas SendHintGemsSpent marks it in
    // the event name.
    SendTwice(e, c1, c2, upgraded ? "use_hint_upgr" : "use_hint");
}

// Places the fields differently from SendGemsSpent: c1 is st1, the payment part st2 and c2 st3.
void CStatistics::SendGemsSpentDetailed(Text c1, Text c2, Text e, int promo, int real)
{
    SendPaymentParts(promo, real, [&](Text part, const std::string& v) { SendEvent(e, c1, part, c2, v); });
}

void CStatistics::SendHintGemsSpent(Text c1, Text c2, bool upgraded, Text e, int promo, int real)
{
    // Held in a local string because both calls below view it. An upgraded hint "x" is reported as
    // "x_upgr".
    const std::string event = upgraded ? Joined(e, "_upgr") : std::string(e);
    SendGemsSpentDetailed(c1, c2, event, promo, real);
    SendGemsSpentDetailed(c1, kAll, event, promo, real);
}

void CStatistics::SendStepEvent(Text c1, Text name, bool started)
{
    // "intro" becomes "intro_start" or "intro_end", so the two halves of a step are separate
    // events, not one event with a flag.
    SendEvent(Joined(name, started ? "_start" : "_end"), c1, "steps", "", "");
}

void CStatistics::SendTutorialEvent(Text c1, Text name, bool started)
{
    SendEvent(Joined(name, started ? "_start" : "_end"), c1, "tutorial", "", "");
}

void CStatistics::SendTutorialStepEnd(Text step)
{
    // Here "tutorial" is st1, while SendTutorialEvent has it in st2 behind c1.
    SendEvent(step, "tutorial", "", "", "");
}

void CStatistics::SendActiveUser(Text c1)
{
    SendEvent("active_users", c1, "active_users", "", "");
}

void CStatistics::SendFreezeEvent(Text c1, Text c2, bool started)
{
    // The event name says only whether it starts or ends; what it belongs to is found in st3.
    SendTwice(started ? "on_start" : "on_end", c1, c2, "use_freeze");
}

// The last argument is the event name, and c1 gets the suffix "_hint" before it goes into st1.
void CStatistics::SendHintEvent(Text c1, Text mode, Text kind)
{
    SendEvent(kind, Joined(c1, "_hint"), mode, "", "");
}

void CStatistics::SendBuyHintsLights(int n, Text mode, Text x, Text kind)
{
    // The number is part of st1 and v stays empty: 2 gives "buy_hints_lights_number_2", so each
    // amount forms a group of its own.
    SendEvent(kind, Joined("buy_hints_lights_number_", Number(n)), mode, x, "");
}

void CStatistics::SendUseHintsLights(int n, Text mode, Text x, Text kind)
{
    SendEvent(kind, Joined("use_hints_lights_number_", Number(n)), mode, x, "");
}

void CStatistics::SendQuestEvent(Text questId, Text lineId, bool isQuestLine, bool started)
{
    const Text event = started ? "quest_start" : "quest_end";
    // A quest line is filed under its own id, a quest under its line, and a quest without a line
    // under "background". Quest "q7" in line "l2" gives st2 "l2" and st3 "q7"; the line "l2"
    // itself gives "l2" in both.
    const Text st2 = isQuestLine ? questId : !lineId.empty() ? lineId : Text("background");
    SendEvent(event, "quest_lines", st2, questId, "");
}

void CStatistics::SendClusterOpened(Text x)
{
    SendEvent(x, "open_cluster", "", "", "");
}

// n comes first in the arguments but is sent last, as v. The same holds for SendLightsBuyEvent.
void CStatistics::SendLightsChangeEvent(int n, Text c2, Text e)
{
    SendEvent(e, "lights_change", c2, "", Number(n));
}

void CStatistics::SendLightsBuyEvent(int n, Text c2, Text e)
{
    SendEvent(e, "lights_buy", c2, "", Number(n));
}

// The base of the spending senders below: the payment part is st1, c is st2, k is st3 and the
// amount v. With both amounts 0 nothing is sent.
void CStatistics::SendGemsSpent(Text c, Text k, Text e, int promo, int real)
{
    SendPaymentParts(promo, real, [&](Text part, const std::string& v) { SendEvent(e, part, c, k, v); });
}

void CStatistics::SendLightsGemsSpent(Text c, Text e, int promo, int real)
{
    // The category is fixed here and the context varies. The senders that go through
    // SendGemsSpentTwice keep the same category for the total.
    SendGemsSpentTwice(c, "lights", e, promo, real);
}

void CStatistics::SendArtefactUpgradeGemsSpent(Text c, Text e, int promo, int real)
{
    SendGemsSpentTwice(c, "art_upgrade", e, promo, real);
}

void CStatistics::SendCollectionGemsSpent(Text c, Text e, int promo, int real)
{
    SendGemsSpentTwice(c, "collection", e, promo, real);
}

void CStatistics::SendHintUpgradeGemsSpent(Text c, bool upgraded, Text e, int promo, int real)
{
    // Upgraded and plain hints are separate categories, under "all" as well, so no event adds the
    // two up.
    SendGemsSpentTwice(c, upgraded ? "hint_upgr" : "hint", e, promo, real);
}

void CStatistics::SendHogBoostersGemsSpent(Text c, Text e, int promo, int real)
{
    SendGemsSpentTwice(c, "hog_boosters", e, promo, real);
}

void CStatistics::SendArtifactsGemsSpent(Text c, Text e, int promo, int real)
{
    SendGemsSpentTwice(c, "artifacts", e, promo, real);
}

void CStatistics::SendHintArtifactsGemsSpent(Text c, bool upgraded, Text e, int promo, int real)
{
    SendGemsSpentTwice(c, upgraded ? "hint_artifacts_upgr" : "hint_artifacts", e, promo, real);
}

void CStatistics::SendOccupiersGemsSpent(Text c, Text e, int promo, int real)
{
    SendGemsSpentTwice(c, "occupiers", e, promo, real);
}

void CStatistics::SendBoostGemsSpent(Text c, Text e, Text item, int promo, int real)
{
    SendGemsSpent(c, "boost", e, promo, real);
    // The total is broken down by the boost's item, not by e. For 5 promo and an empty item, the
    // first event is named e and the second "time".
    SendGemsSpent(kAll, "boost", item.empty() ? Text("time") : item, promo, real);
}

// Under the caller's context the category is k; under "all" it is always "blocker", which gathers
// the different k into one total. The goal and house senders work the same way with their own
// words.
void CStatistics::SendBlockerGemsSpent(Text c, Text k, Text e, int promo, int real)
{
    SendGemsSpent(c, k, e, promo, real);
    SendGemsSpent(kAll, "blocker", e, promo, real);
}

void CStatistics::SendGoalGemsSpent(Text c, Text k, Text e, int promo, int real)
{
    SendGemsSpent(c, k, e, promo, real);
    SendGemsSpent(kAll, "goal", e, promo, real);
}

void CStatistics::SendHouseGemsSpent(Text c, Text k, Text e, int promo, int real)
{
    SendGemsSpent(c, k, e, promo, real);
    SendGemsSpent(kAll, "house", e, promo, real);
}

// The context is the fixed "task" and c takes the place of the category. With x "a" and y "b" the
// first event is named "a_b"; the total under "all" is named "a" alone, so it covers every y.
void CStatistics::SendTaskGemsSpent(Text c, Text x, Text y, int promo, int real)
{
    SendGemsSpent("task", c, std::string(x) + "_" + std::string(y), promo, real);
    SendGemsSpent(kAll, "task", x, promo, real);
}

// The amounts come before the texts here, unlike in the other spending senders.
void CStatistics::SendSaleGemsSpent(int promo, int real, Text c, Text k, Text e)
{
    SendGemsSpentTwice(c, k, e, promo, real);
}

void CStatistics::SendSaleShown(Text c2)
{
    SendEvent("show", "sales", c2, "", "");
}

void CStatistics::SendSaleBought(Text c2)
{
    SendEvent("buy", "sales", c2, "", "");
}

// The four senders below differ only in the event name they pass here; the other fields stay
// empty.
void CStatistics::SendDownloadingResource(Text x)
{
    SendEvent(x, "downloading_resources", "", "", "");
}

void CStatistics::SendDownloadingRequest()
{
    SendDownloadingResource("downloading_request");
}

void CStatistics::SendDownloadingStart()
{
    SendDownloadingResource("downloading_start");
}

void CStatistics::SendDownloadingCancel()
{
    SendDownloadingResource("downloading_cancel");
}

void CStatistics::SendDownloadingFinish()
{
    SendDownloadingResource("downloading_finish");
}

void CStatistics::SendLackResource(Text x)
{
    SendEvent(x, "lack_resource_adv", "", "", "");
}

void CStatistics::SendOfferGot(int n)
{
    SendEvent("get", "offers", "", "", Number(n));
}

void CStatistics::SendVisitDropIn()
{
    // The "1" in v counts one visit.
    SendEvent("drop_in", "visit", "", "", "1");
}

// ---- the seams ----

namespace
{

// Stateless, so one shared object can serve every caller. The calls name CStatistics explicitly
// because inside these methods the bare name would find the override itself and recurse without
// end.
class CStatisticsService : public IStatistics
{
public:
    void SendGemsSpent(std::string_view context, std::string_view category, std::string_view item, int promo,
                       int real) override
    {
        CStatistics::SendGemsSpent(context, category, item, promo, real);
    }
    void SendItemGemsSpent(std::string_view item, int promo, int real) override
    {
        CStatistics::SendItemGemsSpent(item, promo, real);
    }
    void SendDecorGemsSpent(std::string_view item, std::string_view category, int promo, int real) override
    {
        CStatistics::SendDecorGemsSpent(item, category, promo, real);
    }
    void SendArtifactsGemsSpent(std::string_view context, std::string_view item, int promo, int real) override
    {
        CStatistics::SendArtifactsGemsSpent(context, item, promo, real);
    }
    void SendArtefactUpgradeGemsSpent(std::string_view context, std::string_view item, int promo,
                                      int real) override
    {
        CStatistics::SendArtefactUpgradeGemsSpent(context, item, promo, real);
    }
    void SendHintArtifactsGemsSpent(std::string_view context, bool upgraded, std::string_view item, int promo,
                                    int real) override
    {
        CStatistics::SendHintArtifactsGemsSpent(context, upgraded, item, promo, real);
    }
    void SendOccupiersGemsSpent(std::string_view context, std::string_view item, int promo, int real) override
    {
        CStatistics::SendOccupiersGemsSpent(context, item, promo, real);
    }
    void SendGemsSpentDetailed(std::string_view context1, std::string_view context2, std::string_view item,
                               int promo, int real) override
    {
        CStatistics::SendGemsSpentDetailed(context1, context2, item, promo, real);
    }
    void SendBoosterGemsSpent(std::string_view item, int promo, int real) override
    {
        CStatistics::SendBoosterGemsSpent(item, promo, real);
    }
    void SendHogBoostersGemsSpent(std::string_view context, std::string_view item, int promo,
                                  int real) override
    {
        CStatistics::SendHogBoostersGemsSpent(context, item, promo, real);
    }
    void SendLackResource(std::string_view detail) override { CStatistics::SendLackResource(detail); }
};

class CMapStatisticsService : public IMapStatistics
{
public:
    void SendOpenCluster(const std::string& cluster) override { CStatistics::SendClusterOpened(cluster); }
    // The map passes the story quest, the building and the boost's item.
    void SendBoostGemsSpent(const std::string& questId, const std::string& item, const std::string& product,
                            int promo, int real) override
    {
        // An empty product makes the total under "all" count as "time".
        CStatistics::SendBoostGemsSpent(questId, item, product, promo, real);
    }
};

class CMapBoosterStatisticsService : public IMapBoosterStatistics
{
public:
    void SendBoosterUse(const std::string& boosterId) override { CStatistics::SendChestBoosterUsed(boosterId); }
};

// The requirement strips and the collection panel: the strip passes the story quest itself; a
// collection's purchase counts for the current story quest.
class CCollectionsStatisticsService : public ICollectionsStatistics
{
public:
    // The quest becomes the context and the object the category, so the same purchase also shows
    // in the total for blockers.
    void SendBlockerGemsSpent(std::string_view quest, std::string_view object, std::string_view item, int promo,
                              int real) override
    {
        CStatistics::SendBlockerGemsSpent(quest, object, item, promo, real);
    }
    void SendGoalGemsSpent(std::string_view quest, std::string_view object, std::string_view item, int promo,
                           int real) override
    {
        CStatistics::SendGoalGemsSpent(quest, object, item, promo, real);
    }
    void SendHouseGemsSpent(std::string_view quest, std::string_view object, std::string_view item, int promo,
                            int real) override
    {
        CStatistics::SendHouseGemsSpent(quest, object, item, promo, real);
    }
    void SendLightsBuyEvent(int count, std::string_view place, std::string_view resource) override
    {
        CStatistics::SendLightsBuyEvent(count, place, resource);
    }
    void SendCollectionGemsSpent(std::string_view item, int promo, int real) override
    {
        // The quest is looked up at the time of the purchase, so the quest manager must be
        // installed by then.
        CStatistics::SendCollectionGemsSpent(Service<IQuestManager>()->GetCurrentStoryQuestId(), item, promo,
                                             real);
    }
    void SendEventHintGemsSpent(bool upgraded, std::string_view item, int promo, int real) override
    {
        const std::shared_ptr<IGameEvent> event = Service<IEventsSchedule>()->GetCurrentEvent();
        // A hint bought while no event is running is not reported, as there would be no name or
        // stage to file it under.
        if (!event)
            return;
        // The event's prefixed name goes into st1 and the stage into st3, which is "all" in the
        // repeated event. The local pointer keeps the event alive during the call.
        CStatistics::SendHintGemsSpent(MakeEventPrefixedName(*event), event->GetStageName(), upgraded, item,
                                       promo, real);
    }
    void SendHintUpgradeGemsSpent(bool upgraded, std::string_view item, int promo, int real) override
    {
        // Takes its context from the current story quest, whereas the event hint above takes it
        // from the running event.
        CStatistics::SendHintUpgradeGemsSpent(Service<IQuestManager>()->GetCurrentStoryQuestId(), upgraded,
                                              item, promo, real);
    }
};

} // namespace

// Creates no client. The services may be installed earlier than CreateClient is called; what they
// send until then is dropped.
void InstallStatisticsServices()
{
    InstallService<IStatistics>(std::make_shared<CStatisticsService>());
    InstallService<IMapStatistics>(std::make_shared<CMapStatisticsService>());
    InstallService<IMapBoosterStatistics>(std::make_shared<CMapBoosterStatisticsService>());
    InstallService<ICollectionsStatistics>(std::make_shared<CCollectionsStatisticsService>());
}

} // namespace game
