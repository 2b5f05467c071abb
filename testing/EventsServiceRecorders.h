#pragma once
// Stand-ins of the events' seams for tests: the player's guid, debug-event mode, the events folder,
// the open hidden-object entries of the map and a running event that records what it is offered.
// Header-only.

#include "Game/Services/EventsDebugMode.h"
#include "Game/Services/EventsFolder.h"
#include "Game/Services/EventsMapHogs.h"
#include "Game/Services/EventsRunningEvent.h"
#include "Game/Services/UserIdentity.h"

#include <json/value.h>

#include <string>
#include <utility>
#include <vector>

namespace testing_support
{

class FixedUserIdentity : public game::IUserIdentity
{
public:
    explicit FixedUserIdentity(std::string guid) : guid(std::move(guid)) {}
    std::string GetUserId() const override { return guid; }
    std::string guid;
};

class SwitchableEventsDebugMode : public game::IEventsDebugMode
{
public:
    bool IsDebugEvent() override { return on; }
    bool on = false;
};

class FixedEventsFolder : public game::IEventsFolder
{
public:
    explicit FixedEventsFolder(std::string folder) : folder(std::move(folder)) {}
    std::string GetEventsFolder() override { return folder; }
    std::string folder;
};

class FixedEventsMapHogs : public game::IEventsMapHogs
{
public:
    int CountOpenHogEntries() override { return open; }
    int open = 0;
};

// `log` records "response" and "apply" in the order they came, beside the caller's own entries.
class RecordingRunningEvent : public game::IEventRunningReplies
{
public:
    explicit RecordingRunningEvent(std::vector<std::string>* log = nullptr) : log(log) {}
    bool HasRunningEvent() override { return running; }
    void OnResponse(const Json::Value& response) override
    {
        responses.push_back(response);
        if (log != nullptr)
            log->push_back("response");
    }
    bool ApplyPending() override
    {
        ++applied;
        if (log != nullptr)
            log->push_back("apply");
        return true;
    }
    bool running = true;
    std::vector<Json::Value> responses;
    int applied = 0;
    std::vector<std::string>* log;
};

} // namespace testing_support
