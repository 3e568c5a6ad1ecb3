#pragma once
// A scene: a root node whose children are the scene's top-level objects ("Canvas", the host object...).
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Node.h"

namespace eng {

class Scene {
  public:
    Scene(int index, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int index() const { return index_; }
    const std::string& name() const { return name_; }
    Node& root() { return *root_; }
    const Node& root() const { return *root_; }
    // Creates a top-level object of this scene.
    Node* CreateNode(std::string name);
    // Find("Canvas/gamePanel(Clone)/upLvBtn"): a path from the scene root (see Node::Find).
    Node* Find(std::string_view path) const { return root_->Find(path); }

  private:
    int index_;
    std::string name_;
    std::unique_ptr<Node> root_;
};

}  // namespace eng
