// Searches of a node tree for the shell and screen tests.
#pragma once

#include "engine/scene/Node.h"

#include <functional>
#include <vector>

// Every node below `root` (not root itself) of type T, in tree order.
template <class T>
std::vector<T*> findAll(const engine::Node* root)
{
    std::vector<T*> out;
    std::function<void(const engine::Node*)> walk = [&](const engine::Node* n) {
        for (engine::Node* child : n->getChildren()) {
            if (auto* t = dynamic_cast<T*>(child)) out.push_back(t);
            walk(child);
        }
    };
    walk(root);
    return out;
}

// Where a node's centre is drawn, in design units.
inline engine::Vec2 worldCentre(const engine::Node* node)
{
    const engine::Size s = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}
