#pragma once
// Intrusive reference counting. A new object starts with one reference held by
// its creator; create() functions hand that reference to the autorelease pool,
// which the Director drains after every frame. Whoever keeps an object beyond
// the current frame retains it (or holds a RefPtr).

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;

  void retain();
  // Drops one reference; the object is deleted when none is left.
  void release();
  // Hands one reference to the current autorelease pool; released when it drains.
  Ref* autorelease();
  unsigned referenceCount() const { return referenceCount_; }

 protected:
  Ref() = default;
  virtual ~Ref();

 private:
  friend class AutoreleasePool;
  unsigned referenceCount_ = 1;
  unsigned poolEntries_ = 0;  // how many times it sits in the pool
};

// The pool of objects waiting for their deferred release.
class AutoreleasePool {
 public:
  static void add(Ref* object);
  // Releases every object added so far (objects added while draining wait for
  // the next drain).
  static void drain();
  static size_t size();
  static bool contains(const Ref* object);

 private:
  friend class Ref;
  static void forget(Ref* object);
};

// Holds one reference to T for as long as it lives.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(std::nullptr_t) {}
  RefPtr(T* object) : object_(object) {
    if (object_) object_->retain();
  }
  RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
  RefPtr(RefPtr&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
  template <class U>
  RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
  ~RefPtr() { reset(); }

  RefPtr& operator=(const RefPtr& other) {
    RefPtr copy(other);
    std::swap(object_, copy.object_);
    return *this;
  }
  RefPtr& operator=(RefPtr&& other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  RefPtr& operator=(T* object) {
    RefPtr copy(object);
    std::swap(object_, copy.object_);
    return *this;
  }

  void reset() {
    T* old = object_;
    object_ = nullptr;
    if (old) old->release();
  }
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  bool operator==(const RefPtr& other) const { return object_ == other.object_; }
  bool operator!=(const RefPtr& other) const { return object_ != other.object_; }
  bool operator==(const T* other) const { return object_ == other; }
  bool operator!=(const T* other) const { return object_ != other; }

 private:
  T* object_ = nullptr;
};

// The usual create() body: makes a T, runs init on it, and returns it
// autoreleased, or null (and the object gone) when init fails.
template <class T, class Init>
T* createAutoreleased(Init&& init) {
  T* object = new T();
  if (!init(object)) {
    object->release();
    return nullptr;
  }
  object->autorelease();
  return object;
}

}  // namespace engine
