// What the drawing works out of a text (its shown content, its lines), kept while the frames draw
// it: a frame measures and draws each text several times, and the next frame draws most of them
// again. Two generations: what was asked since the newer one began stays, and what the older one
// holds is kept again once asked; a newer generation of more than `kept` entries ends the older,
// so that the texts of a screen or two stay and the rest go.
#ifndef WM_RILLWORK_DETAIL_KEPTWORK_H
#define WM_RILLWORK_DETAIL_KEPTWORK_H

#include <cstddef>
#include <unordered_map>
#include <utility>

namespace wm::rillwork::detail {

template <typename Key, typename Value, typename Hash>
class KeptWork {
public:
    explicit KeptWork(std::size_t kept) : m_kept(kept) {}

    // The value kept for the key, else what work(key) makes of it, kept.
    template <typename Work>
    Value const& get(Key const& key, Work const& work) {
        if (auto const found = m_newer.find(key); found != m_newer.end()) return found->second;
        auto const old = m_older.find(key);
        Value value = old != m_older.end() ? std::move(old->second) : work(key);
        if (m_newer.size() >= m_kept) {
            m_older.swap(m_newer);
            m_newer.clear();
        }
        return m_newer.emplace(key, std::move(value)).first->second;
    }

private:
    std::size_t m_kept;
    std::unordered_map<Key, Value, Hash> m_newer;
    std::unordered_map<Key, Value, Hash> m_older;
};

}  // namespace wm::rillwork::detail

#endif
