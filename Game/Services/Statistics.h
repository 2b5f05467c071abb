#pragma once
// The statistics senders for gems spent, and the one for a round the player cannot pay. Each part of a
// payment (earned "promo", bought "real") is one event, sent only when it is not 0; the senders marked
// "twice" send under the caller's context and again under "all". The inert default sends nothing.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string_view>

namespace game
{

class IStatistics
{
public:
    virtual ~IStatistics() = default;
    // event item, st1 "buying_promo"/"buying_real", st2 context, st3 category.
    virtual void SendGemsSpent(std::string_view context, std::string_view category, std::string_view item,
                               int promo, int real) = 0;
    // event item, st1 "chests", st2 "buying_promo"/"buying_real".
    virtual void SendItemGemsSpent(std::string_view item, int promo, int real) = 0;
    // event item, st1 "decor_adv", st2 "buying_promo"/"buying_real", st3 category.
    virtual void SendDecorGemsSpent(std::string_view item, std::string_view category, int promo,
                                    int real) = 0;
    // Twice, category "artifacts".
    virtual void SendArtifactsGemsSpent(std::string_view context, std::string_view item, int promo,
                                        int real) = 0;
    // Twice, category "art_upgrade".
    virtual void SendArtefactUpgradeGemsSpent(std::string_view context, std::string_view item, int promo,
                                              int real) = 0;
    // Twice, category "hint_artifacts_upgr" when upgraded, else "hint_artifacts".
    virtual void SendHintArtifactsGemsSpent(std::string_view context, bool upgraded, std::string_view item,
                                            int promo, int real) = 0;
    // Twice, category "occupiers".
    virtual void SendOccupiersGemsSpent(std::string_view context, std::string_view item, int promo,
                                        int real) = 0;
    // event the detail ("res01" to "res03": how many resources a round's price lacks),
    // st1 "lack_resource_adv".
    virtual void SendLackResource(std::string_view detail) = 0;

    // event item, st1 context1, st2 "buying_promo"/"buying_real", st3 context2.
    virtual void SendGemsSpentDetailed(std::string_view context1, std::string_view context2,
                                       std::string_view item, int promo, int real) = 0;
    // As SendDecorGemsSpent with the category "boosters".
    virtual void SendBoosterGemsSpent(std::string_view item, int promo, int real) = 0;
    // Twice, category "hog_boosters".
    virtual void SendHogBoostersGemsSpent(std::string_view context, std::string_view item, int promo,
                                          int real) = 0;

    static std::shared_ptr<IStatistics> CreateDouble();
    inline static const CServiceDeclaration<IStatistics> kServiceDeclaration{};
};

} // namespace game
