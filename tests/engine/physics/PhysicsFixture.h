/*
 * Gives physics tests a scene tree of their own, places bodies and areas with one circle shape
 * each at its root, and advances it by fixed steps.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/physics/Area2D.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/physics/KinematicBody2D.h"
#include "engine/scene/SceneTree.h"

namespace kv::test {

/// A tree with helpers that place circle bodies and areas at the root.
class PhysicsFixture : public ::testing::Test {
  protected:
    template <class T>
    T* add_circle(const std::string& name, Vec2 at, float radius) {
        auto obj = std::make_unique<T>(name);
        obj->set_position(at);
        obj->template make_child<CollisionShape2D>("CollisionShape2D", radius);
        // The tree takes the object over, so the pointer handed back is only for looking and must
        // not be deleted.
        return tree.get_root()->add_child(std::move(obj));
    }
    KinematicBody2D* body(const std::string& name, Vec2 at, float radius = 10.0f) {
        return add_circle<KinematicBody2D>(name, at, radius);
    }
    Area2D* area(const std::string& name, Vec2 at, float radius) {
        return add_circle<Area2D>(name, at, radius);
    }
    void tick() { tree.step(1.0 / 60.0); }

    SceneTree tree;
};

}  // namespace kv::test
