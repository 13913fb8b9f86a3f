#pragma once

#include <sigc++/sigc++.h>
#include <string>
#include <vector>

#include "engine/ui/Button.h"

namespace kv {

class PopupPanel;
class VBoxContainer;

/// A button showing the selected entry of a list. Pressing it opens the list
/// just below (above when there is no room below); choosing an entry selects
/// it, emits `item_selected(index)` and closes the list (a press outside
/// closes it too). Entries have a text and an id (by default their index
/// when added). Index −1 means none.
class OptionButton : public Button {
  public:
    explicit OptionButton(std::string name = "OptionButton");

    /// Appends an entry; id −1 gives it its index as id.
    void add_item(const std::string& text, int id = -1);
    /// Removes every entry (none selected).
    void clear_items();
    int get_item_count() const { return static_cast<int>(items_.size()); }
    std::string get_item_text(int index) const;
    /// The entry's id, or −1 for an index out of range.
    int get_item_id(int index) const;
    /// Index of the entry with `id`, or −1.
    int get_item_index(int id) const;
    /// Selects without emitting (−1 or out of range: none).
    void select(int index);
    int get_selected() const { return selected_; }
    /// Id of the selected entry, or −1.
    int get_selected_id() const { return get_item_id(selected_); }
    /// Whether the list is open.
    bool is_list_open() const;
    /// The list popup (created on first open), or nullptr.
    PopupPanel* get_popup() const;

    Vec2 get_minimum_size() const override;
    void _draw(Canvas& canvas) override;

    sigc::signal<void(int)> item_selected;

  protected:
    void _pressed() override;

  private:
    struct Item {
        std::string text;
        int id;
    };
    void open_list();
    void choose(int index);
    void refresh_text();

    std::vector<Item> items_;
    int selected_ = -1;
    NodeRef<PopupPanel> popup_;
};

}  // namespace kv
