#pragma once

#include "engine/io/Json.h"
#include "game/Global/Popup.h"

namespace kv {

class BoxContainer;
class SwipeScrollContainer;

/// The shop (template "UI/Shop", the screen manager's store popup, in the
/// popups layer): the spacecraft of the catalog, a "Buy Also" title and the
/// super items, in a list that scrolls with the finger, under a strip of the
/// super items the player owns with their uses left and the coin badge
/// "Balance". After every change the whole shop is drawn again and what changed
/// is animated: the card of a newly owned spacecraft beats, a new super item pops
/// into the strip and one whose count changed beats. `Close` and the back request
/// close it.
class Shop : public Popup {
  public:
    Shop();

    /// Draws the whole shop again from the store.
    void render_store();
    void render_spaceships();
    void render_super_items();

    BoxContainer* items_container() const { return items_container_; }
    BoxContainer* super_items_list() const { return super_items_list_; }
    SwipeScrollContainer* scroll() const { return scroll_; }

    bool on_back_request() override;
    void _ready() override;

    /// The owned super items and spacecraft keys as they were at the last drawing.
    Json last_owned_special_items_state = Json::object();
    Json last_owned_space_ship = Json::array();

  private:
    void close();

    BoxContainer* items_container_ = nullptr;
    BoxContainer* super_items_list_ = nullptr;
    SwipeScrollContainer* scroll_ = nullptr;
};

}  // namespace kv
