#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Clock.h"
#include "engine/ui/BoxContainer.h"
#include "engine/ui/Button.h"
#include "engine/ui/FlickScrollContainer.h"

using namespace kv;
using namespace kv::test;

namespace {

constexpr float PAGE = 720.0f;

/// Three 720-wide pages in a paging area the size of the screen; the fake clock
/// moves 1/60 s with every frame, as in a headless run.
struct Paging : UiFixture {
    Paging() {
        area = layer->make_child<FlickScrollContainer>("Swipe");
        area->set_page_width(PAGE);
        area->set_v_scroll_enabled(false);
        area->set_rect({0, 0, PAGE, 1280});
        auto* row = area->make_child<HBoxContainer>("Row");
        row->set_separation(0);
        for (int i = 0; i < 3; ++i) {
            auto* page = row->make_child<Control>("Page");
            page->set_custom_minimum_size({PAGE, 1280.0f});
            page->set_mouse_filter(MouseFilter::Pass);
        }
        button = row->get_child(1)->make_child<Button>("Card", "1");
        button->set_rect({100, 600, 200, 120});
        button->pressed.connect([this] { ++presses; });
        area->swipe_ended.connect([this] { ++rests; });
        frame();
    }
    void frame() {
        clock.advance_seconds(1.0 / 60.0);
        tree.step(1.0 / 60.0);
    }
    void send_now(const InputEvent& e) {
        tree.push_input(e);
        frame();
    }
    /// Presses at `from`, drags to `to` in `steps` frames, rests `rest_frames`
    /// frames on the last point, releases there (in the last move's frame without a rest) and lets
    /// the animation finish.
    void gesture(Vec2 from, Vec2 to, int steps, int rest_frames) {
        send_now(InputEvent::touch_press(from));
        for (int i = 1; i <= steps; ++i) {
            tree.push_input(InputEvent::touch_drag(from + (to - from) * (float(i) / float(steps))));
            if (i < steps || rest_frames > 0) {
                frame();
            }
        }
        for (int i = 0; i < rest_frames; ++i) {
            frame();
        }
        // Without a rest the finger lifts in the frame of its last move, as on a phone.
        send_now(InputEvent::touch_release(to));
        for (int i = 0; i < 20; ++i) {
            frame();
        }
    }

    FakeClock clock;
    FlickScrollContainer* area = nullptr;
    Button* button = nullptr;
    int presses = 0;
    int rests = 0;
};

}  // namespace

TEST_F(Paging, ReleaseRestsOnAWholePageJudgedByDistanceAndSpeed) {
    struct Case {
        const char* what;
        float start_scroll;
        float finger_dx;  // negative: the finger moves left, the pages move on
        int steps;
        int rest_frames;
        float rest_page;
    };
    const Case cases[] = {
        {"a quick short flick is thrown to the next page", 0, -120, 3, 0, 720},
        {"a quick flick back turns one page back", 720, 120, 3, 0, 0},
        {"a slow short drag snaps back", 0, -300, 30, 6, 0},
        {"a slow long drag rests by position alone", 0, -400, 30, 6, 720},
        {"a flick past the last page rests on the last page", 720, -400, 3, 0, 1440},
        {"a flick before the first page rests on the first", 0, 400, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        area->set_h_scroll(c.start_scroll);
        rests = 0;
        gesture({500, 400}, {500 + c.finger_dx, 410.0f}, c.steps, c.rest_frames);
        EXPECT_FLOAT_EQ(area->get_h_scroll(), c.rest_page);
        EXPECT_EQ(rests, 1) << "one rest signal per swipe";
        EXPECT_FALSE(area->is_swiping());
    }
}

TEST_F(Paging, ContentFollowsTheFingerEveryFrameWhileItIsDown) {
    area->set_h_scroll(720);
    send_now(InputEvent::touch_press({600, 400}));
    for (float dx : {-10.0f, -55.0f, -130.0f, 40.0f}) {
        send_now(InputEvent::touch_drag({600 + dx, 400.0f}));
        EXPECT_FLOAT_EQ(area->get_h_scroll(), 720 - dx);
    }
    // Presses and drags anywhere on the screen count, not only over the area.
    area->set_size({PAGE, 300.0f});
    send_now(InputEvent::touch_drag({300, 1200}));
    EXPECT_FLOAT_EQ(area->get_h_scroll(), 1020);
}

TEST_F(Paging, FlickJudgesOnlyTheLastSamplesWithinItsWindow) {
    // 0 and 10 ms are older than 50 ms before the release at 100 ms.
    const std::vector<std::uint64_t> times{0, 10, 60, 80, 100};
    const std::vector<Vec2> points{{0, 0}, {300, 0}, {400, 0}, {450, 0}, {470, 0}};
    Vec2 start;
    EXPECT_NEAR(area->flick_duration(times, points, &start), 70.0 / 700.0, 1e-9);
    EXPECT_EQ(start, (Vec2{400, 0}));
    EXPECT_DOUBLE_EQ(area->flick_duration({5}, {{3, 3}}), 0.0) << "release alone: no flick";
    EXPECT_DOUBLE_EQ(area->flick_duration({0, 40}, {{0, 0}, {500, 0}}), 0.3) << "capped";
}

TEST_F(Paging, AButtonUnderADraggedFingerLetsGoButATapPressesIt) {
    area->set_h_scroll(720);
    gesture({250, 660}, {240, 662}, 2, 0);
    EXPECT_EQ(presses, 1) << "a tap within the dead zone presses the card";
    EXPECT_FLOAT_EQ(area->get_h_scroll(), 720);
    gesture({250, 660}, {150, 660}, 10, 6);
    EXPECT_EQ(presses, 1) << "a drag that scrolled the pages does not press the card";
}

TEST_F(Paging, APressStopsARunningSnapAndTheAnimationCanBeReplaced) {
    int arrived = 0;
    area->animate_scroll_to({720, 0}, 0.3, Trans::Quad, Ease::In, [&] { ++arrived; });
    for (int i = 0; i < 9; ++i) {
        frame();
    }
    const float mid = area->get_h_scroll();
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 720);
    area->animate_scroll_to({mid + 720, 0.0f}, 0.3, Trans::Quad, Ease::In, [&] { arrived += 10; });
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    EXPECT_EQ(arrived, 10) << "only the replacing animation reports its arrival";
    EXPECT_FLOAT_EQ(area->get_h_scroll(), mid + 720);
}

TEST_F(Paging, FreeModeCoastsOnBothAxesAndARestingFingerLeavesItWhereItIs) {
    area->set_page_width(0);
    area->set_flick_window_ms(100);
    area->set_flick_divisor(1000);
    area->set_v_scroll_enabled(true);
    area->set_size({400, 400});
    frame();
    area->set_h_scroll(500);
    area->set_v_scroll(500);
    gesture({300, 300}, {200, 250}, 20, 10);
    EXPECT_FLOAT_EQ(area->get_h_scroll(), 600);
    EXPECT_FLOAT_EQ(area->get_v_scroll(), 550);
    // 60 units in 3 frames: a 0.06 s flick thrown 0.9 times its length.
    gesture({300, 300}, {240, 300}, 3, 0);
    EXPECT_NEAR(area->get_h_scroll(), 660 + 60 * 0.06 * 15, 0.5);
    EXPECT_FLOAT_EQ(area->get_v_scroll(), 550);
}
