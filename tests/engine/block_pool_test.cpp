// The pool the scenes' objects and components are made in: a block given back is made anew, never
// carried over from its last life, and a block may outlive the runtime that made it.

#include <gtest/gtest.h>

#include <memory>

#include "engine/SceneFixture.h"
#include "engine/core/BlockPool.h"
#include "engine/core/Renderables.h"

using namespace engine;
using enginetest::SceneFixture;

namespace {

// Adds only a suite name. The pool under test belongs to the fixture's runtime.
class BlockPoolTest : public SceneFixture {};

}  // namespace

TEST_F(BlockPoolTest, AnObjectMadeInTheBlockOfOneDestroyedStartsAsNew) {
    GameObject* old = nullptr;
    load([&](Scene& s) {
        s.createObject("Root");
        old = &s.createObject("Old");
    });
    // Every value set from here on differs from the default checked below, so anything left over
    // in the block would show.
    old->setTag("Marked");
    old->setLocalPosition(Vec3(1, 2, 3));
    old->setLocalScale(Vec3(2));
    old->setActive(false);
    old->setStatic(true);
    old->addComponent<MeshRenderer>().color = Color::rgb(1, 2, 3);
    Scene& scene = *runtime.activeScene();
    // Gives the old object a child, so that the check for an empty child list means something.
    scene.createObject("Child", old);
    // Only the address is kept for the comparison, since the object itself must not be used once
    // the frame below has run.
    const void* oldBlock = old;
    runtime.destroy(*old);
    frames(1);

    GameObject& fresh = scene.createObject("Fresh");
    auto& mesh = fresh.addComponent<MeshRenderer>();
    // Only the address check depends on the pool. The checks of the values hold with either
    // allocator.
    if (runtime.blocks().get()) {  // the sanitizer build leaves blocks to the general allocator
        EXPECT_EQ(static_cast<const void*>(&fresh), oldBlock) << "the block given back is taken first";
    }
    EXPECT_EQ(fresh.tag(), "Untagged");
    EXPECT_EQ(fresh.localPosition(), Vec3(0));
    EXPECT_EQ(fresh.localScale(), Vec3(1));
    EXPECT_TRUE(fresh.activeSelf());
    EXPECT_TRUE(fresh.activeInHierarchy());
    EXPECT_FALSE(fresh.isStatic());
    EXPECT_FALSE(fresh.destroyQueued());
    EXPECT_TRUE(fresh.children().empty());
    EXPECT_EQ(fresh.components().size(), 1u);
    EXPECT_EQ(mesh.color, Color::white());
}

TEST(BlockPool, ABlockOutlivingItsOwnerKeepsThePoolUntilItGoes) {
    std::weak_ptr<int> lastRef;
    // A second hold, declared outside the inner scope, through which the count can still be read
    // after the owner has gone.
    BlockPool::Hold watch;
    {
        const BlockPool::Hold owner = BlockPool::Hold::open();
        if (!owner.get())
            GTEST_SKIP() << "the sanitizer build has no pool";
        watch = owner;
        // The object and its reference counts share one block. The shared pointer dies at the end
        // of this statement and the number with it, but the weak reference keeps the counts, so
        // the block stays out.
        lastRef = std::allocate_shared<int>(PoolAllocator<int>(owner), 7);
        EXPECT_EQ(owner.get()->blocksOut(), 1u) << "the count lives on while a weak reference does";
    }
    EXPECT_EQ(watch.get()->blocksOut(), 1u);
    // Dropping the last weak reference frees the counts, and the block goes back through the
    // allocator copy stored with them.
    lastRef.reset();
    EXPECT_EQ(watch.get()->blocksOut(), 0u);
}

TEST(BlockPool, BlocksOfASizeAreReusedAndLargeOnesPassThrough) {
    const BlockPool::Hold hold = BlockPool::Hold::open();
    BlockPool* pool = hold.get();
    if (!pool)
        GTEST_SKIP() << "the sanitizer build has no pool";
    void* a = pool->take(40);
    void* b = pool->take(48);  // the same class: sizes are rounded up to the grain
    void* c = pool->take(64);
    EXPECT_NE(a, b);
    pool->give(a, 40);
    pool->give(c, 64);
    // The 64-byte block was given back later, yet the 40-byte one must come out here: each size
    // class keeps its own free blocks, and 33 falls in the same class as 40.
    EXPECT_EQ(pool->take(33), a);
    EXPECT_EQ(pool->take(64), c);
    void* big = pool->take(BlockPool::kLargestKept + 1);
    // The three are b and the two blocks just taken again.
    EXPECT_EQ(pool->blocksOut(), 3u) << "large blocks are not the pool's";
    // The size must be the one it was taken with, as it tells the pool that this block is not one
    // to keep.
    pool->give(big, BlockPool::kLargestKept + 1);
}
