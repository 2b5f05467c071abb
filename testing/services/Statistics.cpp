/*
 * Drops every report without looking at its arguments, so code that spends gems can run in a test
 * with no reporting behind it.
 */
#include "Game/Services/Statistics.h"

namespace game
{
namespace
{

// Calls are neither counted nor kept; a test that checks what was reported has to install its own
// IStatistics.
class CStatisticsDouble final : public IStatistics
{
public:
    // A string_view only points at the caller's text, so an implementation that records these
    // calls must copy the text into a std::string before it returns.
    void SendGemsSpent(std::string_view, std::string_view, std::string_view, int, int) override {}
    void SendItemGemsSpent(std::string_view, int, int) override {}
    void SendDecorGemsSpent(std::string_view, std::string_view, int, int) override {}
    void SendArtifactsGemsSpent(std::string_view, std::string_view, int, int) override {}
    void SendArtefactUpgradeGemsSpent(std::string_view, std::string_view, int, int) override {}
    void SendHintArtifactsGemsSpent(std::string_view, bool, std::string_view, int, int) override {}
    void SendOccupiersGemsSpent(std::string_view, std::string_view, int, int) override {}
    void SendGemsSpentDetailed(std::string_view, std::string_view, std::string_view, int, int) override {}
    void SendBoosterGemsSpent(std::string_view, int, int) override {}
    void SendHogBoostersGemsSpent(std::string_view, std::string_view, int, int) override {}
    void SendLackResource(std::string_view) override {}
};

} // namespace

std::shared_ptr<IStatistics> IStatistics::CreateDouble()
{
    return std::make_shared<CStatisticsDouble>();
}

} // namespace game
