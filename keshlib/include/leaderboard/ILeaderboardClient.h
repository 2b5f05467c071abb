#pragma once
// The leaderboard client as its users see it: it updates the player's profile and score, reads scores,
// leaderboards, playing friends, rewards and leaderboard ids, and marks rewards as received. Requests
// return at once; replies are delivered, in sending order, by ProcessResponses on the caller's thread
// to an events handler that the client holds weakly.

#include "netlib/converters/JsonObject.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace leaderboard
{

// Request kinds, also the error codes of OnError.
enum RequestType : int
{
    kUpdateUserRequest = 0,
    kUpdateUserScoreRequest = 1,
    kGetUserScoreRequest = 3,
    kGetLeaderboardRequest = 4,
    kGetUserPlayingFriendsRequest = 5,
    kGetUserRewardsRequest = 6,
    kMarkRewardsReceivedRequest = 7,
    kGetLeaderboardsRewardsInfoRequest = 8,
    kGetLeaderboardIdRequest = 9,
    kConnectionError = 10, // a failed or cancelled transfer
};

struct UserInfo
{
    enum Gender : int
    {
        kUnknownGender = 0,
        kMaleGender = 1,
        kFemaleGender = 2,
    };

    std::string id;
    std::string name;
    std::string photo;
    std::string birthDate;
    std::string location;
    netlib::converters::JsonObject progressFields;
    int gender = kUnknownGender;
};

struct LeaderboardEntry
{
    UserInfo user;
    double score = 0;
    uint64_t position = 0;
};

struct Reward
{
    uint64_t id = 0;
    std::string product;
    uint64_t amount = 0;
    netlib::converters::JsonObject source;
};

// Implemented by the user of the client; every call comes from inside ProcessResponses.
class ILeaderboardEventsHandler
{
public:
    virtual ~ILeaderboardEventsHandler() = default;
    // A request without result data succeeded: 0 "update-user", 1 "update-user-score",
    // 3 "mark-rewards-received".
    virtual void OnRequestCompleted(int kind) = 0;
    virtual void OnUserScore(double& score, uint64_t position) = 0;
    virtual void OnLeaderboard(const std::deque<LeaderboardEntry>& entries) = 0;
    virtual void OnPlayingFriends(const std::deque<std::string>& userIds) = 0;
    virtual void OnUserRewards(const std::deque<Reward>& rewards) = 0;
    virtual void OnRewardsInfo(const std::deque<Reward>& rewards) = 0;
    virtual void OnLeaderboardId(const std::string& leaderboardId) = 0;
    // `code` is the request type, or kConnectionError.
    virtual void OnError(int code, const std::string& message) = 0;
};

// Made with std::make_shared and destroyed through its shared pointers.
class ILeaderboardClient
{
public:
    virtual void Init(const std::string& appId, const std::string& secret, const std::string& userId,
                      const std::string& url) = 0;
    virtual void SetEventsHandler(const std::shared_ptr<ILeaderboardEventsHandler>& handler) = 0;
    // Delivers the reply of the oldest request once it has finished; at most one per call.
    virtual void ProcessResponses() = 0;
    virtual void UpdateUser(const UserInfo& user, const std::vector<std::string>& addFriends,
                            const std::vector<std::string>& deleteFriends) = 0;
    virtual void UpdateUserScore(const std::string& scoreType, double score, const std::string& eventId) = 0;
    virtual void GetUserScore(const std::string& tournamentType, uint64_t tournamentTimestamp, bool friends,
                              const std::string& eventId) = 0;
    virtual void GetLeaderboard(const std::string& tournamentType, uint64_t tournamentTimestamp, bool friends,
                                int limit, int offset, const std::vector<std::string>& progressFields,
                                const std::string& eventId) = 0;
    virtual void GetLeaderboardId(const std::string& tournamentType, uint64_t tournamentTimestamp) = 0;
    virtual void GetUserPlayingFriends() = 0;
    virtual void GetUserRewards() = 0;
    virtual void MarkRewardsReceived(const std::deque<uint64_t>& rewardIds) = 0;
    virtual void GetLeaderboardsRewardsInfo(const std::string& tournamentType, uint64_t tournamentTimestamp,
                                            const std::map<std::string, std::string>& extraParameters) = 0;
    // The whole-transfer time-out of every later request, in 100-nanosecond ticks.
    virtual void SetTimeout(const int64_t& timeout) = 0;

protected:
    ~ILeaderboardClient() = default;
};

// A new, uninitialised client: the platform entry's leaderboard factory.
std::shared_ptr<ILeaderboardClient> CreateService();

} // namespace leaderboard
