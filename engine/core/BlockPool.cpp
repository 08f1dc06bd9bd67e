#include "engine/core/BlockPool.h"

namespace engine {

#if defined(__SANITIZE_ADDRESS__)
#define TB_POOL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TB_POOL_SANITIZED 1
#endif
#endif

BlockPool::Hold BlockPool::Hold::open() {
#ifdef TB_POOL_SANITIZED
    return Hold();
#else
    Hold hold(new BlockPool);
    hold.grab();
    return hold;
#endif
}

void BlockPool::Hold::close(BlockPool* pool) noexcept {
    std::default_delete<BlockPool>()(pool);
}

void BlockPool::newChunk() {
    // Chunks a few dozen blocks long; what is left of the last one is a few hundred bytes at most.
    constexpr size_t kChunk = 32 * 1024;
    // Left as it comes (new without the (), not make_unique): every block is built over before it is
    // used, and clearing 32 KiB a chunk was a sixth of a one-frame run's instructions.
    chunks_.push_back(std::unique_ptr<std::byte[]>(new std::byte[kChunk]));
    carve_ = chunks_.back().get();
    carveLeft_ = kChunk;
}

}  // namespace engine
