/*
 * Turns notices of a new default output into a single switch of the sound output. The watcher
 * calls OnDefaultDeviceChanged, which filters out repeats and runs the callback on the same
 * thread. The one shared notifier is reached only under g_NotifierLock.
 */
#include "engine/sound/DeviceChangeNotifier.h"

#include "engine/sound/openal/CAlSourcePool.h"
#include "engine/sound/openal/OpenAlDevice.h"

#include <memory>
#include <mutex>

namespace ob::sound
{

namespace
{

std::mutex g_NotifierLock;
std::unique_ptr<DeviceChangeNotifier> g_Notifier;

} // namespace

DeviceChangeNotifier::DeviceChangeNotifier(Callback callback) : m_Callback(std::move(callback)) {}

DeviceChangeNotifier::~DeviceChangeNotifier()
{
    // The watcher's callback holds `this`, and m_Source is destroyed after the other members, so
    // it has to be stopped before they go.
    Stop();
}

bool DeviceChangeNotifier::Start()
{
    return m_Source.Start([this](os::AudioFlow flow, os::AudioRole role, const std::u16string& id)
                          { OnDefaultDeviceChanged(flow, role, id); },
                          [] { return IsAlDeviceConnected(); });
}

void DeviceChangeNotifier::Stop()
{
    m_Source.Stop();
}

void DeviceChangeNotifier::OnDefaultDeviceChanged(os::AudioFlow flow, os::AudioRole, const std::u16string& id)
{
    // Ids longer than 123 characters are cut there.
    const String<WChar, 124> deviceId{WStringView(id)};
    if (flow != os::AudioFlow::Render)
        return;
    // The flag tells "no id yet" from an empty id, which could otherwise equal the initial value
    // and be ignored.
    if (m_HasDeviceId && deviceId == m_DefaultDeviceId)
        return;
    m_DefaultDeviceId = deviceId;
    m_HasDeviceId = true;
    if (m_Callback)
        m_Callback();
}

DeviceChangeNotifier* CreateDeviceChangeNotifier()
{
    std::lock_guard<std::mutex> lock(g_NotifierLock);
    if (!g_Notifier)
    {
        g_Notifier = std::make_unique<DeviceChangeNotifier>(&SwitchAudioDevice);
        // A notifier that fails to start is kept all the same; IsListening tells the difference.
        g_Notifier->Start();
    }
    return g_Notifier.get();
}

DeviceChangeNotifier* GetDeviceChangeNotifier()
{
    std::lock_guard<std::mutex> lock(g_NotifierLock);
    return g_Notifier.get();
}

void DestroyDeviceChangeNotifier()
{
    std::unique_ptr<DeviceChangeNotifier> notifier;
    {
        std::lock_guard<std::mutex> lock(g_NotifierLock);
        // Moved out under the lock but destroyed outside it: the destructor waits for a running
        // switch, which would never end if it needed this lock.
        notifier = std::move(g_Notifier);
    }
    notifier.reset();
}

void SwitchAudioDevice()
{
    CAlSourcePool* pool = CAlSourcePool::Instance();
    if (!pool)
        return;
    pool->SuspendAll();
    CloseOpenAlDevice();
    StartOpenAl(false);
    pool->RestoreAll();
}

} // namespace ob::sound
