// Ref<T>: a weak handle to an engine object (a GameObject or a Component).
//
// Every engine object carries a shared "life" token that flips to dead when the object is
// really destroyed (at the end of the frame in which Destroy was called). A Ref holds the
// raw pointer and the token, so `if (ref)` is the one test for "absent or destroyed".
#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

namespace eng {

struct LifeToken {
  bool alive = true;
};

// Base of everything a Ref can point at.
class Object {
 public:
  Object() : life_(std::make_shared<LifeToken>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->alive = false; }
  const std::shared_ptr<LifeToken>& life() const { return life_; }
  bool alive() const { return life_->alive; }

 private:
  std::shared_ptr<LifeToken> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), life_(p ? p->life() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : ptr_(o.get()), life_(o.get() ? o.get()->life() : nullptr) {}

  T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace eng
