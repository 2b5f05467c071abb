#pragma once
// The leaderboard web service's client. Requests are signed like the sync client's and sent over the
// HTTP session "leaderboard" on pool 0 (the game's own requests' pool); each one waits in
// m_PendingRequests until ProcessResponses finds it finished at the front. No lock: one thread.

#include "leaderboard/ILeaderboardClient.h"
#include "netlib/HttpOperation.h"
#include "netlib/IHttpSession.h"
#include "netlib/converters/HttpGetQuery.h"

#include <list>
#include <optional>

namespace leaderboard
{

struct PendingRequest
{
    int type = kUpdateUserRequest;
    std::shared_ptr<netlib::IHttpOperation> operation; // empty when it could not be sent
};

class Service : public ILeaderboardClient, public std::enable_shared_from_this<Service>
{
public:
    Service() = default;
    virtual ~Service() = default;
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    void Init(const std::string& appId, const std::string& secret, const std::string& userId,
              const std::string& url) override;
    void SetEventsHandler(const std::shared_ptr<ILeaderboardEventsHandler>& handler) override
    {
        m_Handler = handler;
    }
    void ProcessResponses() override;
    void UpdateUser(const UserInfo& user, const std::vector<std::string>& addFriends,
                    const std::vector<std::string>& deleteFriends) override;
    void UpdateUserScore(const std::string& scoreType, double score, const std::string& eventId) override;
    void GetUserScore(const std::string& tournamentType, uint64_t tournamentTimestamp, bool friends,
                      const std::string& eventId) override;
    void GetLeaderboard(const std::string& tournamentType, uint64_t tournamentTimestamp, bool friends,
                        int limit, int offset, const std::vector<std::string>& progressFields,
                        const std::string& eventId) override;
    void GetLeaderboardId(const std::string& tournamentType, uint64_t tournamentTimestamp) override;
    void GetUserPlayingFriends() override;
    void GetUserRewards() override;
    void MarkRewardsReceived(const std::deque<uint64_t>& rewardIds) override;
    void GetLeaderboardsRewardsInfo(const std::string& tournamentType, uint64_t tournamentTimestamp,
                                    const std::map<std::string, std::string>& extraParameters) override;
    void SetTimeout(const int64_t& timeout) override { m_Timeout = timeout; }

    size_t GetPendingRequestCount() const { return m_PendingRequests.size(); }

    // The score as sent: the shortest decimal text that reads back as the same double.
    static std::string FormatScore(double score);

private:
    // "action", "appid" and "uid", the start of every query.
    netlib::converters::HttpGetQuery StartQuery(const char* action) const;
    // Signs the query, sends it and queues the request.
    void Send(int type, netlib::converters::HttpGetQuery& query);
    // The "Response" object of a good reply; false after OnError.
    bool CheckReply(int type, const netlib::IHttpOperation& operation, ILeaderboardEventsHandler& handler,
                    netlib::converters::JsonObject& result);
    void Deliver(int type, const netlib::converters::JsonObject& result, ILeaderboardEventsHandler& handler);

    // The one accessor of the signing secret.
    const std::string& Secret() const { return m_Secret; }

    std::string m_Url;
    std::string m_AppId;
    std::string m_Secret;
    std::string m_UserId;
    std::shared_ptr<netlib::IHttpSession> m_Session;
    std::weak_ptr<ILeaderboardEventsHandler> m_Handler;
    std::list<PendingRequest> m_PendingRequests;
    std::optional<int64_t> m_Timeout;
};

} // namespace leaderboard
