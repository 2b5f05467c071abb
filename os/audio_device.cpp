#include "os/audio_device.h"

#include "os/text.h"
#include "os/thread.h"

#include <AL/alc.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace os
{

struct AudioDeviceWatcher::State
{
    // Held for every delivery, polled or injected, so they never overlap and Stop can wait for one.
    std::mutex deliveryLock;
    bool running = false; // under deliveryLock

    std::mutex waitLock;
    std::condition_variable wake;
    bool stop = false; // under waitLock

    std::thread thread;
    Callback callback;
    ConnectedProbe probe;
    uint32_t periodMs = 1000;

    // Only the watcher thread touches these.
    std::u16string lastId;
    unsigned disconnects = 0;
    bool disconnected = false;

    void Deliver(AudioFlow flow, AudioRole role, const std::u16string& id)
    {
        std::lock_guard<std::mutex> lock(deliveryLock);
        if (running && callback)
            callback(flow, role, id);
    }
};

namespace
{

// The running watchers. Never destroyed: a watcher owned by another static object may stop during
// exit, after a registry at namespace scope would already be gone.
struct WatcherRegistry
{
    std::mutex lock;
    std::vector<std::shared_ptr<AudioDeviceWatcher::State>> states;
};

WatcherRegistry& Registry()
{
    static WatcherRegistry* registry = new WatcherRegistry();
    return *registry;
}

// The device's name, made distinct after each disconnect: a device that dropped out and came back
// under the same name is a change all the same.
std::u16string MakeId(const std::string& name, unsigned disconnects)
{
    std::string id = name;
    if (disconnects > 0)
        id += " #" + std::to_string(disconnects);
    return Utf8ToUtf16(id);
}

} // namespace

std::string DefaultAudioOutputName()
{
    // OpenAL Soft frees and re-makes the default-name string on every query: one query at a time,
    // copied before the lock goes.
    static std::mutex queryLock;
    std::lock_guard<std::mutex> lock(queryLock);
    const ALCchar* name = nullptr;
    if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT"))
        name = alcGetString(nullptr, ALC_DEFAULT_ALL_DEVICES_SPECIFIER);
    if (!name)
        name = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
    return name ? std::string(name) : std::string();
}

AudioDeviceWatcher::AudioDeviceWatcher() = default;

AudioDeviceWatcher::~AudioDeviceWatcher()
{
    Stop();
}

bool AudioDeviceWatcher::Start(Callback callback, ConnectedProbe probe, uint32_t periodMs)
{
    Stop();
    auto state = std::make_shared<State>();
    state->callback = std::move(callback);
    state->probe = std::move(probe);
    state->periodMs = std::max<uint32_t>(periodMs, 1);
    state->running = true;
    // What is there at start is not a change.
    state->lastId = MakeId(DefaultAudioOutputName(), 0);
    try
    {
        state->thread = std::thread(
            [raw = state.get()]
            {
                SetCurrentThreadName("audio devices");
                for (;;)
                {
                    {
                        std::unique_lock<std::mutex> lock(raw->waitLock);
                        if (raw->wake.wait_for(lock, std::chrono::milliseconds(raw->periodMs),
                                               [raw] { return raw->stop; }))
                            return;
                    }
                    std::lock_guard<std::mutex> lock(raw->deliveryLock);
                    if (!raw->running)
                        return;
                    const std::string name = DefaultAudioOutputName();
                    const bool connected = raw->probe ? raw->probe() : true;
                    if (!connected && !raw->disconnected)
                        ++raw->disconnects;
                    raw->disconnected = !connected;
                    const std::u16string id = MakeId(name, raw->disconnects);
                    if (id == raw->lastId || !raw->callback)
                        continue;
                    raw->lastId = id;
                    for (AudioRole role :
                         {AudioRole::Console, AudioRole::Multimedia, AudioRole::Communications})
                        raw->callback(AudioFlow::Render, role, id);
                }
            });
    }
    catch (const std::system_error&)
    {
        return false;
    }
    {
        WatcherRegistry& registry = Registry();
        std::lock_guard<std::mutex> lock(registry.lock);
        registry.states.push_back(state);
    }
    m_State = std::move(state);
    return true;
}

void AudioDeviceWatcher::Stop()
{
    std::shared_ptr<State> state = std::move(m_State);
    if (!state)
        return;
    {
        WatcherRegistry& registry = Registry();
        std::lock_guard<std::mutex> lock(registry.lock);
        registry.states.erase(std::remove(registry.states.begin(), registry.states.end(), state),
                              registry.states.end());
    }
    {
        std::lock_guard<std::mutex> lock(state->waitLock);
        state->stop = true;
    }
    state->wake.notify_all();
    if (state->thread.joinable())
        state->thread.join();
    // Waits for an injected delivery that is still running.
    std::lock_guard<std::mutex> lock(state->deliveryLock);
    state->running = false;
}

bool AudioDeviceWatcher::IsRunning() const
{
    return m_State != nullptr;
}

int InjectAudioDeviceChange(AudioFlow flow, AudioRole role, const std::u16string& id)
{
    std::vector<std::shared_ptr<AudioDeviceWatcher::State>> targets;
    {
        WatcherRegistry& registry = Registry();
        std::lock_guard<std::mutex> lock(registry.lock);
        targets = registry.states;
    }
    std::thread delivery(
        [&]
        {
            SetCurrentThreadName("audio inject");
            for (const auto& state : targets)
                state->Deliver(flow, role, id);
        });
    delivery.join();
    return static_cast<int>(targets.size());
}

} // namespace os
