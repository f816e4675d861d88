// The SDL platform's event mapping, on SDL's dummy video driver: fingers and the mouse become touches
// without duplicates, the back key, pausing on focus loss, the application's life events, links.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/sdl/SdlPlatform.hpp"
#include "tests/support/TempFolder.hpp"

namespace {

using engine::AppEvent;
using engine::InputEvent;
using Kind = engine::InputEvent::Kind;

class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::SdlPlatformOptions o;
        o.hidden = true;
        o.allowInvisibleDriver = true;
        o.dataDir = folder.Path().string() + "/";
        o.size = engine::WindowSize{540, 960};  // the window the positions below are worked out for
        platform = std::make_unique<engine::SdlPlatform>(o);
        platform->SetOutputSize(1080, 1920);
    }

    // Results are appended to the two vectors and not cleared between calls. A test that checks
    // several cases in a loop has to clear them itself.
    void Send(const SDL_Event& e) { platform->Translate(e, input, app); }

    // The position is a fraction of the window, 0 to 1, as SDL reports fingers, while Mouse takes
    // window coordinates. The default touch device is an ordinary one; passing SDL_MOUSE_TOUCHID
    // marks a finger that SDL made up from the mouse.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Send(e);
    }
    // SDL keeps motion and button data in different members of the event union, so the type
    // decides which one is filled. Passing SDL_TOUCH_MOUSEID as which marks a mouse event that SDL
    // made up from a finger.
    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        Send(e);
    }
    void Key(SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        Send(e);
    }
    void Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        Send(e);
    }
    void Plain(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        Send(e);
    }

    testing_support::TempFolder folder{"juggle-platform"};  // the data folder, made before the platform, gone after it
    std::unique_ptr<engine::SdlPlatform> platform;
    std::vector<InputEvent> input;
    std::vector<AppEvent> app;
};

// SDL's finger ids can be any number; the game gets small ones counted from 1, since 0 belongs to
// the mouse. The first press is at 0.5 x 1080 = 540 and 0.25 x 1920 = 480.
TEST_F(SdlPlatformTest, FingersBecomeTouchesInOutputPixelsEachWithItsOwnId) {
    Finger(SDL_FINGERDOWN, 501, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 502, 0.1f, 0.9f);
    Finger(SDL_FINGERMOTION, 501, 0.6f, 0.25f);
    Finger(SDL_FINGERUP, 501, 0.6f, 0.25f);
    // Here x 1.5 is held to 1, giving 1080, and y -0.5 to 0. Finger 501 has been lifted by now, so
    // this third finger takes over id 1 while 502 still holds 2.
    Finger(SDL_FINGERDOWN, 503, 1.5f, -0.5f);  // off the edge: clamped to the window
    ASSERT_EQ(input.size(), 5u);
    EXPECT_EQ(input[0].kind, Kind::FingerDown);
    EXPECT_EQ(input[0].fingerId, 1);
    EXPECT_FLOAT_EQ(input[0].x, 540);
    EXPECT_FLOAT_EQ(input[0].y, 480);
    EXPECT_EQ(input[1].fingerId, 2);
    EXPECT_EQ(input[2].kind, Kind::FingerMove);
    EXPECT_EQ(input[2].fingerId, 1);
    EXPECT_EQ(input[3].kind, Kind::FingerUp);
    EXPECT_EQ(input[3].fingerId, 1);
    // The lifted finger's id is free again.
    EXPECT_EQ(input[4].fingerId, 1);
    EXPECT_FLOAT_EQ(input[4].x, 1080);
    EXPECT_FLOAT_EQ(input[4].y, 0);
}

// A move or release counts only after a press from the same finger. Otherwise the game would get
// the end of a touch whose start it was not told about.
TEST_F(SdlPlatformTest, AFingerThatNeverWentDownHereIsIgnored) {
    Finger(SDL_FINGERMOTION, 9, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 9, 0.5f, 0.5f);
    EXPECT_TRUE(input.empty());
}

TEST_F(SdlPlatformTest, TheMouseIsOneTouchWithoutSyntheticCopiesEitherWay) {
    int ww = 0, wh = 0;
    // The size is asked for rather than assumed, so the positions below hold whatever window the
    // driver really gave.
    SDL_GetWindowSize(platform->GetWindow(), &ww, &wh);
    Mouse(SDL_MOUSEMOTION, 10, 10);                     // hovering: no touch
    Mouse(SDL_MOUSEBUTTONDOWN, ww / 2, wh / 4);
    Mouse(SDL_MOUSEBUTTONDOWN, ww / 2, wh / 4);         // a second press without a release
    Mouse(SDL_MOUSEMOTION, ww / 2, wh / 2);
    Mouse(SDL_MOUSEBUTTONUP, ww / 2, wh / 2);
    Mouse(SDL_MOUSEBUTTONUP, ww / 2, wh / 2);
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT); // only the left button touches
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);  // a finger's mouse copy
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);               // the mouse's finger copy
    // Nine events go in and three come out: the first left press, the drag and the first release.
    // The hover, the repeated press and release, the right button and both synthetic copies add
    // nothing.
    ASSERT_EQ(input.size(), 3u);
    EXPECT_EQ(input[0].kind, Kind::FingerDown);
    EXPECT_EQ(input[1].kind, Kind::FingerMove);
    EXPECT_EQ(input[2].kind, Kind::FingerUp);
    for (const InputEvent& e : input) EXPECT_EQ(e.fingerId, 0);
    // Window coordinates scale to output pixels (a high-DPI output has more).
    EXPECT_NEAR(input[0].x, 540, 1080.0 / ww);
    // The tolerance is one window pixel measured in output pixels, as the integer division above
    // can lose part of one. In a window 960 high, 960 / 4 = 240 scales by 2 to 480.
    EXPECT_NEAR(input[0].y, 480, 1920.0 / wh);
}

// While a finger is down the mouse press is dropped, and so is its release, which then has no
// press to end. After the finger lifts the mouse works again under id 0, so five events give three
// touches.
TEST_F(SdlPlatformTest, TheMouseDoesNotTouchWhileAFingerIsDown) {
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    Mouse(SDL_MOUSEBUTTONUP, 5, 5);
    Finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    ASSERT_EQ(input.size(), 3u);
    EXPECT_EQ(input[1].kind, Kind::FingerUp);
    EXPECT_EQ(input[2].kind, Kind::FingerDown);
    EXPECT_EQ(input[2].fingerId, 0);
}

TEST_F(SdlPlatformTest, EscapeAndTheAndroidBackKeyAreTheBackKey) {
    Key(SDLK_ESCAPE);
    Key(SDLK_ESCAPE, true);  // held: no second press
    Key(SDLK_AC_BACK);
    Key(SDLK_SPACE);
    // The first Escape and the Android back key count. The repeat and the space bar give nothing.
    ASSERT_EQ(input.size(), 2u);
    for (const InputEvent& e : input) {
        EXPECT_EQ(e.kind, Kind::KeyDown);
        EXPECT_EQ(e.key, engine::kKeyEscape);
    }
}

// The game is paused while the window is unfocused or minimised, and an event goes out only when
// that combined state changes. The steps share one platform and depend on their order: focus
// regained in the third step stays silent because the window is still minimised, and the restore
// after it resumes.
TEST_F(SdlPlatformTest, LosingFocusOrMinimisingPausesOnceAndComingBackResumes) {
    struct Step {
        Uint8 event;
        std::vector<AppEvent> expected;
    };
    const Step steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, {AppEvent::FocusLost}},
        {SDL_WINDOWEVENT_MINIMIZED, {}},       // already paused
        {SDL_WINDOWEVENT_FOCUS_GAINED, {}},    // still minimised
        {SDL_WINDOWEVENT_RESTORED, {AppEvent::FocusGained}},
        {SDL_WINDOWEVENT_MINIMIZED, {AppEvent::FocusLost}},
        {SDL_WINDOWEVENT_RESTORED, {AppEvent::FocusGained}},
        {SDL_WINDOWEVENT_RESIZED, {}},
    };
    for (const Step& s : steps) {
        // Only the collected events are cleared; the platform keeps its focus and minimised state
        // for the next step.
        app.clear();
        Window(s.event);
        EXPECT_EQ(app, s.expected) << "window event " << int(s.event);
    }
}

TEST_F(SdlPlatformTest, APressHeldWhenFocusGoesIsCancelled) {
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Mouse(SDL_MOUSEBUTTONUP, 5, 5);
    // The press and its cancel are all there is: the release that follows finds no touch to end.
    ASSERT_EQ(input.size(), 2u);
    EXPECT_EQ(input[1].kind, Kind::FingerCancel);
}

TEST_F(SdlPlatformTest, TheApplicationsLifeReachesTheGameAndClosingQuits) {
    Plain(SDL_APP_WILLENTERBACKGROUND);
    Plain(SDL_APP_DIDENTERFOREGROUND);
    // Going to the background and back is reported but must not end the program; only the
    // terminating event below does both.
    EXPECT_FALSE(platform->IsQuitRequested());
    Plain(SDL_APP_TERMINATING);
    EXPECT_EQ(app, (std::vector<AppEvent>{AppEvent::WillEnterBackground, AppEvent::DidEnterForeground,
                                          AppEvent::Terminating}));
    EXPECT_TRUE(platform->IsQuitRequested());
}

TEST_F(SdlPlatformTest, ClosingTheWindowQuits) {
    Plain(SDL_QUIT);
    EXPECT_TRUE(platform->IsQuitRequested());
}

// The view keeps 9:16. For 1920 x 1080 the height decides: 1080 x 9 / 16 = 607.5 wide, with (1920
// - 607.5) / 2 = 656.25 to its left. For 1080 x 2400 the width decides, leaving (2400 - 1920) / 2
// = 240 above.
TEST_F(SdlPlatformTest, TheGameViewIsLetterboxedIntoTheOutput) {
    struct Case {
        int w, h;
        engine::Viewport expected;
    };
    const Case cases[] = {
        {1080, 1920, {0, 0, 1080, 1920}},
        {1920, 1080, {657, 0, 607, 1080}},   // landscape: bars left and right
        {1080, 2400, {0, 240, 1080, 1920}},  // a tall phone: bars above and below
    };
    for (const Case& c : cases) {
        platform->SetOutputSize(c.w, c.h);
        const engine::Viewport v = platform->GetGameViewport();
        // One pixel of tolerance leaves open which way the half pixels are rounded.
        EXPECT_NEAR(v.x, c.expected.x, 1) << c.w << "x" << c.h;
        EXPECT_NEAR(v.y, c.expected.y, 1) << c.w << "x" << c.h;
        EXPECT_NEAR(v.width, c.expected.width, 1) << c.w << "x" << c.h;
        EXPECT_NEAR(v.height, c.expected.height, 1) << c.w << "x" << c.h;
    }
}

TEST_F(SdlPlatformTest, PressesInTheLetterboxBarsAreNoTouches) {
    // A 1080 x 2400 output: the view is rows 240 to 2160, bars above and below.
    platform->SetOutputSize(1080, 2400);
    struct Case { const char* what; float y; bool touches; };
    // On 2400 rows, 0.05 is row 120 and 0.95 is row 2280, both in a bar. 0.1 and 0.9 land on rows
    // 240 and 2160, the edges themselves, which still count as the view.
    const Case cases[] = {
        {"top bar", 0.05f, false}, {"bottom bar, over a parked pickup", 0.95f, false},
        {"the view's top edge", 0.1f, true}, {"inside", 0.5f, true}, {"the view's bottom edge", 0.9f, true},
    };
    for (const Case& c : cases) {
        input.clear();
        // A press in a bar loses its whole gesture: the move and release that follow are in the
        // middle of the view and still give nothing.
        Finger(SDL_FINGERDOWN, 1, 0.5f, c.y);
        Finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f);
        Finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
        EXPECT_EQ(input.size(), c.touches ? 3u : 0u) << c.what;
        int ww = 0, wh = 0;
        SDL_GetWindowSize(platform->GetWindow(), &ww, &wh);
        input.clear();
        // The same row in window coordinates: 0.1 of a window 960 high is row 96, which scales by
        // 2400 / 960 = 2.5 to output row 240.
        Mouse(SDL_MOUSEBUTTONDOWN, ww / 2, static_cast<int>(c.y * static_cast<float>(wh)));
        Mouse(SDL_MOUSEBUTTONUP, ww / 2, wh / 2);
        EXPECT_EQ(input.size(), c.touches ? 2u : 0u) << "mouse, " << c.what;
    }
    // A finger that went down in the view and slides into a bar stays on the view's edge.
    input.clear();
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    Finger(SDL_FINGERMOTION, 1, 0.5f, 0.99f);
    Finger(SDL_FINGERUP, 1, 0.5f, 0.01f);
    ASSERT_EQ(input.size(), 3u);
    // The move goes to 0.99 x 2400 = 2376 and is held at 2160; the release at row 24 is held at
    // 240. The touch keeps going, so the game still sees its end.
    EXPECT_FLOAT_EQ(input[1].y, 2160);
    EXPECT_FLOAT_EQ(input[2].y, 240);
}

TEST_F(SdlPlatformTest, OnlyWebAndStoreLinksGoToTheSystem) {
    struct Case {
        const char* url;
        bool openable;
    };
    const Case cases[] = {
        {"https://juggle.example/invite", true},
        {"HTTP://juggle.example", true},
        {"market://details?id=com.juggle.game", true},
        {"", false},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://a.example/ x", false},
        {"https://a.example/\n; rm -rf ~", false},
        {"-https://a.example", false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::SdlPlatform::IsOpenableLink(c.url), c.openable) << c.url;
    // No desktop has a handler for the store's own links: they open its web page.
    EXPECT_EQ(engine::SdlPlatform::BrowserLink("market://details?id=com.juggle.game"),
              "https://play.google.com/store/apps/details?id=com.juggle.game");
    EXPECT_EQ(engine::SdlPlatform::BrowserLink("https://juggle.example/invite"), "https://juggle.example/invite");
    EXPECT_FALSE(platform->OpenLink("file:///etc/passwd"));
    EXPECT_TRUE(platform->GetOpenedLinks().empty());
}

TEST_F(SdlPlatformTest, TheDataFolderIsTheGivenOneWithoutATrailingSlash) {
    EXPECT_EQ(platform->GetPersistentDataPath(), folder.Path().string());
    EXPECT_EQ(platform->GetApplicationId(), "com.juggle.game");
}

TEST_F(SdlPlatformTest, RealTimeNeverGoesBack) {
    const double a = platform->RealTime();
    // WaitUntil takes a point on the same clock as RealTime, not a duration. The test asks only
    // that the clock has not gone back, not that the full 2 ms passed.
    platform->WaitUntil(a + 0.002);
    const double b = platform->RealTime();
    EXPECT_GE(b, a);
    EXPECT_GE(a, 0);
}

// Written without the fixture, whose SetUp allows the invisible driver. With that option left off,
// the constructor has to throw instead of running where nobody could see the window.
TEST(SdlPlatformDisplay, AnInvisibleVideoDriverCountsAsNoDisplay) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::SdlPlatformOptions o;
    o.hidden = true;
    EXPECT_THROW(engine::SdlPlatform{o}, engine::NoDisplayError);
}

TEST(SdlPlatformDisplay, WithoutAGivenPathTheDataFolderIsThePlayersOwnNeverTheCurrentOne) {
    namespace fs = std::filesystem;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const testing_support::TempFolder folder("juggle-platform");
    const fs::path root = folder.Path();
    fs::create_directories(root / "started-here");
    std::ofstream(root / "a-file") << "not a folder";
    const fs::path before = fs::current_path();
    fs::current_path(root / "started-here");
    const std::string r = root.string();
    const struct {
        std::optional<std::string> xdg;  // none: unset
        std::string home;
        std::string folder;
    } cases[] = {
        {r + "/share", r + "/h1", r + "/share/juggle"},
        // An empty or a relative XDG_DATA_HOME counts as unset.
        {"", r + "/h2", r + "/h2/.local/share/juggle"},
        {"rel", r + "/h3", r + "/h3/.local/share/juggle"},
        {std::nullopt, r + "/h4", r + "/h4/.local/share/juggle"},
        // A home where the folder cannot be made: said on standard error, and saves fail visibly there.
        {std::nullopt, r + "/a-file", r + "/a-file/.local/share/juggle"},
    };
    for (const auto& c : cases) {
        if (c.xdg) setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home.c_str(), 1);
        engine::SdlPlatformOptions o;
        o.hidden = true;
        o.allowInvisibleDriver = true;
        engine::SdlPlatform p(o);
        EXPECT_EQ(p.GetPersistentDataPath(), c.folder) << c.xdg.value_or("(unset)") << " " << c.home;
    }
    EXPECT_TRUE(fs::is_directory(root / "h2" / ".local" / "share" / "juggle"));
    EXPECT_TRUE(fs::is_empty(root / "started-here"));
    EXPECT_FALSE(fs::exists(root / "started-here" / "rel"));
    fs::current_path(before);
}

} // namespace
