#pragma once
// Default audio device changes: what the system's endpoint notifications give Windows code.
//
// Linux has no such notification for OpenAL, so a watcher thread polls, about once a second, OpenAL
// Soft's default output device name and, through a probe the caller gives (ALC_EXT_disconnect),
// whether the device in use is still connected. On a change it reports the output flow with each
// role and the device name as the id, on its own thread. Nothing is reported at start. Tests inject
// notifications with InjectAudioDeviceChange.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace os
{

enum class AudioFlow
{
    Render,  // output
    Capture, // input
};

enum class AudioRole
{
    Console,
    Multimedia,
    Communications,
};

class AudioDeviceWatcher
{
public:
    using Callback = std::function<void(AudioFlow flow, AudioRole role, const std::u16string& id)>;
    // True while the device the caller has open is still connected.
    using ConnectedProbe = std::function<bool()>;

    AudioDeviceWatcher();
    ~AudioDeviceWatcher(); // Stop
    AudioDeviceWatcher(const AudioDeviceWatcher&) = delete;
    AudioDeviceWatcher& operator=(const AudioDeviceWatcher&) = delete;

    // Starts watching; false when the watcher thread cannot start (then nothing is ever reported).
    // Deliveries, polled or injected, never overlap.
    bool Start(Callback callback, ConnectedProbe probe = {}, uint32_t periodMs = 1000);
    // Stops the thread; when it returns, no delivery is running and none will start.
    void Stop();
    bool IsRunning() const;

    struct State; // internal, shared with the injection

private:
    std::shared_ptr<State> m_State;
};

// The name OpenAL Soft gives its default output device now (empty when it has none).
std::string DefaultAudioOutputName();

// Delivers (flow, role, id) to every running watcher on a thread of its own and returns once the
// deliveries are done; the number of watchers reached.
int InjectAudioDeviceChange(AudioFlow flow, AudioRole role, const std::u16string& id);

} // namespace os
