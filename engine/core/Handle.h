#pragma once
// Weak, checked references to scene objects and components. Anything that may outlive what it
// points at (a tween, a delay, a routine, a pooled reference) holds one of these instead of a raw
// pointer; it reads null once the target has been released.

#include <memory>

namespace engine {

namespace detail {
struct Life {};
}  // namespace detail

/// Base of everything the scene owns and hands out handles to.
class Object {
public:
    Object() : life(std::make_shared<detail::Life>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    /// True once destruction was asked for; the object is released at the end of the frame.
    bool IsDestroyed() const { return destroyed; }

protected:
    void MarkDestroyed() { destroyed = true; }

private:
    template <class T>
    friend class Handle;
    std::shared_ptr<detail::Life> life;
    bool destroyed = false;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* target) : ptr(target) {  // NOLINT: implicit from a pointer, like a weak reference
        if (target) {
            object = static_cast<const Object*>(target);
            life = object->life;
        }
    }

    /// The target, or null once it has been released.
    T* Get() const { return life.expired() ? nullptr : ptr; }
    /// The target, or null once destruction was asked for (even before the release).
    T* GetLive() const {
        T* p = Get();
        return p && !object->IsDestroyed() ? p : nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    void Reset() { *this = Handle(); }

private:
    std::weak_ptr<detail::Life> life;
    T* ptr = nullptr;
    const Object* object = nullptr;  // the same target, seen as an Object
};

}  // namespace engine
