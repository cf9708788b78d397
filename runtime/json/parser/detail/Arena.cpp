#include "runtime/json/parser/detail/Arena.h"

#include <algorithm>
#include <new>
#include <utility>

namespace orv::json::parser::detail {

struct alignas(std::max_align_t) Arena::Block {
    Block* next;
};

Arena::Arena(Arena&& other) noexcept
    : m_blocks(std::exchange(other.m_blocks, nullptr)),
      m_cursor(std::exchange(other.m_cursor, nullptr)),
      m_limit(std::exchange(other.m_limit, nullptr)),
      m_nextBlock(other.m_nextBlock) {}

Arena& Arena::operator=(Arena&& other) noexcept {
    if (this != &other) {
        prv_release();
        m_blocks = std::exchange(other.m_blocks, nullptr);
        m_cursor = std::exchange(other.m_cursor, nullptr);
        m_limit = std::exchange(other.m_limit, nullptr);
        m_nextBlock = other.m_nextBlock;
    }
    return *this;
}

void* Arena::prv_allocateSlow(std::size_t size) {
    // Payloads start max-aligned right after the block's header.
    std::size_t payload = st_blockPerAllocation ? size : std::max(size, m_nextBlock - sizeof(Block));
    auto* block = static_cast<Block*>(::operator new(sizeof(Block) + payload));
    block->next = m_blocks;
    m_blocks = block;
    char* start = reinterpret_cast<char*>(block + 1);
    m_cursor = start + size;
    m_limit = start + payload;
    if (m_nextBlock < st_blockMax) m_nextBlock = std::min(m_nextBlock * 2, st_blockMax);
    return start;
}

void Arena::prv_release() noexcept {
    while (m_blocks) {
        Block* block = m_blocks;
        m_blocks = block->next;
        ::operator delete(block);
    }
    m_cursor = m_limit = nullptr;
}

}  // namespace orv::json::parser::detail
