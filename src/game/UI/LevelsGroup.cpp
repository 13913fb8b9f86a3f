/*
 * Builds both faces of a page up front, the locked panel and the picture with its card grid, and
 * lets _ready hide the one that does not apply. The record's "locked" value decides: a locked
 * group gets its progress bar and missing count, an open one its picture and one card per level.
 * Cards receive their keys, stars and open state before they join the grid, because LevelCard
 * reads them in its own _ready, where it may still open a card left closed here.
 */
#include "game/UI/LevelsGroup.h"

#include <algorithm>

#include "engine/ui/GridContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/TextureRect.h"
#include "game/Global/Global.h"
#include "game/Global/UITheme.h"
#include "game/UI/DiscretSwip.h"
#include "game/UI/Layout.h"
#include "game/UI/LevelCard.h"

namespace kv {

namespace {

// The page's block is centred vertically, so taller phones get even margins.
constexpr LayoutElement LAYOUT[] = {
    {"Header", {0, 0.5f, 1, 0.5f}, {130, -600, -130, -510}},
    {"Header/Title", {0, 0, 1, 1}, {0, 0, 0, 0}},
    {"Bg", {0.5f, 0.5f, 0.5f, 0.5f}, {-240, -490, 240, -250}},
    // Narrower than the page's arrows leave (they stand 10-116 units from each edge), and
    // in the middle of the page below the header, not at its top.
    {"Loader", {0.5f, 0.5f, 0.5f, 0.5f}, {-236, -300, 236, 190}},
    {"Loader/Lock", {0.5f, 0, 0.5f, 0}, {-48, 40, 48, 160}},
    {"Loader/Caption", {0, 0, 1, 0}, {30, 180, -30, 250}},
    {"Loader/ProgressContainer", {0, 0, 1, 0}, {50, 270, -50, 450}},
    {"Loader/ProgressContainer/Progress", {0, 0, 1, 0}, {0, 110, 0, 150}},
    {"Loader/ProgressContainer/Star", {0.5f, 0, 0.5f, 0}, {-100, 6, -36, 70}},
    {"Loader/ProgressContainer/Label", {0.5f, 0, 0.5f, 0}, {-24, 0, 140, 76}},
    {"Cards", {0, 0.5f, 1, 0.5f}, {38, -220, -38, 520}},
};

// Five cards of 116 units and four gaps of 16 make 580 + 64 = 644, just the width that the 38-unit
// margins of "Cards" leave on a 720-unit page; a sixth column or a wider card would not fit.
constexpr int COLUMNS = 5;

}  // namespace

LevelsGroup::LevelsGroup() : Control("LevelsGroup") {
    const UITheme& theme = UITheme::get();
    set_custom_minimum_size({DiscretSwip::PAGE_WIDTH, 0.0f});
    set_mouse_filter(MouseFilter::Ignore);

    auto* header = make_child<Control>("Header");
    header->set_mouse_filter(MouseFilter::Ignore);
    title_ = header->make_child<Label>("Title");
    title_->set_style(theme.title);

    bg_ = make_child<TextureRect>("Bg");
    bg_->set_expand(true);
    bg_->set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);

    auto* loader = make_child<Panel>("Loader");
    loader_ = loader;
    auto* lock = loader->make_child<TextureRect>("Lock");
    lock->set_texture(std::string("Assets/Imgs/ui/lock.png"));
    lock->set_expand(true);
    lock->set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
    auto* caption = loader->make_child<Label>("Caption", "Stars to unlock");
    caption->set_style(theme.heading);
    auto* progress_box = loader->make_child<Control>("ProgressContainer");
    progress_box->set_mouse_filter(MouseFilter::Ignore);
    progress_ = progress_box->make_child<ProgressBar>("Progress");
    progress_->set_min(0.0);
    progress_->set_max(100.0);
    progress_->set_fill_color(theme.gold);
    auto* star = progress_box->make_child<TextureRect>("Star");
    star->set_texture(std::string(LevelCard::GOLDEN_STAR));
    star->set_expand(true);
    missing_ = progress_box->make_child<Label>("Label");
    missing_->set_style(theme.number);
    missing_->set_align(HAlign::Left);

    auto* cards = make_child<ScrollContainer>("Cards");
    // Cards scroll up and down only, which leaves sideways movement to the pager.
    cards->set_h_scroll_enabled(false);
    cards->set_mouse_filter(MouseFilter::Pass);
    cards_ = cards;
    grid_ = cards->make_child<GridContainer>("Grid");
    grid_->set_columns(COLUMNS);
    grid_->set_separation(16.0f, 18.0f);
    grid_->set_mouse_filter(MouseFilter::Pass);
    Layout::apply(*this, LAYOUT);
}

void LevelsGroup::_ready() {
    Control::_ready();
    title_->set_text(levels_group.value("name", std::string()));
    // A record without "locked" counts as open here, whereas LevelCard takes a following group
    // without it as locked.
    if (levels_group.value("locked", false)) {
        bg_->set_visible(false);
        update_loader_ui();
        return;
    }
    loader_->set_visible(false);
    bg_->set_texture("Assets/Imgs/LevelGroups/" + levels_group_key + ".png");
    bg_->set_pivot_offset(bg_->get_size() * 0.5f);
    update_levels_grid_ui();
}

void LevelsGroup::update_loader_ui() {
    const double required = levels_group.value("required_stars", 0.0);
    // 30 stars of 40 required give 0.75, set as 75 of 100; a requirement of 0 counts as fully met,
    // which also avoids a division by zero.
    const double progress = required > 0.0 ? total_collected_stars / required : 1.0;
    progress_->set_value(progress * 100.0);
    // A group that is still locked never shows a negative count.
    const int missing = std::max(0, static_cast<int>(required) - total_collected_stars);
    missing_->set_text(std::to_string(missing));
    // The card area overlaps the locked panel's rectangle, so it is hidden rather than left lying
    // over it.
    cards_->set_visible(false);
}

void LevelsGroup::update_levels_grid_ui() {
    for (Node* old : grid_->get_children()) {
        old->queue_free();
    }
    Global* global = Global::of(*this);
    const int count = levels_group.value("LEVELS_NBR", 0);
    // True while the previous level was won, and at the start so that level 0 opens. Stars of 3,
    // 0, 0 open levels 0 and 1 and leave 2 closed; stars of 0, 0, 2, 0 open 0, 2 and 3, since a
    // won level opens whatever came before it.
    bool previous_open = true;
    for (int n = 0; n < count; ++n) {
        auto card = std::make_unique<LevelCard>();
        card->level_nbr = std::to_string(n);
        card->levels_group = levels_group_key;
        const int stars =
            global ? global->game_state.get_level_stars(levels_group_key, card->level_nbr) : 0;
        if (stars > 0) {
            card->stars_number = stars;
            card->active = true;
            previous_open = true;
        } else if (previous_open) {
            card->active = true;
            previous_open = false;
        }
        grid_->add_child(std::move(card));
    }
}

}  // namespace kv
