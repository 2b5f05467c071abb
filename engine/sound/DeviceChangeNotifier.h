#pragma once
// Moves the sound output to the new default device when the system's default output changes.
//
// The notifier listens to the os layer's device-change source (os/audio_device.h). Of the several
// notifications one change brings (one per role) only the first acts: an id equal to the last one
// is ignored whatever the role, and the first notification after start always switches.

#include "engine/ObString.h"
#include "os/audio_device.h"

#include <functional>
#include <string>

namespace ob::sound
{

class DeviceChangeNotifier
{
public:
    using Callback = std::function<void()>;
    explicit DeviceChangeNotifier(Callback callback);
    ~DeviceChangeNotifier();
    DeviceChangeNotifier(const DeviceChangeNotifier&) = delete;
    DeviceChangeNotifier& operator=(const DeviceChangeNotifier&) = delete;

    // Starts listening; false when the device-change source cannot start (no switches, no message).
    bool Start();
    // Stops listening and waits for a switch in progress.
    void Stop();
    bool IsListening() const { return m_Source.IsRunning(); }

    // On the notifying thread.
    void OnDefaultDeviceChanged(os::AudioFlow flow, os::AudioRole role, const std::u16string& id);

private:
    os::AudioDeviceWatcher m_Source;
    Callback m_Callback;
    // Only the notifying thread (deliveries never overlap) touches it.
    String<WChar, 124> m_DefaultDeviceId;
    bool m_HasDeviceId = false;
};

// The process's notifier, made by StartOpenAl with the pool; its callback is SwitchAudioDevice.
DeviceChangeNotifier* CreateDeviceChangeNotifier();
DeviceChangeNotifier* GetDeviceChangeNotifier();
// Stops it (waiting for a switch in progress) and frees it; the pool's destruction calls it first.
void DestroyDeviceChangeNotifier();

// The device switch, on the notifying thread: suspend the pool, close context and device, open the
// new default device, restore the pool. Every lock is held from SuspendAll to the end of RestoreAll.
void SwitchAudioDevice();

} // namespace ob::sound
