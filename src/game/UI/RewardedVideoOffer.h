#pragma once

#include <sigc++/sigc++.h>
#include <cstdint>
#include <functional>

#include "engine/scene/NodeId.h"

namespace kv {

class Ads;
class Node;

/// A rewarded video offered for one reward, by a card or popup (its owner).
/// `watch` shows the loaded video and listens for its reward or for a click
/// on it, which counts as the reward too. The first of the two stops the
/// listening, so one video grants once, and the grant runs GRANT_DELAY
/// seconds later (also while the game is paused) unless the owner has been
/// freed meanwhile. A video closed without either grants nothing; the offer
/// keeps listening (a network may report the reward after the close) until a
/// reward or click arrives, another video is shown, or the owner goes.
class RewardedVideoOffer {
  public:
    static constexpr double GRANT_DELAY = 0.3;

    RewardedVideoOffer(Node& owner, std::function<void()> grant);
    ~RewardedVideoOffer();
    RewardedVideoOffer(const RewardedVideoOffer&) = delete;
    RewardedVideoOffer& operator=(const RewardedVideoOffer&) = delete;

    /// Whether a video can be watched now: the ads are active and one is loaded.
    static bool can_watch(const Ads* ads);
    /// Shows the loaded video and starts listening; false (nothing happens) when
    /// no video can be watched now.
    bool watch(Ads* ads);
    /// Listening for the video's reward or click.
    bool is_waiting() const { return rewarded_.connected() || clicked_.connected(); }

  private:
    /// A reward or click of the last video shown, which is ours or another offer's.
    void on_video_event(const Ads& ads);
    void on_earned();
    void stop_listening();

    NodeId owner_;
    std::function<void()> grant_;
    std::uint64_t show_ = 0;  // the video shown for this offer, as `Ads::video_shows` counts
    sigc::connection rewarded_;
    sigc::connection clicked_;
};

}  // namespace kv
