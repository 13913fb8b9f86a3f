#pragma once

#include <sigc++/sigc++.h>
#include <string>
#include <vector>

#include "game/Global/Popup.h"

namespace kv {

class Label;

/// The card that introduces a level's new mechanics before the first launch, one page
/// each: "Panel" with "Title", "Text", "Skip" and "Next" ("Got it" on the last page).
/// "Next" turns the page, "Skip" (or the back request) closes the card at once. Every
/// page counts as seen once the card closes, so no card comes back; the store saves
/// it then. The card pauses the game while it is up (the level waits, the aimer too).
class IntroCard : public Popup {
  public:
    struct Page {
        std::string key;  ///< what the store remembers ("seen_intros")
        std::string title;
        std::string text;
    };

    explicit IntroCard(std::vector<Page> pages);

    /// Emitted as the card closes, with every page's key.
    sigc::signal<void(const std::vector<std::string>&)> closed;

    int page() const { return page_; }
    /// Shows the next page, or closes on the last.
    void next();
    /// Closes the card.
    void skip();

    bool on_back_request() override;
    void _ready() override;

  private:
    void show_page();
    void close();

    std::vector<Page> pages_;
    int page_ = 0;
    bool closing_ = false;
};

}  // namespace kv
