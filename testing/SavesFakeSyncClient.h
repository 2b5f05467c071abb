#pragma once
// A scripted sync client for the cloud-save tests: it records its set-up and every command, and each
// Update answers the front command with the next scripted reply (nothing happens while no reply is
// scripted). Handed to the platform entry through its sync-client factory slot. Main thread only,
// like the real client's handler calls; it notes the thread of every command and step.

#include "profilelib/ISyncServerClient.h"

#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support
{

class SavesFakeSyncClient : public profilelib::ISyncServerClient
{
public:
    struct Command
    {
        bool upload = false;
        profilelib::PackageInfo package;
        profilelib::ISyncEventsHandler* handler = nullptr;
        int64_t timeout = 0;
        bool force = false;
        std::string userId;
        std::thread::id thread;
    };
    using Reply = std::function<void(const Command&)>;

    bool Init(const std::string& initUrl, const kesh::filesystem::Path&) override
    {
        ++initCalls;
        url = initUrl;
        return initResult;
    }
    void SetSecret(const std::string& value) override { secret = value; }
    void SetAppId(const std::string& value) override { appId = value; }
    void SetUserId(const std::string& value) override { userId = value; }
    void EnableSignatureCheck(bool on) override { signatureCheck = on; }
    void SetGzipBody(bool on) override { gzipBody = on; }
    void SetGzipData(bool on) override { gzipData = on; }
    void Synchronize(const profilelib::PackageInfo& package, profilelib::ISyncEventsHandler* handler,
                     const int64_t& timeout) override
    {
        queue.push_back({true, package, handler, timeout, false, userId, std::this_thread::get_id()});
        commands.push_back(queue.back());
    }
    void Restore(const profilelib::PackageInfo& package, profilelib::ISyncEventsHandler* handler, bool force,
                 const int64_t& timeout) override
    {
        queue.push_back({false, package, handler, timeout, force, userId, std::this_thread::get_id()});
        commands.push_back(queue.back());
    }
    bool ProcessCommands(const int64_t&) override { return !queue.empty(); }
    void Update() override
    {
        ++updates;
        if (queue.empty() || replies.empty())
            return;
        const Command command = queue.front();
        queue.pop_front();
        const Reply reply = std::move(replies.front());
        replies.pop_front();
        reply(command);
    }
    void RemoveHandler(const std::string& user) override
    {
        removed.push_back(user);
        if (user.empty())
            queue.clear();
    }

    // Scripted replies, as the real client reports them. An upload asks the handler for its data first.
    void ReplyData(const netlib::converters::JsonObject& data)
    {
        replies.push_back(
            [this, data](const Command& c)
            {
                netlib::converters::JsonObject local;
                if (c.upload)
                {
                    local = c.handler->GetLocalData(c.package, 1);
                    uploaded.push_back(local);
                }
                c.handler->OnDataReceived(c.package, local, data, 1);
            });
    }
    void ReplySynchronized()
    {
        replies.push_back(
            [this](const Command& c)
            {
                if (c.upload)
                    uploaded.push_back(c.handler->GetLocalData(c.package, 1));
                c.handler->OnSynchronized(c.package, c.upload ? 0 : 1, 1);
            });
    }
    void ReplyError(profilelib::Error error, const std::string& message)
    {
        replies.push_back([error, message](const Command& c)
                          { c.handler->OnError(c.package, c.upload ? 0 : 1, error, message); });
    }

    bool initResult = true;
    int initCalls = 0;
    int updates = 0;
    std::string url, secret, appId, userId;
    bool signatureCheck = false, gzipBody = false, gzipData = false;
    std::deque<Command> queue;
    std::vector<Command> commands;
    std::vector<std::string> removed;
    std::deque<Reply> replies;
    std::vector<netlib::converters::JsonObject> uploaded;
};

} // namespace testing_support
