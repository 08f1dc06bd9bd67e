#pragma once

// Storage for the objects and components of a runtime's scenes. A level makes and lets go of them by
// the hundred as its track is built ahead and dropped behind, and each is one block of a few hundred
// bytes (the shared pointer's count with the object in it): blocks of a size are handed back to a
// list of their own and taken from it again, where the general allocator's bookkeeping cost several
// times as much for each.
//
// A block may outlive its runtime (a reference kept in a static lets go of its count at exit), so
// the pool is shared by its owner and every block out: it goes when the last of them has. Blocks
// are taken and given back on the main thread only, as scenes are built and dropped there.
//
// Under the address sanitizer blocks come from the general allocator, so a block used after it was
// given back is still caught.

#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace engine {

class BlockPool {
public:
    // Blocks of up to this many bytes are kept; larger ones come from the general allocator.
    static constexpr size_t kLargestKept = 1024;
    static constexpr size_t kGrain = 16;

    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // In line: a scene's every object and component comes through here, and most find a block on
    // their size's list.
    void* take(size_t bytes) {
        const size_t k = classOf(bytes);
        if (k >= std::size(free_))
            return ::operator new(bytes);
        ++out_;
        if (FreeBlock* block = free_[k]) {
            free_[k] = block->next;
            return block;
        }
        const size_t size = k * kGrain;
        if (carveLeft_ < size)
            newChunk();
        void* block = carve_;
        carve_ += size;
        carveLeft_ -= size;
        return block;
    }
    void give(void* block, size_t bytes) noexcept {
        const size_t k = classOf(bytes);
        if (k >= std::size(free_)) {
            ::operator delete(block);
            return;
        }
        --out_;
        auto* b = static_cast<FreeBlock*>(block);
        b->next = free_[k];
        free_[k] = b;
    }

    // Blocks taken and not given back.
    size_t blocksOut() const { return out_; }

    // A counted hold on a pool: the owner keeps one, and so does every block out (the allocator kept
    // beside its count). The pool goes with the last hold. An empty hold (under the address
    // sanitizer) sends its allocators to the general allocator.
    class Hold {
    public:
        Hold() = default;
        static Hold open();
        Hold(const Hold& other) noexcept : pool_(other.pool_) { grab(); }
        Hold(Hold&& other) noexcept : pool_(other.pool_) { other.pool_ = nullptr; }
        Hold& operator=(const Hold& other) noexcept {
            Hold copy(other);
            std::swap(pool_, copy.pool_);
            return *this;
        }
        ~Hold() { drop(); }
        BlockPool* get() const { return pool_; }
        bool operator==(const Hold& other) const { return pool_ == other.pool_; }

    private:
        explicit Hold(BlockPool* pool) : pool_(pool) {}
        void grab() noexcept {
            if (pool_)
                ++pool_->holds_;
        }
        void drop() noexcept {
            if (pool_ && --pool_->holds_ == 0)
                close(pool_);
            pool_ = nullptr;
        }
        static void close(BlockPool* pool) noexcept;
        BlockPool* pool_ = nullptr;
    };

private:
    BlockPool() = default;
    ~BlockPool() = default;
    friend struct std::default_delete<BlockPool>;

    static size_t classOf(size_t bytes) { return (bytes + kGrain - 1) / kGrain; }
    // Blocks are carved from the newest chunk; this makes the next one when it is used up.
    [[gnu::noinline]] void newChunk();

    struct FreeBlock {
        FreeBlock* next;
    };
    FreeBlock* free_[kLargestKept / kGrain + 1] = {};
    std::vector<std::unique_ptr<std::byte[]>> chunks_;
    std::byte* carve_ = nullptr;  // the unused rest of the newest chunk
    size_t carveLeft_ = 0;
    size_t holds_ = 0;
    size_t out_ = 0;
    friend class Hold;
};

// An allocator over a pool, for std::allocate_shared: each block it hands out keeps the pool.
template <class T>
class PoolAllocator {
public:
    using value_type = T;
    explicit PoolAllocator(const BlockPool::Hold& pool) noexcept : pool_(pool) {}
    template <class U>
    PoolAllocator(const PoolAllocator<U>& other) noexcept : pool_(other.pool_) {}

    T* allocate(size_t n) {
        static_assert(alignof(T) <= BlockPool::kGrain, "blocks are aligned to the pool's grain");
        BlockPool* pool = pool_.get();
        return static_cast<T*>(pool ? pool->take(n * sizeof(T)) : ::operator new(n * sizeof(T)));
    }
    void deallocate(T* block, size_t n) noexcept {
        // This allocator's own hold keeps the pool through the call.
        if (BlockPool* pool = pool_.get())
            pool->give(block, n * sizeof(T));
        else
            ::operator delete(block);
    }
    template <class U>
    bool operator==(const PoolAllocator<U>& other) const {
        return pool_ == other.pool_;
    }

private:
    template <class U>
    friend class PoolAllocator;
    BlockPool::Hold pool_;
};

// An allocator over a pool that something else keeps open: the lists an object holds go with the
// object, and its own block holds the pool (PoolAllocator) until after they have gone. A plain pointer
// where PoolAllocator keeps a count: an object is made with two such lists and let go with them.
template <class T>
class LentPoolAllocator {
public:
    using value_type = T;
    explicit LentPoolAllocator(const BlockPool::Hold& pool) noexcept : pool_(pool.get()) {}
    template <class U>
    LentPoolAllocator(const LentPoolAllocator<U>& other) noexcept : pool_(other.pool_) {}

    T* allocate(size_t n) {
        static_assert(alignof(T) <= BlockPool::kGrain, "blocks are aligned to the pool's grain");
        return static_cast<T*>(pool_ ? pool_->take(n * sizeof(T)) : ::operator new(n * sizeof(T)));
    }
    void deallocate(T* block, size_t n) noexcept {
        if (pool_)
            pool_->give(block, n * sizeof(T));
        else
            ::operator delete(block);
    }
    template <class U>
    bool operator==(const LentPoolAllocator<U>& other) const {
        return pool_ == other.pool_;
    }

private:
    template <class U>
    friend class LentPoolAllocator;
    BlockPool* pool_;
};

}  // namespace engine
