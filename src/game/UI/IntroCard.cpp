/*
 * Shows titled pages one at a time on a single panel while the game is paused. The constructor
 * builds the panel and fills in the first page; Next moves through `pages_` and closes after the
 * last, while Skip and the back request close at once. Each of these ways out ends in `close`,
 * which reports the page keys, lifts the pause and slides the card away.
 */
#include "game/UI/IntroCard.h"

#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "game/Global/UIHandler.h"
#include "game/Global/UITheme.h"
#include "game/UI/Layout.h"

namespace kv {

namespace {

// Below the HUD's bar, clear of the craft's start at the bottom.
constexpr LayoutElement LAYOUT[] = {
    {"Content/Panel", {0.5f, 0.0f, 0.5f, 0.0f}, {-300, 220, 300, 680}},
    {"Content/Panel/Title", {0, 0, 1, 0}, {30, 24, -30, 84}},
    {"Content/Panel/Text", {0, 0, 1, 1}, {30, 96, -30, -130}},
    {"Content/Panel/Skip", {0, 1, 0, 1}, {40, -120, 280, -30}},
    {"Content/Panel/Next", {1, 1, 1, 1}, {-280, -120, -40, -30}},
};

}  // namespace

IntroCard::IntroCard(std::vector<Page> pages) : Popup("IntroCard"), pages_(std::move(pages)) {
    const UITheme& theme = UITheme::get();
    auto* panel = content()->make_child<Panel>("Panel");
    panel->set_fill_color(theme.panel);
    panel->set_border_color(theme.panel_border);
    panel->make_child<Label>("Title")->set_style(theme.heading);
    auto* text = panel->make_child<Label>("Text");
    text->set_style(theme.body);
    text->set_autowrap(true);
    text->set_align(HAlign::Center);
    panel->make_child<Button>("Skip", "Skip")->pressed.connect([this] {
        if (UIHandler* ui = UIHandler::of(*this)) {
            ui->play_basic_click_sound();
        }
        skip();
    });
    auto* next_button = panel->make_child<Button>("Next", "Next");
    next_button->set_colors(theme.coin, theme.gold, theme.gold_dark);
    next_button->pressed.connect([this] {
        if (UIHandler* ui = UIHandler::of(*this)) {
            ui->play_basic_click_sound();
        }
        next();
    });
    Layout::apply(*this, LAYOUT);
    // Comes after the panel's children are made, since it finds the labels and the button by path.
    show_page();
}

void IntroCard::_ready() {
    Popup::_ready();
    get_tree()->set_paused(true);
    // A level being shown is unpaused by UIHandler once it is in: pause again after that.
    call_deferred([this] {
        // The card may have begun closing, or left the tree, before this runs. Pausing then would
        // undo the unpause in `close` and leave the game paused with no card to lift it.
        if (!closing_ && get_tree()) {
            get_tree()->set_paused(true);
        }
    });
}

void IntroCard::show_page() {
    // An empty list leaves title and text blank; pressing Next then closes the card, as 0 + 1 < 0
    // is false.
    if (pages_.empty()) {
        return;
    }
    const Page& shown = pages_[static_cast<std::size_t>(page_)];
    get_node<Label>("Content/Panel/Title").set_text(shown.title);
    get_node<Label>("Content/Panel/Text").set_text(shown.text);
    // `page_` counts from 0: of three pages, 2 is the last, since 2 + 1 >= 3.
    const bool last = page_ + 1 >= static_cast<int>(pages_.size());
    get_node<Button>("Content/Panel/Next").set_text(last ? "Got it" : "Next");
}

void IntroCard::next() {
    if (page_ + 1 < static_cast<int>(pages_.size())) {
        ++page_;
        show_page();
        return;
    }
    close();
}

void IntroCard::skip() {
    close();
}

bool IntroCard::on_back_request() {
    skip();
    return true;
}

void IntroCard::close() {
    // A second press while the card slides out must not report the keys again.
    if (closing_) {
        return;
    }
    closing_ = true;
    std::vector<std::string> keys;
    // Takes the key of every page, including pages skipped without being shown.
    for (const Page& p : pages_) {
        keys.push_back(p.key);
    }
    // Called while the tree is still paused; the pause is lifted only after it returns.
    closed(keys);
    if (SceneTree* tree = get_tree()) {
        tree->set_paused(false);
    }
    slide_out_and_free();
}

}  // namespace kv
