// The runs of History's chats (History.h): items written in runs of one writer, each run going
// once the run before it arrived, as two people write to each other.
#ifndef PAV_TESTING_PHONE_HISTORYRUNS_H
#define PAV_TESTING_PHONE_HISTORYRUNS_H

#include "testing/phone/HistoryPlan.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace pav::testing::phone::detail {

// send() sends an item, arrived(side) counts the items that reached that side.
class Runs {
public:
    using Item = HistoryPlan::Item;
    using Side = HistoryPlan::Side;

    Runs(std::vector<Item> items, std::function<void(Item const&)> send, std::function<std::size_t(Side)> arrived)
        : m_items(std::move(items)), m_send(std::move(send)), m_arrived(std::move(arrived)) {}

    std::vector<Item> const& items() const { return m_items; }
    std::size_t sent() const { return m_next; }
    // Sends the next run once the last one arrived; true once every item arrived.
    bool advance() {
        if (m_arrived(Side::A) < m_sentBy[1] || m_arrived(Side::B) < m_sentBy[0]) return false;
        if (m_next == m_items.size()) return true;
        Side const writer = m_items[m_next].from;
        for (; m_next < m_items.size() && m_items[m_next].from == writer; ++m_next) {
            ++m_sentBy[writer == Side::A ? 0 : 1];
            m_send(m_items[m_next]);
        }
        return false;
    }
    std::size_t texts(Side side) const {
        return std::size_t(std::count_if(m_items.begin(), m_items.end(), [side](Item const& item) {
            return item.from == side && item.kind == Item::Text;
        }));
    }

private:
    std::vector<Item> m_items;
    std::function<void(Item const&)> m_send;
    std::function<std::size_t(Side)> m_arrived;
    std::size_t m_next = 0;
    std::size_t m_sentBy[2] = {0, 0};
};

}  // namespace pav::testing::phone::detail

#endif
