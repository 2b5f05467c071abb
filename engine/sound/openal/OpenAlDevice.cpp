/*
 * Holds the process's one OpenAL device and one context in atomics, opens and closes them in a
 * fixed order, and turns library error codes into log lines. StartOpenAl opens the pair unless a
 * device is already stored, then creates the pool and the notifier on request; ShutdownOpenAl
 * takes those two down before CloseOpenAlDevice ends context and device. A missing device is
 * either shown at once or left in a pending flag that ShowPendingAudioMessage consumes later. The
 * way the device is opened and the clock can both be replaced.
 */
#include "engine/sound/openal/OpenAlDevice.h"

#include "engine/sound/DeviceChangeNotifier.h"
#include "engine/sound/SoundLog.h"
#include "engine/sound/openal/CAlSourcePool.h"
#include "os/clock.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <atomic>
#include <mutex>

namespace ob::sound
{

namespace
{

constexpr const char* kNoDeviceText = "Cannot initialize audio subsystem.";

// Written by the main thread at start and shutdown and by the device switch; read everywhere.
std::atomic<ALCdevice*> g_Device{nullptr};
std::atomic<ALCcontext*> g_Context{nullptr};
std::atomic<bool> g_MessagePending{false};
std::atomic<os::IClock*> g_Clock{nullptr};

// Unlike the pointers above, a std::function cannot be swapped atomically, so reads and writes of
// g_Opener go through this mutex.
std::mutex g_OpenerLock;
AlDeviceOpener g_Opener;

ALCdevice* OpenDefaultDevice()
{
    AlDeviceOpener opener;
    {
        // The opener is copied under the lock and called after it is released, so an opener that
        // itself calls SetAlDeviceOpener does not deadlock on this non-recursive mutex.
        std::lock_guard<std::mutex> lock(g_OpenerLock);
        opener = g_Opener;
    }
    return opener ? opener() : alcOpenDevice(nullptr);
}

} // namespace

bool CheckAlcError(ALCdevice* device, const char* where)
{
    // Reading the error also resets it, so a check made after each call ties the error to that
    // call.
    const ALCenum error = alcGetError(device);
    if (error == ALC_NO_ERROR)
        return true;
    const ALCchar* text = alcGetString(device, error);
    SoundLog("OpenAL", 3, "ALC error: %s (%s)", text ? text : "unknown", where);
    return false;
}

bool CheckAlError(const char* where)
{
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR)
        return true;
    const ALchar* text = alGetString(error);
    SoundLog("OpenAL", 3, "OpenAL error: %s (%s)", text ? text : "unknown", where);
    return false;
}

bool HasAlContext()
{
    return g_Context.load() != nullptr;
}

ALCdevice* CurrentAlDevice()
{
    return g_Device.load();
}

bool IsAlDeviceConnected()
{
    ALCdevice* device = g_Device.load();
    if (!device || !alcIsExtensionPresent(device, "ALC_EXT_disconnect"))
        return true;
    // Starts as connected, so a query that fails without writing a value is not taken for an
    // unplugged device.
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
    CheckAlcError(device, "alcGetIntegerv(ALC_CONNECTED)");
    return connected != ALC_FALSE;
}

namespace
{

// Opens the device and the context; false (and nothing open but possibly the device) on failure.
bool OpenDeviceAndContext()
{
    ALCdevice* device = OpenDefaultDevice();
    // Stored before the context exists: if context creation fails, the device stays open and
    // CloseOpenAlDevice can still find it. Until then another StartOpenAl does not reopen it and
    // returns false.
    g_Device.store(device);
    if (!device)
        return false;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!CheckAlcError(device, "alcCreateContext") || !context)
    {
        if (context)
            alcDestroyContext(context);
        return false;
    }
    alcMakeContextCurrent(context);
    CheckAlcError(device, "alcMakeContextCurrent");
    // Published after the make-current call, so a thread that sees HasAlContext() return true
    // cannot be ahead of that call.
    g_Context.store(context);

    // The first three values are the viewing direction (down negative z), the last three the up
    // vector (positive y).
    const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    CheckAlError("alListener3f(AL_POSITION)");
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    CheckAlError("alListener3f(AL_VELOCITY)");
    alListenerfv(AL_ORIENTATION, orientation);
    CheckAlError("alListenerfv(AL_ORIENTATION)");
    return true;
}

} // namespace

bool StartOpenAl(bool createPool)
{
    // Already open (a second start): keep what there is.
    const bool ok = g_Device.load() ? HasAlContext() : OpenDeviceAndContext();
    // Tests the device and not `ok`: a device whose context could not be created gives an error
    // line in the log but no message box.
    if (!g_Device.load())
    {
        if (createPool)
            SoundShowMessage(2, "Warning", kNoDeviceText);
        else
        {
            // The device switch runs on the notification thread with every source locked: a modal box
            // there would freeze the main thread. Log now, show later from the main thread.
            SoundLog("OpenAL", 2, "%s", kNoDeviceText);
            SetAudioMessagePending();
        }
    }
    if (createPool)
    {
        CAlSourcePool::Create();
        CreateDeviceChangeNotifier();
    }
    return ok;
}

void CloseOpenAlDevice()
{
    ALCdevice* device = g_Device.load();
    // The exchange makes HasAlContext() false before the teardown begins and lets a repeated call
    // skip this block. The context must stop being current before it is destroyed, and it must be
    // gone before its device can close.
    if (ALCcontext* context = g_Context.exchange(nullptr))
    {
        alcMakeContextCurrent(nullptr);
        CheckAlcError(device, "alcMakeContextCurrent(null)");
        alcDestroyContext(context);
        CheckAlcError(device, "alcDestroyContext");
    }
    if ((device = g_Device.exchange(nullptr)) != nullptr && !alcCloseDevice(device))
        SoundLog("OpenAL", 3, "ALC error: %s (%s)", "the device did not close", "alcCloseDevice");
}

void ShutdownOpenAl()
{
    // Deleting OpenAL sources needs a current context, so the pool goes before the context does.
    CAlSourcePool::Destroy();
    DestroyDeviceChangeNotifier();
    CloseOpenAlDevice();
}

void SetAudioMessagePending()
{
    g_MessagePending.store(true);
}

bool ShowPendingAudioMessage()
{
    // Reads and clears the flag in one step, so two callers cannot both show the same failure.
    // Several failures before one call end in a single box.
    if (!g_MessagePending.exchange(false))
        return false;
    SoundShowMessage(2, "Warning", kNoDeviceText);
    return true;
}

void SetAlDeviceOpener(AlDeviceOpener opener)
{
    std::lock_guard<std::mutex> lock(g_OpenerLock);
    g_Opener = std::move(opener);
}

void SetSoundClock(os::IClock* clock)
{
    // The clock is borrowed, not owned: it has to outlive its use here, or be replaced by null,
    // which brings back the system clock.
    g_Clock.store(clock);
}

os::IClock& SoundClock()
{
    os::IClock* clock = g_Clock.load();
    return clock ? *clock : os::SystemClock();
}

} // namespace ob::sound
