#pragma once
// Base of every engine object and the weak handle that everybody but the owner holds.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

// Shared by an object and every Ref to it; ptr becomes null when the object is destroyed.
struct ObjectHandle {
    Object* ptr = nullptr;
};

class Object {
  public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    std::uint64_t instanceId() const { return id_; }

    // False once destruction has been carried out (the object then reads as null through every Ref).
    bool alive() const { return handle_->ptr != nullptr; }
    const std::shared_ptr<ObjectHandle>& handle() const { return handle_; }

  private:
    std::string name_;
    std::uint64_t id_;
    std::shared_ptr<ObjectHandle> handle_;
};

// Weak handle: reads as null once the object is destroyed, so holders never reach freed memory.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(U* p) : h_(p ? p->handle() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : h_(o.handle()) {}

    T* get() const { return h_ && h_->ptr ? static_cast<T*>(h_->ptr) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool isNull() const { return get() == nullptr; }
    void reset() { h_.reset(); }

    // Dynamic cast through the handle; null when the object is gone or of another type.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    const std::shared_ptr<ObjectHandle>& handle() const { return h_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    std::shared_ptr<ObjectHandle> h_;
};

}  // namespace engine
