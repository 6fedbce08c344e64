// The sdl driver on SDL's offscreen video and disk audio: SDL events become the platform's events,
// present shows the damaged part of the screen, and sound reaches the audio device.
#ifdef WIN16_WITH_SDL

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "display/driver.h"
#include "display/sdl/sdl_audio.h"
#include "display/sdl/sdl_scale.h"
#include "gdi/surface.h"
#include "user/user_internal.h"
#include "win16.h"
#include "prefix_test.h"

namespace {

// A scale other than 1 makes any mix-up of host pixels and screen pixels show up as a wrong
// number.
constexpr int kScale = 2;

// Each test gets its own prefix, settings file and audio file. The order in SetUp matters: the
// settings and the SDL variables must be in place before open, which starts the video and creates
// the window.
class SdlDriver : public PrefixTest {
protected:
    void SetUp() override {
        PrefixTest::SetUp();
        std::ofstream(prefix_ + "/platform.ini") << "[platform]\nscale=" << kScale << "\n";
        // The platform must forget settings it has already read, or the file just written would
        // have no effect.
        ResetPlatformState();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        audio_file_ = prefix_ + "/audio.raw";
        setenv("SDL_DISKAUDIOFILE", audio_file_.c_str(), 1);
        driver_ = display::SdlDriver();
        ASSERT_NE(driver_, nullptr);
        std::string error;
        ASSERT_TRUE(driver_->open(320, 200, &error)) << error;
        // Set only after a successful open: GoogleTest calls TearDown even when an assertion in
        // SetUp fails, and then there is nothing to close.
        opened_ = true;
        Drain();
    }
    void TearDown() override {
        if (opened_) driver_->close();
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        PrefixTest::TearDown();
    }
    // Events SDL made of its own while the window opened.
    void Drain() {
        display::Event e;
        // A timeout of 0 makes the loop end as soon as the queue is empty.
        while (driver_->wait_event(&e, 0)) {
        }
    }
    display::Event Next() {
        display::Event e;
        // A failed wait is recorded without stopping the test; the caller then compares a default
        // event, and those checks fail too.
        EXPECT_TRUE(driver_->wait_event(&e, 1000));
        return e;
    }
    // SDL reports a key press and the text it types as two events, the key first. A null text
    // stands for a key that brings no text event.
    static void PushKey(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod, const char* text) {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scancode;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
        if (text) PushText(text);
    }
    static void PushText(const char* text) {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_TEXTINPUT;
        // The last byte stays zero from SDL_zero, so the text is terminated even when it is cut.
        std::strncpy(e.text.text, text, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
    }

    // What the disk audio device wrote, once the driver is closed.
    std::string AudioWritten() {
        std::ifstream in(audio_file_, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // 16-bit samples well above silence.
    static size_t LoudSamples(const std::string& bytes) {
        size_t loud = 0;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            // Samples are stored low byte first: the bytes 0x10 and 0x27 make 0x2710, which is
            // 10000 and counts as loud.
            int16_t v = int16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
            if (std::abs(v) > 2000) ++loud;
        }
        return loud;
    }

    display::DisplayDriver* driver_ = nullptr;
    bool opened_ = false;
    std::string audio_file_;
};

// The first five fields are what SDL reports; vk, ch and mods are what the driver must make of
// them.
struct KeyCase {
    const char* what;
    SDL_Keycode sym;
    SDL_Scancode scancode;
    Uint16 mod;
    const char* text;  // the SDL_TEXTINPUT that follows the key, if any
    int vk;
    unsigned char ch;
    unsigned mods;
};

TEST_F(SdlDriver, KeysComeWithTheCharacterTheyType) {
    // The character comes from SDL's text where there is one, so UTF-8 C3 A9 becomes the single
    // byte 0xE9. Left Alt drops the text and sets kModAlt; right Alt, as AltGr, keeps the text and
    // sets no modifier. Num Lock decides whether keypad 7 is a digit or Home.
    const KeyCase cases[] = {
        {"a letter", SDLK_a, SDL_SCANCODE_A, 0, "a", 'A', 'a', 0},
        {"a shifted letter", SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, "A", 'A', 'A', display::kModShift},
        {"a shifted digit", SDLK_1, SDL_SCANCODE_1, KMOD_RSHIFT, "!", '1', '!', display::kModShift},
        {"punctuation", SDLK_SLASH, SDL_SCANCODE_SLASH, 0, "/", 0xBF, '/', 0},
        {"Enter brings no text", SDLK_RETURN, SDL_SCANCODE_RETURN, 0, nullptr, VK_RETURN, '\r', 0},
        {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, nullptr, VK_ESCAPE, 0x1B, 0},
        {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, nullptr, VK_BACK, 8, 0},
        {"Ctrl+R: its control code", SDLK_r, SDL_SCANCODE_R, KMOD_LCTRL, nullptr, 'R', 18, display::kModCtrl},
        {"Alt+F: no character, its text dropped", SDLK_f, SDL_SCANCODE_F, KMOD_LALT, "f", 'F', 0, display::kModAlt},
        {"AltGr types its own character", SDLK_q, SDL_SCANCODE_Q, KMOD_RALT, "@", 'Q', '@', 0},
        {"a character beyond ASCII", SDLK_e, SDL_SCANCODE_E, 0, "\xC3\xA9", 'E', 0xE9, 0},
        {"F5", SDLK_F5, SDL_SCANCODE_F5, 0, nullptr, VK_F5, 0, 0},
        {"F12", SDLK_F12, SDL_SCANCODE_F12, 0, nullptr, VK_F12, 0, 0},
        {"keypad 7 with Num Lock", SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM, "7", VK_NUMPAD7, '7', 0},
        {"keypad 7 without: Home", SDLK_KP_7, SDL_SCANCODE_KP_7, 0, nullptr, VK_HOME, 0, 0},
        {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, nullptr, VK_RETURN, '\r', 0},
        {"Page Down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0, nullptr, VK_NEXT, 0, 0},
        {"Delete", SDLK_DELETE, SDL_SCANCODE_DELETE, 0, nullptr, VK_DELETE, 0, 0},
        {"left Alt alone", SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, nullptr, VK_MENU, 0, display::kModAlt},
        {"right Ctrl", SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL, nullptr, VK_CONTROL, 0, display::kModCtrl},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        PushKey(c.sym, c.scancode, c.mod, c.text);
        display::Event e = Next();
        EXPECT_EQ(e.kind, display::EventKind::KeyDown);
        EXPECT_EQ(e.vk, c.vk);
        EXPECT_EQ(e.ch, c.ch);
        EXPECT_EQ(e.mods, c.mods);
        display::Event after;
        // The text event must have been merged into the key event; had it been passed on by
        // itself, the character would arrive twice.
        EXPECT_FALSE(driver_->wait_event(&after, 0)) << "a stray event of kind " << int(after.kind);
    }
}

TEST_F(SdlDriver, TextBeyondTheFirstCharacterAndTextWithoutAKeyBecomeKeysOfTheirOwn) {
    // The 'a' joins the key that was pressed. The 'b' left over and the 'c' without a key each
    // become a press and a release with vk 0. No release follows 'A', because none was pushed.
    PushKey(SDLK_a, SDL_SCANCODE_A, 0, "ab");
    PushText("c");
    const struct {
        display::EventKind kind;
        int vk;
        unsigned char ch;
    } expected[] = {
        {display::EventKind::KeyDown, 'A', 'a'}, {display::EventKind::KeyDown, 0, 'b'},
        {display::EventKind::KeyUp, 0, 0},       {display::EventKind::KeyDown, 0, 'c'},
        {display::EventKind::KeyUp, 0, 0},
    };
    for (const auto& x : expected) {
        display::Event e = Next();
        EXPECT_EQ(e.kind, x.kind);
        EXPECT_EQ(e.vk, x.vk);
        EXPECT_EQ(e.ch, x.ch);
    }
}

TEST_F(SdlDriver, TheHostWindowIsTheScreenTimesTheScaleAndTheMouseIsDividedByIt) {
    SDL_Window* window = SDL_GetWindowFromID(1);
    ASSERT_NE(window, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 320 * kScale);
    EXPECT_EQ(h, 200 * kScale);

    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 101;
    e.motion.y = 60;
    e.motion.state = SDL_BUTTON_LMASK;
    SDL_PushEvent(&e);
    SDL_zero(e);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 20;
    e.button.y = 41;
    SDL_PushEvent(&e);
    SDL_zero(e);
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -1;
    SDL_PushEvent(&e);
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 800;
    e.window.data2 = 601;
    SDL_PushEvent(&e);
    // The close box: a window event, then the quit; a quit alone is the host ending the program.
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
    SDL_zero(e);
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    SDL_PushEvent(&e);

    display::Event move = Next();
    EXPECT_EQ(move.kind, display::EventKind::MouseMove);
    EXPECT_EQ(move.x, 50);
    EXPECT_EQ(move.y, 30);
    EXPECT_EQ(move.buttons, 1u);
    display::Event press = Next();
    EXPECT_EQ(press.kind, display::EventKind::MouseDown);
    EXPECT_EQ(press.button, display::MouseButton::Right);
    EXPECT_EQ(press.x, 10);
    EXPECT_EQ(press.y, 20);
    display::Event wheel = Next();
    EXPECT_EQ(wheel.kind, display::EventKind::MouseWheel);
    EXPECT_EQ(wheel.wheel, -1);
    display::Event resize = Next();
    EXPECT_EQ(resize.kind, display::EventKind::Resize);
    EXPECT_EQ(resize.width, 400);
    EXPECT_EQ(resize.height, 300);
    display::Event quit = Next();
    EXPECT_EQ(quit.kind, display::EventKind::Quit);
    display::Event end = Next();
    EXPECT_EQ(end.kind, display::EventKind::EndSession);
}

// What the host window shows at a screen pixel: its frame buffer, or what its renderer drew.
Uint32 Shown(int x, int y, int scale = kScale) {
    SDL_Window* window = SDL_GetWindowFromID(1);
    Uint32 pixel = 0;
    if (SDL_Renderer* renderer = SDL_GetRenderer(window)) {
        // The host pixel read is the top-left one of the block that a screen pixel becomes: at
        // scale 2, screen pixel (5, 5) is read at (10, 10).
        SDL_Rect one = {x * scale, y * scale, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGB888, &pixel, 4);
        // This format leaves the top byte unused, so it is masked off before colours are compared.
        return pixel & 0xFFFFFF;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    // None of the colours the tests expect has this value, so a window without a surface fails the
    // comparison.
    if (!surface) return 0xDEAD;
    const auto* row = static_cast<const Uint8*>(surface->pixels) + (y * scale) * surface->pitch;
    std::memcpy(&pixel, row + x * scale * surface->format->BytesPerPixel, 4);
    Uint8 r, g, b;
    // The surface has a pixel format of its own; going through SDL_GetRGB brings it to the same
    // 0xRRGGBB form as the renderer's branch.
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    return Uint32(r) << 16 | Uint32(g) << 8 | b;
}

// Both ways of showing frames: the window's frame buffer (the default) and the renderer fallback.
void ExpectPresentShowsOnlyTheDamagedPart(display::DisplayDriver* driver) {
    gdi::Surface screen(320, 200, 0x123456);
    // A null damage rectangle means the whole screen.
    driver->present(screen, nullptr);
    EXPECT_EQ(Shown(5, 5), 0x123456u);
    EXPECT_EQ(Shown(300, 190), 0x123456u);

    // Both corners change, but only the top-left one is damaged.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) screen.Row(y)[x] = 0xABCDEF;
    // The right and bottom edges lie outside the rectangle, so pixel (9, 9) is shown anew and
    // pixel (10, 10) keeps the old colour.
    RECT dirty = {0, 0, 10, 10};
    driver->present(screen, &dirty);
    EXPECT_EQ(Shown(5, 5), 0xABCDEFu);
    EXPECT_EQ(Shown(9, 9), 0xABCDEFu);
    EXPECT_EQ(Shown(10, 10), 0x123456u);
    EXPECT_EQ(Shown(300, 190), 0x123456u);

    // A screen of a new size is shown whole, whatever the damage.
    gdi::Surface bigger(300, 190, 0x00FF00);
    // The old damage rectangle is passed on purpose: it does not reach pixel (299, 189), which
    // must change all the same.
    driver->present(bigger, &dirty);
    EXPECT_EQ(Shown(299, 189), 0x00FF00u);
}

TEST_F(SdlDriver, FramesGoIntoTheWindowsFrameBufferScaledAndOnlyTheDamagedPartAgain) {
    EXPECT_EQ(SDL_GetRenderer(SDL_GetWindowFromID(1)), nullptr) << "no renderer, no GPU";
    ExpectPresentShowsOnlyTheDamagedPart(driver_);
}

TEST_F(SdlDriver, TheRendererTakesOverWhenTheSettingAsksForIt) {
    // The way of presenting is chosen when the driver opens, so the driver is closed, the settings
    // are rewritten and forgotten, and it is opened again.
    driver_->close();
    std::ofstream(prefix_ + "/platform.ini") << "[platform]\nscale=" << kScale << "\npresent=renderer\n";
    ResetPlatformState();
    std::string error;
    ASSERT_TRUE(driver_->open(320, 200, &error)) << error;
    Drain();
    ASSERT_NE(SDL_GetRenderer(SDL_GetWindowFromID(1)), nullptr);
    ExpectPresentShowsOnlyTheDamagedPart(driver_);
}

// Only the window's own frame buffer at scale 1 is handed out for the screen to be drawn in.
TEST_F(SdlDriver, NoFrameBufferForTheScreenAtAScaleOrThroughTheRenderer) {
    EXPECT_EQ(driver_->frame_buffer(320, 200), nullptr) << "scale 2: the screen is copied, scaled";
    for (const char* settings : {"scale=1\n", "scale=1\npresent=renderer\n"}) {
        driver_->close();
        std::ofstream(prefix_ + "/platform.ini") << "[platform]\n" << settings;
        ResetPlatformState();
        std::string error;
        ASSERT_TRUE(driver_->open(320, 200, &error)) << error;
        // The width of 300 does not match the window's 320, so the answer is null under both
        // settings.
        EXPECT_EQ(driver_->frame_buffer(300, 200), nullptr) << settings << ": not the window's size";
    }
    // The loop ended with the renderer setting, at scale 1 and with the right size, so here the
    // renderer alone is the reason for the refusal.
    EXPECT_EQ(driver_->frame_buffer(320, 200), nullptr) << "through the renderer";
}

// At scale 1 the platform's screen is drawn in the window's frame buffer itself, and after the host
// window is resized, in the new one: what is painted is in the window with no copy, and nothing is
// drawn in a frame buffer SDL has freed (the sanitizer would say so).
TEST_F(SdlDriver, AtScaleOneTheScreenIsDrawnInTheWindowsFrameBufferAndFollowsAResize) {
    driver_->close();
    // From here user::Startup and user::Shutdown open and close the driver, so TearDown must not
    // close it a second time.
    opened_ = false;
    std::ofstream(prefix_ + "/platform.ini") << "[platform]\nscale=1\nwidth=320\nheight=200\n";
    ResetPlatformState();
    std::string error;
    ASSERT_TRUE(user::Startup(driver_, &error)) << error;
    SDL_Window* window = SDL_GetWindowFromID(1);
    ASSERT_NE(window, nullptr);
    // The addresses are the same, not just the colours: the screen's first row is the window's
    // memory.
    EXPECT_EQ(static_cast<const void*>(gdi::Screen().Row(0)), SDL_GetWindowSurface(window)->pixels);

    // This paints with ordinary GDI calls and presents nothing, so a colour that shows up in the
    // window was drawn there directly. The casts are there because the fields of RECT are 16 bits
    // wide.
    auto paint_screen = [](COLORREF colour) {
        HDC dc = GetDC(0);
        RECT all = {0, 0, int16_t(gdi::Screen().width), int16_t(gdi::Screen().height)};
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        ReleaseDC(0, dc);
    };
    paint_screen(RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(Shown(5, 5, 1), 0x123456u);
    EXPECT_EQ(Shown(319, 199, 1), 0x123456u);

    // SDL replaces the window's surface when the size changes, so the screen has to move to the
    // new one before anything more is drawn.
    SDL_SetWindowSize(window, 400, 300);
    MSG msg;
    // The platform learns of the new size only while messages are fetched. Ten rounds are the
    // limit, so a resize that never arrives fails the assertion below instead of hanging the test.
    for (int i = 0; i < 10 && gdi::Screen().width != 400; ++i) PeekMessage(&msg, 0, 0, 0, PM_REMOVE);  // the resize
    ASSERT_EQ(gdi::Screen().width, 400);
    ASSERT_EQ(gdi::Screen().height, 300);
    EXPECT_EQ(static_cast<const void*>(gdi::Screen().Row(0)), SDL_GetWindowSurface(window)->pixels);
    paint_screen(RGB(0xAB, 0xCD, 0xEF));
    EXPECT_EQ(Shown(399, 299, 1), 0xABCDEFu);
    user::Shutdown();
    EXPECT_FALSE(gdi::Screen().DrawsIntoFrame()) << "the screen let go of the window's frame buffer";
}

TEST_F(SdlDriver, SoundIsQueuedOnTheAudioDeviceAndASyncPlayWaitsForItsEnd) {
    ASSERT_GE(driver_->wave_devices(), 1);
    display::Wave tone;
    tone.rate = 22050;
    tone.channels = 1;
    tone.bits = 16;
    // A tenth of a second: 2205 samples at 22050 Hz.
    const int frames = tone.rate / 10;
    for (int i = 0; i < frames; ++i) {
        // The peak of 12000 lies far above the limit of 2000 in LoudSamples, so most samples of
        // the tone count as loud.
        int16_t v = int16_t(std::sin(i * 0.3) * 12000);
        tone.data.push_back(char(v & 0xFF));
        tone.data.push_back(char((v >> 8) & 0xFF));
    }
    ASSERT_TRUE(driver_->play_wave(tone, true));
    // A synchronous play returns only when the sound is over, so nothing may be playing now.
    EXPECT_FALSE(driver_->wave_playing());
    // The driver is closed before the file is read, so that what the device wrote is complete.
    driver_->close();
    opened_ = false;

    // The device wrote silence around the tone; the tone's loud samples are all there.
    std::string out = AudioWritten();
    ASSERT_GE(out.size(), size_t(frames) * 2);
    size_t loud = LoudSamples(out), loud_in_tone = LoudSamples(tone.data);
    // The driver asks for 44100 Hz stereo, which the disk device takes as it is: each tone sample
    // becomes four on the device, and the whole tone must be there, once.
    EXPECT_GE(loud, 4 * loud_in_tone * 95 / 100);
    // The margin of five percent allows for samples near the limit that change when the rate is
    // converted. The upper bound would catch a tone played twice.
    EXPECT_LE(loud, 4 * loud_in_tone * 105 / 100);
}

TEST_F(SdlDriver, TheBeepIsAShortTone) {
    driver_->beep(0);
    // The beep does not wait for its own end; the tone is still sounding when the call returns.
    EXPECT_TRUE(driver_->wave_playing());
    // Bounded in case the device stalls; the tone lasts 120 ms.
    for (int i = 0; i < 400 && driver_->wave_playing(); ++i) SDL_Delay(5);
    driver_->close();
    opened_ = false;
    // 120 ms of 44100 Hz stereo, most of a sine's samples loud.
    const size_t tone_samples = 44100 * 2 * 120 / 1000;
    // The 120 ms come to 10584 samples over both channels. At least 6350 of them must be loud, and
    // there cannot be more than the whole tone has.
    size_t loud = LoudSamples(AudioWritten());
    EXPECT_GE(loud, tone_samples * 6 / 10);
    EXPECT_LE(loud, tone_samples);
}

TEST_F(SdlDriver, TheDeviceIsOpenOnlyWhileASoundPlays) {
    EXPECT_FALSE(display::sdl::AudioOpen()) << "nothing sounds at start";
    display::Wave tone;
    tone.rate = 22050;
    tone.channels = 1;
    tone.bits = 16;
    for (int i = 0; i < tone.rate / 10; ++i) {
        int16_t v = int16_t(std::sin(i * 0.3) * 12000);
        tone.data.push_back(char(v & 0xFF));
        tone.data.push_back(char((v >> 8) & 0xFF));
    }
    // Played without waiting, so that the end of the sound falls into the wait for input below.
    ASSERT_TRUE(driver_->play_wave(tone, false));
    EXPECT_TRUE(display::sdl::AudioOpen());
    // Waiting for input with nothing to come: the driver wakes when the sound is over and closes the
    // device, then goes on waiting.
    display::Event e;
    // The tone lasts 100 ms, well within the 600. Its end must not make the wait return an event.
    EXPECT_FALSE(driver_->wait_event(&e, 600));
    // No other driver call came between, so the wait itself must have closed the device. The audio
    // file can then be read although the driver is still open.
    EXPECT_FALSE(display::sdl::AudioOpen());
    // The whole tone was played, and nothing more is written while all is quiet.
    const std::string after_sound = AudioWritten();
    EXPECT_GE(LoudSamples(after_sound), 4 * LoudSamples(tone.data) * 95 / 100);
    EXPECT_FALSE(driver_->wait_event(&e, 200));
    // An open disk device goes on writing silence, so an unchanged file size proves that the
    // device stayed closed through the second wait.
    EXPECT_EQ(AudioWritten().size(), after_sound.size());
    EXPECT_GE(driver_->wave_devices(), 1) << "the devices are still counted";
}

TEST_F(SdlDriver, AnUncoveredWindowIsShownAgainByTheDriverAlone) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    e.window.windowID = 1;
    SDL_PushEvent(&e);
    display::Event got;
    // The driver handles the exposure inside the wait and shows its last frame itself, so the wait
    // runs out as if nothing had come.
    EXPECT_FALSE(driver_->wait_event(&got, 50)) << "no event for the platform to present the screen again";
}

TEST_F(SdlDriver, TheHostWindowIsNamedAfterTheProgramUntilTheProgramNamesIt) {
    SDL_Window* window = SDL_GetWindowFromID(1);
    // Until set_title is called, the title is the name of the running executable, here the test
    // program.
    EXPECT_STREQ(SDL_GetWindowTitle(window), "test_display");
    driver_->set_title("Quizzle");
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Quizzle");
}

TEST(SdlScale, TheSettingAsFarAsTheDisplayHasRoom) {
    // The automatic scale is the largest whole number at which 1024x768 fits, between 1 and 8:
    // 3840/1024 is 3.75 and 2160/768 is 2.8, which gives 2. A number that is too large is cut to
    // what fits, or to 8 when the display is unknown. A setting that is not a positive whole
    // number falls back to the automatic scale, so "2x" is not read as 2.
    struct Case {
        const char* setting;
        int display_w, display_h;
        int scale;
        const char* warning;  // a part of it; empty: none
    } cases[] = {
        {"auto", 3840, 2160, 2, ""},  // a 1024x768 screen on a 4K monitor
        {"", 1920, 1080, 1, ""},
        {"auto", 0, 0, 1, ""},      // display unknown
        {"auto", 800, 600, 1, ""},  // does not fit even at 1: still 1
        {"auto", 20000, 20000, 8, ""},
        {"2", 3840, 2160, 2, ""},
        {"1", 3840, 2160, 1, ""},
        {"1000", 1920, 1080, 1, "does not fit the 1920x1080 display; using 1"},
        {"3", 3840, 2160, 2, "using 2"},
        {"1000", 0, 0, 8, "above the largest scale; using 8"},
        {"abc", 3840, 2160, 2, "scale=abc is neither"},
        {"-5", 3840, 2160, 2, "using auto"},
        {"2x", 3840, 2160, 2, "using auto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " on " + std::to_string(c.display_w) + "x" + std::to_string(c.display_h));
        std::string warning;
        EXPECT_EQ(display::sdl::ScaleFor(c.setting, 1024, 768, c.display_w, c.display_h, &warning), c.scale);
        // A case without a warning demands that none was given, so a setting that is accepted must
        // stay silent.
        if (*c.warning) EXPECT_NE(warning.find(c.warning), std::string::npos) << warning;
        else EXPECT_EQ(warning, "");
    }
}

TEST_F(SdlDriver, TheClipboardKeepsText) {
    // The two bytes are one UTF-8 character; they must come back unchanged, not converted to a
    // single-byte code.
    ASSERT_TRUE(driver_->set_clipboard("uno \xC3\xB1 dos"));
    std::string text;
    ASSERT_TRUE(driver_->get_clipboard(&text));
    EXPECT_EQ(text, "uno \xC3\xB1 dos");
}

TEST_F(SdlDriver, ALoopPlaysUntilStopped) {
    display::Wave tick;
    tick.rate = 8000;
    tick.channels = 1;
    tick.bits = 8;
    tick.data.assign(80, '\xC0');  // 10 ms
    tick.loop = true;
    ASSERT_TRUE(driver_->play_wave(tick, false));
    // SDL plays in real time, so this waits for about ten lengths of the 10 ms sound; without the
    // loop flag it would be long over.
    SDL_Delay(100);
    EXPECT_TRUE(driver_->wave_playing());
    driver_->stop_wave();
    // The stop takes effect at once, with no wait for the current round to end.
    EXPECT_FALSE(driver_->wave_playing());
}

}  // namespace

#endif  // WIN16_WITH_SDL
