#include "game/UI/RewardedVideoOffer.h"

#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"
#include "game/Global/Ads.h"

namespace kv {

RewardedVideoOffer::RewardedVideoOffer(Node& owner, std::function<void()> grant)
    : owner_(owner.get_id()), grant_(std::move(grant)) {}

RewardedVideoOffer::~RewardedVideoOffer() {
    stop_listening();
}

bool RewardedVideoOffer::can_watch(const Ads* ads) {
    return ads && ads->ads_active() && ads->is_video_loaded();
}

bool RewardedVideoOffer::watch(Ads* ads) {
    if (!can_watch(ads)) {
        return false;
    }
    stop_listening();
    show_ = ads->video_shows() + 1;
    rewarded_ =
        ads->rewarded.connect([this, ads](const std::string& /*currency*/,
                                          std::int64_t /*amount*/) { on_video_event(*ads); });
    clicked_ = ads->video_clicked.connect([this, ads] { on_video_event(*ads); });
    ads->showLoadedRewardVideo();
    return true;
}

void RewardedVideoOffer::on_video_event(const Ads& ads) {
    if (ads.video_shows() != show_) {
        // Our video closed without a reward and another offer's video paid this one.
        stop_listening();
        return;
    }
    on_earned();
}

void RewardedVideoOffer::stop_listening() {
    rewarded_.disconnect();
    clicked_.disconnect();
}

void RewardedVideoOffer::on_earned() {
    stop_listening();
    Node* owner = owner_.resolve();
    if (!owner || !owner->get_tree()) {
        return;
    }
    const NodeId owner_id = owner_;
    // The timer may outlive this offer: it captures only the owner's id and a copy of the grant.
    auto grant = grant_;
    owner->get_tree()->create_timer(GRANT_DELAY)->timeout.connect([owner_id, grant] {
        Node* alive = owner_id.resolve();
        if (alive && !alive->is_queued_for_deletion() && grant) {
            grant();
        }
    });
}

}  // namespace kv
