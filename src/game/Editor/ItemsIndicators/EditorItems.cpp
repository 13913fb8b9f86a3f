/*
 * Connects the template names in the kind table to the classes that implement them, and builds
 * items by kind. make looks up the kind, ensures the templates are registered, instantiates the
 * named one and gives it its node name. The caller owns the result and must expect null.
 */
#include "game/Editor/ItemsIndicators/EditorItems.h"

#include "engine/scene/Templates.h"
#include "game/Documents/ItemKinds.h"
#include "game/Editor/ItemsIndicators/BlackHoleIndic.h"
#include "game/Editor/ItemsIndicators/NoRotationIndicator.h"
#include "game/Editor/ItemsIndicators/OrbitingSystemIndic.h"
#include "game/Editor/ItemsIndicators/StarGateEntryIndic.h"
#include "game/Editor/ItemsIndicators/StargateExit2Indic.h"
#include "game/Editor/ItemsIndicators/TargetPlanetIndic.h"

namespace kv {

namespace {

// The factory runs long after this call and possibly many times, so it captures the arguments by
// value and passes copies to each new item.
template <class T, class... Args>
void add(const char* name, Args... args) {
    Templates::add(name, [=]() -> std::unique_ptr<Node> { return std::make_unique<T>(args...); });
}

}  // namespace

void EditorItems::register_templates() {
    // The classes behind the template names of the kind table.
    if (Templates::has(ItemKinds::of(LevelItemKind::PLAYER).indicator)) {
        return;
    }
    add<NoRotationIndicator>(ItemKinds::of(LevelItemKind::PLAYER).indicator, std::string("Player"),
                             LevelItemKind::PLAYER, std::string(PLAYER_PICTURE));
    add<TargetPlanetIndic>(ItemKinds::of(LevelItemKind::PLANET).indicator);
    add<BlackHoleIndic>(ItemKinds::of(LevelItemKind::BH).indicator);
    add<OrbitingSystemIndic>(ItemKinds::of(LevelItemKind::OB).indicator);
    add<StarGateEntryIndic>(ItemKinds::of(LevelItemKind::SGE).indicator);
    add<StargateExitIndic>(ItemKinds::of(LevelItemKind::SGEX1).indicator);
    add<StargateExit2Indic>(ItemKinds::of(LevelItemKind::SGEX2).indicator);
}

std::unique_ptr<Indicator> EditorItems::make(LevelItemKind kind, const std::string& name) {
    const ItemKinds::Kind& k = ItemKinds::of(kind);
    // An empty template name in the table marks a kind that has no editor item.
    if (*k.indicator == '\0') {
        return nullptr;
    }
    // Lets make work even when nothing has registered the templates yet; later calls return at
    // once.
    register_templates();
    std::unique_ptr<Indicator> item = Templates::instantiate_as<Indicator>(k.indicator);
    if (item) {
        item->set_name(name.empty() ? k.default_name : name);
    }
    return item;
}

}  // namespace kv
