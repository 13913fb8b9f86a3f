#pragma once

#include <string>

#include "engine/ui/Control.h"

namespace kv {

class Label;

/// A title row of the shop's list (template "UI/ItemsSectionTitle").
class ItemsSectionTitle : public Control {
  public:
    ItemsSectionTitle();

    void set_title(const std::string& new_title);
    const std::string& get_title() const;

  private:
    Label* title_ = nullptr;
};

}  // namespace kv
