#pragma once
// A loaded scene: the root objects it owns. Scenes are built by factories
// registered in the build list (SceneManager).
#include <memory>
#include <string>
#include <vector>

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    /// Root objects in creation order.
    std::vector<GameObject*> rootObjects() const;
    /// All objects (any depth) in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

private:
    friend class GameObject;
    friend class SceneManager;
    friend class FrameLoop;
    std::string name_;
    int buildIndex_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
};
