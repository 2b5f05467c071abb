#pragma once
// game::CStatistics: the game's analytics. Every event is one GET to the "stat_url" setting:
//   ?event=E;user_id=U;timestamp=T;st1=A;st2=B;st3=C;v=V;&md5=SIGNATURE
// with the shell's user id, the time in seconds since 1970 UTC and the statistics signature. Each
// field value has every byte outside letters, digits and "-._~" percent-encoded, so an id holding ";"
// or "&" cannot change the fields. Replies are dropped; an empty "stat_url" sends nothing.
//
// Senders that say "twice" send under the caller's context, then again under "all". The gems-spent
// senders send one event per non-zero part of a payment (promo: earned gems, real: bought gems).
// Main thread only.

#include "Game/Online/CHttpClient.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game
{

class CStatistics
{
public:
    using Text = std::string_view;

    // Replaces (cancelling) an existing client by one on the current "stat_url", log "statistics.log".
    static void CreateClient();
    // Cancels the pending requests and deletes the client.
    static void DestroyClient();
    static bool HasClient();
    // Per frame: delivers (and drops) the replies.
    static void Poll();
    static CHttpClient* Client();
    // Seconds since 1970 UTC; the system clock by default (an empty function restores it).
    static void SetClock(std::function<int64_t()> now);

    static void SendEvent(Text event, Text st1, Text st2, Text st3, Text v);
    static void SendRevenue(int64_t cents);
    // Queues the request and sends it in the statistics form (the signature is appended).
    static void SendUrl(const std::string& url, const std::shared_ptr<CHttpRequest>& request);
    // The URL of an event up to ";&md5=", where the dispatch appends the signature.
    static std::string EventUrl(Text event, Text st1, Text st2, Text st3, Text v);
    // The text after the last "-", or the whole id.
    static std::string ProductIdTail(Text productId);

    static void SendSessionStart();
    static void SendChestOpened(Text x);
    static void SendChestBoosterUsed(Text x);
    static void SendItemGemsSpent(Text e, int promo, int real);
    static void SendDecorGemsSpent(Text e, Text k, int promo, int real);
    static void SendBoosterGemsSpent(Text e, int promo, int real);
    static void SendArtefactGemsSpent(Text c, bool upgraded, Text e, int promo, int real);
    static void SendHintArtefactGemsSpent(Text c, bool upgraded, Text e, int promo, int real);
    static void SendContinueTimeGemsSpent(int promo, int real);
    static void SendDecorQuestComplete(Text e);
    static void SendFiresEvent(int n);
    static void SendDecorGot(Text x);
    static void SendShowEvent(Text c1, Text c2, Text e);
    static void SendInteractionEvent(Text c1, Text c2, Text e);
    // Each item's name and count.
    static void SendArtAndResEvent(Text c1, Text c2, const std::vector<std::pair<std::string, int>>& items);
    static void SendHogResultEvent(Text c1, Text c2, int n);
    static void SendPremiumBuying(Text c1, Text c2, Text productId, int64_t cents);
    static void SendPremiumPurchase(Text productId, int64_t cents);
    static void SendSalePurchase(Text productId, int64_t cents);
    static void SendHintUsed(Text c1, Text c2, bool upgraded, Text e);
    static void SendGemsSpentDetailed(Text c1, Text c2, Text e, int promo, int real);
    static void SendHintGemsSpent(Text c1, Text c2, bool upgraded, Text e, int promo, int real);
    static void SendStepEvent(Text c1, Text name, bool started);
    static void SendTutorialEvent(Text c1, Text name, bool started);
    static void SendTutorialStepEnd(Text step);
    static void SendActiveUser(Text c1);
    static void SendFreezeEvent(Text c1, Text c2, bool started);
    static void SendHintEvent(Text c1, Text mode, Text kind);
    static void SendBuyHintsLights(int n, Text mode, Text x, Text kind);
    static void SendUseHintsLights(int n, Text mode, Text x, Text kind);
    // A quest line reports its own id twice; a quest of a line, the line's id; others "background".
    static void SendQuestEvent(Text questId, Text lineId, bool isQuestLine, bool started);
    static void SendClusterOpened(Text x);
    static void SendLightsChangeEvent(int n, Text c2, Text e);
    static void SendLightsBuyEvent(int n, Text c2, Text e);
    static void SendGemsSpent(Text c, Text k, Text e, int promo, int real);
    static void SendLightsGemsSpent(Text c, Text e, int promo, int real);
    static void SendArtefactUpgradeGemsSpent(Text c, Text e, int promo, int real);
    static void SendCollectionGemsSpent(Text c, Text e, int promo, int real);
    static void SendHintUpgradeGemsSpent(Text c, bool upgraded, Text e, int promo, int real);
    static void SendHogBoostersGemsSpent(Text c, Text e, int promo, int real);
    static void SendArtifactsGemsSpent(Text c, Text e, int promo, int real);
    static void SendHintArtifactsGemsSpent(Text c, bool upgraded, Text e, int promo, int real);
    static void SendOccupiersGemsSpent(Text c, Text e, int promo, int real);
    static void SendBoostGemsSpent(Text c, Text e, Text item, int promo, int real);
    static void SendBlockerGemsSpent(Text c, Text k, Text e, int promo, int real);
    static void SendGoalGemsSpent(Text c, Text k, Text e, int promo, int real);
    static void SendHouseGemsSpent(Text c, Text k, Text e, int promo, int real);
    static void SendTaskGemsSpent(Text c, Text x, Text y, int promo, int real);
    static void SendSaleGemsSpent(int promo, int real, Text c, Text k, Text e);
    static void SendSaleShown(Text c2);
    static void SendSaleBought(Text c2);
    static void SendDownloadingResource(Text x);
    static void SendDownloadingRequest();
    static void SendDownloadingStart();
    static void SendDownloadingCancel();
    static void SendDownloadingFinish();
    static void SendLackResource(Text x);
    static void SendOfferGot(int n);
    static void SendVisitDropIn();
};

// Installs the statistics senders the economy (IStatistics), the map (IMapStatistics), the map
// boosters (IMapBoosterStatistics) and the collection windows (ICollectionsStatistics) call.
void InstallStatisticsServices();

} // namespace game
