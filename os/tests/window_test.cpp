// The SDL window layer on the offscreen driver: events pushed into SDL's queue come out as the
// message records Windows code expects.
#include "os/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace
{

// Each Push method builds one SDL event by hand, stamps it with the test window's id and queues
// it. Drain then pulls the translated messages until none is left, so a test pushes first, drains
// once and checks the order and count.
class SdlWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ws = os::CreateSdlWindowSystem();
        ASSERT_TRUE(ws->CreateWindow("test", 10, 20, 320, 200, false));
        // SDL events name their window by number, not by pointer, so the id is looked up once for
        // the Push methods.
        window = SDL_GetWindowID(static_cast<SDL_Window*>(ws->NativeHandle()));
        // Creating the window can queue events of its own. They are discarded here, since the
        // tests count messages exactly.
        Drain();
    }
    void TearDown() override { ws.reset(); }

    std::vector<os::Message> Drain()
    {
        std::vector<os::Message> out;
        os::Message m;
        while (ws->PeekMessage(m))
            out.push_back(m);
        return out;
    }
    // Only the input messages (window events of the driver itself are left out).
    std::vector<os::Message> DrainInput()
    {
        std::vector<os::Message> out;
        for (const auto& m : Drain())
            if ((m.id >= os::kWmKeyDown && m.id <= os::kWmSysKeyUp) ||
                (m.id >= os::kWmMouseMove && m.id <= os::kWmMouseWheel))
                out.push_back(m);
        return out;
    }
    void PushKey(bool down, SDL_Keycode key, Uint8 repeat = 0, Uint16 mod = KMOD_NONE)
    {
        SDL_Event e = {};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = window;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    void PushText(const char* utf8)
    {
        SDL_Event e = {};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = window;
        // The event holds a fixed array, so longer text is cut to fit and still terminated.
        SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
        SDL_PushEvent(&e);
    }
    void PushButton(bool down, Uint8 button, Uint8 clicks, int x, int y)
    {
        SDL_Event e = {};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = window;
        e.button.button = button;
        // This is SDL's own count of successive clicks; 2 is what turns a press into a double
        // click.
        e.button.clicks = clicks;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void PushWindowEvent(Uint8 what)
    {
        SDL_Event e = {};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window;
        e.window.event = what;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<os::IWindowSystem> ws;
    Uint32 window = 0;
};

TEST_F(SdlWindowTest, KeysGiveVirtualKeyCodesRepeatBitsAndControlCharacters)
{
    PushKey(true, SDLK_a);
    PushKey(true, SDLK_a, 1);
    PushKey(false, SDLK_a);
    PushKey(true, SDLK_BACKSPACE);
    PushKey(true, SDLK_F4, 0, KMOD_LALT);
    PushKey(true, SDLK_KP_0); // no SDL text for it: no WM_CHAR either
    PushKey(true, SDLK_EQUALS);
    PushKey(true, SDLK_MENU); // unmapped
    const auto m = Drain();
    // Eight key events give nine messages, because Backspace adds a WM_CHAR after its key-down.
    // The letter adds none: its character would come from a separate SDL text event, which is not
    // pushed here.
    ASSERT_EQ(m.size(), 9u);
    EXPECT_EQ(m[0].id, os::kWmKeyDown);
    // The virtual key code of a letter is its capital, so SDLK_a, which is 97, arrives as 65.
    EXPECT_EQ(m[0].wparam, 65u);
    // The low 16 bits hold the repeat count.
    EXPECT_EQ(m[0].lparam & 0xFFFF, 1);
    EXPECT_EQ(m[0].lparam & os::kKeyPreviousDown, 0);
    EXPECT_EQ(m[1].id, os::kWmKeyDown);
    EXPECT_NE(m[1].lparam & os::kKeyPreviousDown, 0); // held: the repeat bit
    EXPECT_EQ(m[2].id, os::kWmKeyUp);
    // Windows puts the release flag in bit 31, the sign bit of a 32-bit value, hence the unsigned
    // cast.
    EXPECT_NE(static_cast<uint32_t>(m[2].lparam) & os::kKeyReleased, 0u);
    EXPECT_EQ(m[3].id, os::kWmKeyDown);
    EXPECT_EQ(m[3].wparam, 8u);
    EXPECT_EQ(m[4].id, os::kWmChar);
    EXPECT_EQ(m[4].wparam, 8u);
    // Alt held down turns the press into the system key message.
    EXPECT_EQ(m[5].id, os::kWmSysKeyDown);
    EXPECT_EQ(m[5].wparam, static_cast<uint64_t>(os::kVkF1 + 3));
    EXPECT_EQ(m[6].wparam, static_cast<uint64_t>(os::kVkNumpad0));
    EXPECT_EQ(m[7].wparam, static_cast<uint64_t>(os::kVkOemPlus));
    // A key without a mapping still produces a message, with code 0.
    EXPECT_EQ(m[8].wparam, 0u);
}

TEST_F(SdlWindowTest, TextGivesOneCharPerUtf16Unit)
{
    PushText("\xC3\xA9");         // é
    PushText("\xF0\x9F\x98\x80"); // U+1F600: a surrogate pair
    const auto m = Drain();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].id, os::kWmChar);
    EXPECT_EQ(m[0].wparam, 0xE9u);
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, give 0xD800 + 0x3D = 0xD83D, and
    // its lower ten, 0x200, give 0xDC00 + 0x200 = 0xDE00.
    EXPECT_EQ(m[1].wparam, 0xD83Du);
    EXPECT_EQ(m[2].wparam, 0xDE00u);
}

TEST_F(SdlWindowTest, SecondClickIsDoubleClickAndWheelNotchesAre120)
{
    PushButton(true, SDL_BUTTON_LEFT, 1, 5, 6);
    PushButton(false, SDL_BUTTON_LEFT, 1, 5, 6);
    PushButton(true, SDL_BUTTON_LEFT, 2, 5, 6);
    PushButton(false, SDL_BUTTON_LEFT, 2, 5, 6);
    // The negative x, left of the client area, shows whether the sign survives packing into a
    // 16-bit word.
    PushButton(true, SDL_BUTTON_RIGHT, 1, -3, 7);
    SDL_Event e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = window;
    e.wheel.y = -1;
    SDL_PushEvent(&e);
    const auto m = DrainInput();
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(m[0].id, os::kWmLButtonDown);
    EXPECT_EQ(m[1].id, os::kWmLButtonUp);
    EXPECT_EQ(m[2].id, os::kWmLButtonDblClk);
    // The button's own flag is already set in the message for its press.
    EXPECT_EQ(m[2].wparam & os::kMkLButton, os::kMkLButton);
    EXPECT_EQ(m[3].id, os::kWmLButtonUp);
    EXPECT_EQ(os::SignedLoWord(m[0].lparam), 5);
    EXPECT_EQ(os::SignedHiWord(m[0].lparam), 6);
    EXPECT_EQ(m[4].id, os::kWmRButtonDown);
    EXPECT_EQ(os::SignedLoWord(m[4].lparam), -3); // signed client words
    EXPECT_EQ(m[5].id, os::kWmMouseWheel);
    // The wheel distance is the signed high word of wparam: one notch of -1 becomes -120.
    EXPECT_EQ(static_cast<int16_t>(os::HiWord(static_cast<int64_t>(m[5].wparam))), -120);
    // The wheel's point is in screen coordinates.
    const os::Point origin = ws->ClientOrigin();
    // The wheel event was pushed without a position, so the expected point is that of the last
    // button event, (-3, 7), moved by the window's origin.
    EXPECT_EQ(os::SignedLoWord(m[5].lparam), origin.x - 3);
    EXPECT_EQ(os::SignedHiWord(m[5].lparam), origin.y + 7);
}

TEST_F(SdlWindowTest, WindowEventsAndSignals)
{
    const std::pair<Uint8, uint32_t> cases[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, os::kWmActivateApp}, {SDL_WINDOWEVENT_FOCUS_GAINED, os::kWmActivateApp},
        {SDL_WINDOWEVENT_MINIMIZED, os::kWmSize},         {SDL_WINDOWEVENT_MAXIMIZED, os::kWmSize},
        {SDL_WINDOWEVENT_RESTORED, os::kWmSize},          {SDL_WINDOWEVENT_CLOSE, os::kWmClose},
        {SDL_WINDOWEVENT_EXPOSED, os::kWmPaint},
    };
    // Runs parallel to cases, entry by entry. Losing and gaining focus share one message id, and
    // only the 0 or 1 here tells them apart.
    const uint64_t wparams[] = {0, 1, os::kSizeMinimized, os::kSizeMaximized, os::kSizeRestored, 0, 0};
    for (const auto& c : cases)
        PushWindowEvent(c.first);
    auto m = Drain();
    // One message per event is required, and the loop below relies on it to index both arrays.
    ASSERT_EQ(m.size(), std::size(cases));
    for (size_t i = 0; i < m.size(); ++i)
    {
        EXPECT_EQ(m[i].id, cases[i].second) << i;
        EXPECT_EQ(m[i].wparam, wparams[i]) << i;
    }
    // raise returns only after the signal's handler has run, so the message is ready for the next
    // drain. Without a handler the signal would end the test program.
    raise(SIGTERM);
    m = Drain();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].id, os::kWmEndSession);
    EXPECT_EQ(m[0].wparam, 1u);
}

TEST_F(SdlWindowTest, OneEventPerPassAndPostedMessagesQueueBehind)
{
    PushButton(true, SDL_BUTTON_LEFT, 1, 1, 1);
    PushButton(false, SDL_BUTTON_LEFT, 1, 1, 1);
    os::Message m;
    ASSERT_TRUE(ws->PeekMessage(m));
    EXPECT_EQ(m.id, os::kWmLButtonDown);
    // The button release was queued in SDL before this message, yet comes out after it: the first
    // PeekMessage translated just one event, and posted messages go ahead of events still waiting
    // in SDL.
    ws->PostMessage({os::kWmUser, 7, 0, 0});
    ASSERT_TRUE(ws->PeekMessage(m));
    EXPECT_EQ(m.id, os::kWmUser);
    // The posted record is zero apart from its id and the 7, so the time was filled in by the
    // window layer.
    EXPECT_NE(m.time, 0u);
    ASSERT_TRUE(ws->PeekMessage(m));
    EXPECT_EQ(m.id, os::kWmLButtonUp);
}

TEST(RegisteredMessages, SameNameSameIdAboveTheFixedOnes)
{
    const uint32_t a = os::RegisterMessage("NotifyA");
    // Registered ids start at kWmFirstRegistered, which keeps them clear of the fixed message ids.
    EXPECT_GE(a, static_cast<uint32_t>(os::kWmFirstRegistered));
    EXPECT_EQ(os::RegisterMessage("NotifyA"), a);
    EXPECT_NE(os::RegisterMessage("NotifyB"), a);
}

TEST(SdlCursors, OffscreenDriverHasNoCursorsAndSaysSo)
{
    auto ws = os::CreateSdlWindowSystem();
    ASSERT_TRUE(ws->CreateWindow("c", 0, 0, 64, 64, false));
    // The offscreen driver cannot make cursors: reported, nothing else happens.
    const bool shown = ws->ShowCursor(os::kCursorHand);
    // With another video driver the cursor may well be created, so failure is demanded of the
    // offscreen one alone.
    if (std::string(SDL_GetCurrentVideoDriver()) == "offscreen")
    {
        EXPECT_FALSE(shown);
    }
    // Cursor 0 needs no cursor object and succeeds under any driver.
    EXPECT_TRUE(ws->ShowCursor(0));
}

} // namespace

#include "os/gl_device.h"

namespace
{

TEST(SdlWindowAndDevice, TheRenderDeviceDrawsIntoTheLayersWindow)
{
    auto ws = os::CreateSdlWindowSystem();
    ASSERT_TRUE(ws->CreateWindow("gl", 0, 0, 64, 32, false));
    // Declared after the window system, so the device is destroyed before the window it draws
    // into.
    auto device = os::CreateGlRenderDevice();
    ASSERT_EQ(device->CreateOrReset(ws->NativeHandle(), 64, 32, false), os::kRenderOk);
    ASSERT_EQ(device->BeginScene(), os::kRenderOk);
    // The colour is packed as alpha, red, green, blue: FF, 20, 40, 80. ReadTarget returns blue
    // first, so the first pixel's bytes are 80, 40, 20.
    device->Clear(0xFF204080);
    device->EndScene();
    std::vector<uint8_t> bgra;
    uint32_t w = 0, h = 0;
    // The read comes before Present, because OpenGL leaves the back buffer undefined after a swap.
    ASSERT_TRUE(device->ReadTarget(0, bgra, w, h));
    ASSERT_EQ(w, 64u);
    ASSERT_EQ(h, 32u);
    EXPECT_EQ(bgra[0], 0x80);
    EXPECT_EQ(bgra[1], 0x40);
    EXPECT_EQ(bgra[2], 0x20);
    device->Present();
    device->ReleaseDevice();
}

} // namespace
