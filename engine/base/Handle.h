#pragma once

#include <memory>

namespace engine {

// Shared by an object and every handle to it; the object clears it when it goes away.
struct Lifetime {
    bool alive = true;
};

// A non-owning reference that knows when its target is gone. Whatever can outlive an object
// (a routine's wait, a tween, a delayed destroy, a service callback) holds one of these.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* target, std::shared_ptr<Lifetime> lifetime)
        : target_(target), lifetime_(std::move(lifetime)) {}

    T* Get() const {
        auto lifetime = lifetime_.lock();
        return lifetime && lifetime->alive ? target_ : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* target_ = nullptr;
    std::weak_ptr<Lifetime> lifetime_;
};

}  // namespace engine
