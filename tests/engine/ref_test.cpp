/*
 * Checks manual reference counting: retain and release, the autorelease pool, and RefPtr as a
 * holder of one reference. A Probe adds to a counter in the test when it is destroyed, so a
 * deletion can be seen without touching the freed object.
 */
#include <gtest/gtest.h>

#include "engine/node.h"
#include "engine/ref.h"
#include "engine_test_support.h"

using namespace engine;

namespace {

// Counts its own deletion.
class Probe : public Ref {
 public:
  explicit Probe(int* deleted = nullptr) : deleted_(deleted) {}
  static Probe* create(int* deleted) {
    // A new object starts with one reference; autorelease hands that one to the pool, so the
    // caller owns nothing.
    auto* p = new Probe(deleted);
    p->autorelease();
    return p;
  }

 protected:
  // Protected, so outside code cannot delete a Probe directly or put one on the stack; it ends
  // through release().
  ~Probe() override {
    if (deleted_) ++*deleted_;
  }

 private:
  int* deleted_;
};

class RefCounting : public enginetest::EngineTest {};

TEST_F(RefCounting, NewObjectHasOneReferenceAndDiesAtZero) {
  int deleted = 0;
  auto* p = new Probe(&deleted);
  EXPECT_EQ(p->referenceCount(), 1u);
  p->retain();
  EXPECT_EQ(p->referenceCount(), 2u);
  p->release();
  EXPECT_EQ(deleted, 0);
  p->release();
  EXPECT_EQ(deleted, 1);
}

TEST_F(RefCounting, AutoreleasedObjectDiesWhenThePoolDrainsUnlessRetained) {
  int deleted = 0;
  Probe* kept = Probe::create(&deleted);
  Probe* dropped = Probe::create(&deleted);
  // kept now has two references and dropped one. The drain takes one from each, so only dropped
  // dies.
  kept->retain();
  EXPECT_TRUE(AutoreleasePool::contains(dropped));
  AutoreleasePool::drain();
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(kept->referenceCount(), 1u);
  kept->release();
  EXPECT_EQ(deleted, 2);
}

TEST_F(RefCounting, RefPtrHoldsOneReference) {
  int deleted = 0;
  {
    RefPtr<Probe> a(Probe::create(&deleted));
    // The pool's reference goes here, leaving a as the only owner.
    AutoreleasePool::drain();
    EXPECT_EQ(deleted, 0);
    RefPtr<Probe> b = a;
    EXPECT_EQ(a->referenceCount(), 2u);
    b.reset();
    EXPECT_EQ(a->referenceCount(), 1u);
    // A move hands the reference over without adding one, so a ends up empty and the count stays
    // 1.
    RefPtr<Probe> c = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(c->referenceCount(), 1u);
  }
  EXPECT_EQ(deleted, 1);
}

TEST_F(RefCounting, ObjectReleasedTooOftenWhilePooledDoesNotBreakTheDrain) {
  int deleted = 0;
  Probe* p = Probe::create(&deleted);
  p->release();  // a caller's mistake: the pool still thinks it owns one
  EXPECT_EQ(deleted, 1);
  EXPECT_TRUE(logged("deleted while waiting in the autorelease pool"));
  AutoreleasePool::drain();  // must not touch the freed object (ASan checks)
  EXPECT_EQ(AutoreleasePool::size(), 0u);
}

TEST_F(RefCounting, NodeCreateIsAutoreleased) {
  Node* node = Node::create();
  EXPECT_TRUE(AutoreleasePool::contains(node));
  RefPtr<Node> held(node);
  AutoreleasePool::drain();
  EXPECT_EQ(held->referenceCount(), 1u);
}

}  // namespace
