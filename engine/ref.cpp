#include "engine/ref.h"

#include <algorithm>
#include <vector>

#include "engine/log.h"

namespace engine {

namespace {
std::vector<Ref*>& pool() {
  static std::vector<Ref*> objects;
  return objects;
}
}  // namespace

Ref::~Ref() {
  // Only a release() that went one too far gets here while still pooled;
  // take it out so the drain does not touch freed memory.
  if (poolEntries_ > 0) {
    log(">> Fail! Ref: object deleted while waiting in the autorelease pool");
    AutoreleasePool::forget(this);
  }
}

void Ref::retain() { ++referenceCount_; }

void Ref::release() {
  if (referenceCount_ == 0) {
    log(">> Fail! Ref: release of an object with no references");
    return;
  }
  if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::add(this);
  return this;
}

void AutoreleasePool::add(Ref* object) {
  if (!object) return;
  ++object->poolEntries_;
  pool().push_back(object);
}

void AutoreleasePool::drain() {
  std::vector<Ref*> objects;
  objects.swap(pool());
  for (Ref* object : objects) {
    if (!object) continue;  // forgotten while waiting
    --object->poolEntries_;
    object->release();
  }
}

size_t AutoreleasePool::size() {
  const auto& objects = pool();
  return static_cast<size_t>(std::count_if(objects.begin(), objects.end(), [](Ref* r) { return r != nullptr; }));
}

bool AutoreleasePool::contains(const Ref* object) {
  const auto& objects = pool();
  return std::find(objects.begin(), objects.end(), object) != objects.end();
}

void AutoreleasePool::forget(Ref* object) {
  for (Ref*& entry : pool()) {
    if (entry == object) entry = nullptr;
  }
  object->poolEntries_ = 0;
}

}  // namespace engine
