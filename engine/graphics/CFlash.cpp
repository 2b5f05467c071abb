/*
 * Runs movies through an optional player control and paints them into textures. The constructor
 * lists the host, asks the installed factory for a control and loads the movie at size 0 x 0; a
 * later LoadMovie with a real size creates the texture and pixel buffer that Render fills and
 * uploads. Play, Stop and PauseAll move the play state together with the companion sound. The
 * factory, the sound callbacks and the host list are process-wide, and a host gets a control only
 * if the factory was installed before its construction.
 */
#include "engine/graphics/CFlash.h"

#include "engine/TextConv.h"
#include "engine/fs/CFileManager.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace ob::graphics
{

namespace
{

CFlash::ControlFactory& Factory()
{
    static CFlash::ControlFactory factory;
    return factory;
}

FlashSoundServices& Sound()
{
    static FlashSoundServices services;
    return services;
}

std::vector<CFlash*>& HostList()
{
    static std::vector<CFlash*> hosts;
    return hosts;
}

// An empty path counts as relative. "C:a.swf" counts as absolute even without a slash after the
// colon.
bool IsRelativePath(const WString& path)
{
    if (path.empty())
        return true;
    if (path[0] == u'/' || path[0] == u'\\')
        return false;
    // A drive letter ("C:") keeps Windows-style data paths absolute.
    if (path.size() >= 2 && path[1] == u':' &&
        ((path[0] >= u'a' && path[0] <= u'z') || (path[0] >= u'A' && path[0] <= u'Z')))
        return false;
    return true;
}

} // namespace

void CFlash::SetControlFactory(ControlFactory factory)
{
    Factory() = std::move(factory);
}

void CFlash::SetSoundServices(FlashSoundServices services)
{
    Sound() = std::move(services);
}

const std::vector<CFlash*>& CFlash::Hosts()
{
    return HostList();
}

CFlash::CFlash(const WString& path, const ShortString& sound)
{
    HostList().push_back(this);
    if (Factory())
        m_Control = Factory()();
    if (m_Control)
        m_Control->SetTransparent(2);
    LoadMovie(path, 0, 0, sound);
}

CFlash::~CFlash()
{
    m_Texture.reset();
    m_Control.reset();
    auto& hosts = HostList();
    hosts.erase(std::remove(hosts.begin(), hosts.end(), this), hosts.end());
}

WString CFlash::ResolveMoviePath(const WString& path, const WString& currentDirectory)
{
    WString result;
    if (IsRelativePath(path))
    {
        result = currentDirectory;
        // Drops one trailing separator so the join does not double it: "C:\data\" and "ui\a.swf"
        // become "C:/data/ui/a.swf" after the replacement below.
        if (!result.empty() && (result.back() == u'/' || result.back() == u'\\'))
            result.pop_back();
        result += u'/';
        result += path;
    }
    else
        result = path;
    std::replace(result.begin(), result.end(), u'\\', u'/');
    return result;
}

bool CFlash::LoadMovie(const WString& path, int32_t width, int32_t height, const ShortString& sound)
{
    if (!m_Control || path.empty())
        return false;
    const WString resolved =
        ResolveMoviePath(path, fs::CFileManager::Instance().GetCurrentDirectory().m_Path);
    // Must come before the new movie: it ends the old sound while its handle is still held, and it
    // sets kStopped, without which the Play below would return at once. If the player then refuses
    // the movie, the host stays stopped with its former size, sound name and texture.
    Stop();
    if (!m_Control->PutMovie(resolved))
        return false;
    m_Width = width;
    m_Height = height;
    // Set before Play, which starts the sound by this name.
    m_Sound = sound;
    Play();
    m_Texture.reset();
    m_Pixels.clear();
    // CreateSurface takes 16-bit sizes, hence the upper bound. At 0 x 0, as loaded by the
    // constructor, the movie plays without a texture and Render returns null.
    if (width > 0 && height > 0 && width <= 0xFFFF && height <= 0xFFFF)
    {
        if (res::CGraphicsFactory* factory = res::CGraphicsFactory::Instance())
            if (CSurface* surface = factory->CreateSurface(uint16_t(width), uint16_t(height), false))
            {
                m_Texture = std::make_shared<CTexture>(surface, nullptr, nullptr);
                // One 32-bit value per pixel, so 640 x 480 needs 307200 entries. They start at
                // zero because Draw leaves unpainted pixels alone.
                m_Pixels.assign(size_t(width) * size_t(height), 0);
            }
    }
    m_Control->SetObjectRects(width, height);
    return true;
}

std::shared_ptr<CTexture> CFlash::Render()
{
    if (!m_Control || !m_Texture || !m_Texture->m_Surface)
        return m_Texture;
    CSurface* surface = m_Texture->m_Surface;
    surface->GetTexture();
    surface->Touch();
    // The buffer is not cleared between calls, so whatever the movie leaves unpainted still shows
    // the previous picture.
    m_Control->Draw(m_Pixels.data(), uint32_t(m_Width), uint32_t(m_Height));
    surface->UploadPixels(m_Pixels.data());
    return m_Texture;
}

void CFlash::Play()
{
    // Starts only a stopped host. A paused one is left alone, since its sound is already open and
    // PauseAll(false) is what resumes it.
    if (!m_Control || m_PlayState != kStopped)
        return;
    m_PauseCount = 0;
    m_Control->Play();
    m_SoundHandle = Sound().play ? Sound().play(m_Sound) : -1;
    m_PlayState = kPlaying;
}

void CFlash::Stop()
{
    // Also ends a paused host. The pause count is kept here and goes back to 0 at the next Play.
    if (!m_Control || m_PlayState == kStopped)
        return;
    m_Control->GotoFrame(0);
    m_Control->StopPlay();
    if (Sound().stop)
        Sound().stop(m_SoundHandle);
    m_PlayState = kStopped;
}

WString CFlash::GetPauseCount()
{
    return m_Control ? m_Control->GetVariable(u"pause_count") : WString();
}

void CFlash::AdjustPauseVariable(int32_t delta)
{
    // Needs a control, which PauseAll checks first. Text that is not a number reads as 0, so an
    // empty variable with delta +1 becomes "1".
    const std::string text = WideToUtf8(m_Control->GetVariable(u"pause_count"));
    const long value = std::strtol(text.c_str(), nullptr, 10);
    m_Control->SetVariable(u"pause_count", Utf8ToWide(std::to_string(value + delta)));
}

void CFlash::PauseAll(bool pause)
{
    // A copy: a host may be destroyed by what the sound calls do.
    const std::vector<CFlash*> hosts = HostList();
    for (CFlash* host : hosts)
    {
        if (!host->m_Control)
            continue;
        if (pause)
        {
            // Counted for stopped hosts too, but only a playing one changes state. Pauses nest:
            // after two pauses the first resume takes the count from 2 to 1 and the host stays
            // paused; the second reaches 0 and restarts it.
            ++host->m_PauseCount;
            if (host->m_PlayState == kPlaying)
            {
                host->m_Control->StopPlay();
                if (Sound().pause)
                    Sound().pause(host->m_SoundHandle, true);
                host->m_PlayState = kPaused;
            }
            host->AdjustPauseVariable(+1);
        }
        else
        {
            --host->m_PauseCount;
            if (host->m_PauseCount <= 0)
            {
                // A resume without a matching pause would give -1; holding the count at 0 lets the
                // next pause start again from 1. Only the host's counter is held this way, not the
                // movie variable.
                host->m_PauseCount = 0;
                if (host->m_PlayState == kPaused)
                {
                    host->m_Control->Play();
                    if (Sound().pause)
                        Sound().pause(host->m_SoundHandle, false);
                    host->m_PlayState = kPlaying;
                }
            }
            host->AdjustPauseVariable(-1);
        }
    }
}

} // namespace ob::graphics
