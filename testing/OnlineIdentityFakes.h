/*
 * Two configurable doubles, one answering queries about the shell's user from public fields and
 * one taking push messages, let a test set the replies first and inspect the recorded calls
 * afterwards.
 */
#pragma once
// Stand-ins for the tests of the player's identity: a scripted shell user-info service and a
// subscriber of push messages that records what it was offered.

#include "Game/Online/CPushStreamClient.h"
#include "Game/Online/ShellUserInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support
{

class ScriptedShellUserInfo : public game::IShellUserInfo
{
public:
    // Only the counter and the flag are touched: the other getters return their fields even when
    // available is false.
    bool IsAvailable() override
    {
        ++availabilityChecks;
        return available;
    }
    std::string GetFirstName() override { return firstName; }
    std::string GetLastName() override { return lastName; }
    std::string GetNickName() override { return nickName; }
    uint32_t GetUserId() override { return userId; }
    // The requested size is recorded but doesn't affect the returned URL.
    std::string GetAvatarUrl(const std::string& size) override
    {
        avatarSizes.push_back(size);
        return avatarUrl;
    }

    bool available = true;
    std::string firstName;
    std::string lastName;
    std::string nickName;
    uint32_t userId = 7;
    std::string avatarUrl = "http://avatars.example/7.png";
    int availabilityChecks = 0;
    std::vector<std::string> avatarSizes;
};

class RecordingPushSubscriber : public game::CPushStreamSubscriber
{
public:
    // A message is recorded whether or not it is consumed, and ids[i] and texts[i] belong to the
    // same message.
    bool OnPushMessage(const game::PushStreamMessage& message) override
    {
        ids.push_back(message.id);
        texts.push_back(message.message);
        return consume;
    }
    bool consume = true;
    std::vector<std::string> ids;
    std::vector<std::string> texts;
};

} // namespace testing_support
