#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/platform/FrameLoop.h"

namespace kv {

/// Owns what a run's frames use. Where FrameLoop::run returns once the frames are done
/// (the desktop), the objects go when this does, the last made first, as locals would.
/// In a browser it returns at once and the frames follow from the page's event loop, so
/// the objects stay for the page's life.
class RunObjects {
  public:
    RunObjects() = default;
    RunObjects(const RunObjects&) = delete;
    RunObjects& operator=(const RunObjects&) = delete;
    ~RunObjects() {
        while (!objects_.empty()) {
            if (FrameLoop::RETURNS_WHEN_DONE) {
                objects_.pop_back();
            } else {
                static_cast<void>(objects_.back().release());
                objects_.pop_back();
            }
        }
    }

    /// A new T made from `args`, owned here.
    template <class T, class... Args>
    T& make(Args&&... args) {
        auto held = std::make_unique<Held<T>>(std::forward<Args>(args)...);
        T& object = held->object;
        objects_.push_back(std::move(held));
        return object;
    }

  private:
    struct Object {
        virtual ~Object() = default;
    };
    template <class T>
    struct Held final : Object {
        template <class... Args>
        explicit Held(Args&&... args) : object{std::forward<Args>(args)...} {}
        T object;
    };

    std::vector<std::unique_ptr<Object>> objects_;
};

}  // namespace kv
