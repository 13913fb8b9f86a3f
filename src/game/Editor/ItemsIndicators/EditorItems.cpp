#include "game/Editor/ItemsIndicators/EditorItems.h"

#include <functional>
#include <map>

#include "engine/scene/Templates.h"
#include "game/Documents/ItemKinds.h"
#include "game/Editor/ItemsIndicators/BlackHoleIndic.h"
#include "game/Editor/ItemsIndicators/NoRotationIndicator.h"
#include "game/Editor/ItemsIndicators/OrbitingSystemIndic.h"
#include "game/Editor/ItemsIndicators/StarGateEntryIndic.h"
#include "game/Editor/ItemsIndicators/StargateExit2Indic.h"

namespace kv {

namespace {

/// The class behind each kind's editor template.
std::unique_ptr<Indicator> build(LevelItemKind kind) {
    switch (kind) {
        case LevelItemKind::PLAYER:
            return std::make_unique<NoRotationIndicator>("Player", kind,
                                                         "Assets/Imgs/Player/ship_default.png");
        case LevelItemKind::PLANET:
            return std::make_unique<NoRotationIndicator>("Planet", kind,
                                                         "Assets/Imgs/Massive/planet_1.png");
        case LevelItemKind::BH:
            return std::make_unique<BlackHoleIndic>();
        case LevelItemKind::OB:
            return std::make_unique<OrbitingSystemIndic>();
        case LevelItemKind::SGE:
            return std::make_unique<StarGateEntryIndic>();
        case LevelItemKind::SGEX1:
            return std::make_unique<StargateExitIndic>();
        case LevelItemKind::SGEX2:
            return std::make_unique<StargateExit2Indic>();
        case LevelItemKind::STAR:
        case LevelItemKind::POWER:
            break;
    }
    return nullptr;
}

}  // namespace

void EditorItems::register_templates() {
    for (const ItemKinds::Kind& k : ItemKinds::all()) {
        if (*k.indicator == '\0' || Templates::has(k.indicator)) {
            continue;
        }
        const LevelItemKind kind = k.kind;
        Templates::add(k.indicator, [kind]() -> std::unique_ptr<Node> { return build(kind); });
    }
}

std::unique_ptr<Indicator> EditorItems::make(LevelItemKind kind, const std::string& name) {
    const ItemKinds::Kind& k = ItemKinds::of(kind);
    std::unique_ptr<Indicator> item;
    if (*k.indicator != '\0' && Templates::has(k.indicator)) {
        item = Templates::instantiate_as<Indicator>(k.indicator);
    } else {
        item = build(kind);
    }
    if (item) {
        item->set_name(name.empty() ? k.default_name : name);
    }
    return item;
}

}  // namespace kv
