// Scratch words on the stack for the sizes RSA uses, on the heap beyond; wiped when done.
#ifndef PAV_CRYPTO_PROVIDER_WORDBUFFER_H
#define PAV_CRYPTO_PROVIDER_WORDBUFFER_H

#include <cstdint>
#include <vector>

namespace pav::crypto::provider {

class WordBuffer {
public:
    // size words, all zero
    explicit WordBuffer(uint32_t size) : m_size(size) {
        if (size > onStack) m_heap.resize(size);
        m_words = size > onStack ? m_heap.data() : m_stack;
        for (uint32_t i = 0; i < size; ++i) m_words[i] = 0;
    }
    ~WordBuffer() {
        volatile uint32_t* p = m_words;
        for (uint32_t i = 0; i < m_size; ++i) p[i] = 0;
    }
    WordBuffer(const WordBuffer&) = delete;
    WordBuffer& operator=(const WordBuffer&) = delete;

    uint32_t* get() { return m_words; }
    uint32_t& operator[](uint32_t i) { return m_words[i]; }

private:
    // a 4096-bit product with its carry words
    static constexpr uint32_t onStack = 2 * 128 + 4;
    uint32_t m_size;
    uint32_t m_stack[onStack];
    std::vector<uint32_t> m_heap;
    uint32_t* m_words;
};

}  // namespace pav::crypto::provider

#endif
