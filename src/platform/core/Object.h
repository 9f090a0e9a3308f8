#pragma once
// Base of everything that can be destroyed while others still point at it.
// Hold a Ref<T> (not a raw pointer) wherever a reference can outlive its target:
// delayed calls, tweens, routines, cached lookups.
#include <cstdint>
#include <memory>
#include <string>

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique for the whole run; never reused.
    std::uint64_t instanceId() const { return instanceId_; }
    /// True from the moment Destroy was called (the memory goes at the end of the frame).
    bool isDestroyed() const { return destroyed_; }

    /// Shared token that expires when the object's memory is freed.
    std::weak_ptr<const void> lifeToken() const { return life_; }

protected:
    void markDestroyed() { destroyed_ = true; }
    friend class Scene;
    friend class SceneManager;
    friend class GameObject;

private:
    std::uint64_t instanceId_;
    bool destroyed_ = false;
    std::shared_ptr<const void> life_;
};

/// Weak reference that reads as null once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* p) : ptr_(p), life_(p ? p->lifeToken() : std::weak_ptr<const void>()) {}  // NOLINT
    Ref(T& p) : Ref(&p) {}  // NOLINT

    T* get() const { return (ptr_ && !life_.expired() && !ptr_->isDestroyed()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() { ptr_ = nullptr; life_.reset(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const void> life_;
};
