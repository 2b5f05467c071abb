#pragma once
// The process-wide OpenAL device and context, and the checks that follow every library call.

#include <AL/alc.h>

#include <functional>

namespace os
{
class IClock;
}

namespace ob::sound
{

// Opens the default device, creates and selects a context and places the listener; true only when
// all of that worked. With `createPool` it also creates the source pool and the device-change
// notifier (both once), whatever became of the device.
bool StartOpenAl(bool createPool);
// What the audio manager's destruction does: the notifier and the pool go (the streaming thread is
// joined first), then the context and the device, so a wave-file device completes its file.
void ShutdownOpenAl();

// After a library call: log "ALC error" / "OpenAL error" with the library's text and `where`
// (channel "OpenAL", level 3). Both return true when there was none.
bool CheckAlcError(ALCdevice* device, const char* where);
bool CheckAlError(const char* where);

bool HasAlContext();
ALCdevice* CurrentAlDevice();
// True while the open device is connected (always, without ALC_EXT_disconnect or without device).
bool IsAlDeviceConnected();

// Closes the context and the device (the device switch, then StartOpenAl(false)).
void CloseOpenAlDevice();
// The device switch leaves its "Cannot initialize audio subsystem." here instead of showing it on
// the notification thread; the main thread shows it (once per failure) through this call.
void SetAudioMessagePending();
bool ShowPendingAudioMessage();

// How the default device is opened; tests make it fail or pick a device. Empty: alcOpenDevice(null).
using AlDeviceOpener = std::function<ALCdevice*()>;
void SetAlDeviceOpener(AlDeviceOpener opener);
// The clock that measures how long a device switch took (default: the system's monotonic clock).
void SetSoundClock(os::IClock* clock);
os::IClock& SoundClock();

} // namespace ob::sound
