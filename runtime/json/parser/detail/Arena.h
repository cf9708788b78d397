// Memory of one parsed tree: nodes and item arrays are cut from a few blocks, all freed together
// when the tree's top container goes. Nothing is freed on its own; destructors still run.
#ifndef ORV_JSON_PARSER_DETAIL_ARENA_H
#define ORV_JSON_PARSER_DETAIL_ARENA_H

#include <cstddef>

namespace orv::json::parser::detail {

class Arena {
public:
    Arena() = default;
    ~Arena() { prv_release(); }
    Arena(Arena&& other) noexcept;
    Arena& operator=(Arena&& other) noexcept;
    Arena(Arena const&) = delete;
    Arena& operator=(Arena const&) = delete;

    // Size hint: the length of the text about to be read, so that small texts take small blocks.
    void reserveFor(std::size_t textSize) {
        m_nextBlock = textSize < st_firstBlockMax ? st_firstBlockMin : st_firstBlockMax;
    }

    // align must be a power of two no larger than alignof(std::max_align_t).
    void* allocate(std::size_t size, std::size_t align) {
        std::size_t const pad = (align - reinterpret_cast<std::size_t>(m_cursor)) & (align - 1);
        if (static_cast<std::size_t>(m_limit - m_cursor) >= size + pad && !st_blockPerAllocation) {
            char* result = m_cursor + pad;
            m_cursor = result + size;
            return result;
        }
        return prv_allocateSlow(size);
    }

private:
    struct Block;
    // Under AddressSanitizer each allocation gets a block of its own, so that overruns are seen.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool st_blockPerAllocation = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    static constexpr bool st_blockPerAllocation = true;
#else
    static constexpr bool st_blockPerAllocation = false;
#endif
#else
    static constexpr bool st_blockPerAllocation = false;
#endif
    static constexpr std::size_t st_firstBlockMin = 1024;
    static constexpr std::size_t st_firstBlockMax = 16 * 1024;
    // Blocks stay below the size glibc serves by mmap, which would fault in every page anew.
    static constexpr std::size_t st_blockMax = 64 * 1024;

    void* prv_allocateSlow(std::size_t size);
    void prv_release() noexcept;

    Block* m_blocks = nullptr;
    char* m_cursor = nullptr;
    char* m_limit = nullptr;
    std::size_t m_nextBlock = st_firstBlockMin;
};

}  // namespace orv::json::parser::detail

#endif
