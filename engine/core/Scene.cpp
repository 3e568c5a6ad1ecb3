#include "engine/core/Scene.h"

namespace eng {

Scene::Scene(int index, std::string name) : index_(index), name_(std::move(name)) {
    root_ = std::make_unique<Node>(name_);
    root_->scene_ = this;
    // A zero-size root: top-level objects are placed by their anchoredPosition alone.
    root_->sizeDelta = {0, 0};
}

Scene::~Scene() = default;

Node* Scene::CreateNode(std::string name) {
    return root_->CreateChild(std::move(name));
}

}  // namespace eng
