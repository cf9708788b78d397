// The items of a parsed container, in memory of the tree's arena: destroyed here, not freed.
// A member of its own, so that they also go when the container's construction fails.
#ifndef ORV_JSON_PARSER_DETAIL_ITEMS_H
#define ORV_JSON_PARSER_DETAIL_ITEMS_H

namespace orv::json::parser::detail {

template <class Item>
struct Items {
    Items() = default;
    Items(Items const&) = delete;
    Items& operator=(Items const&) = delete;
    ~Items() {
        for (Item* item = begin; item != end; ++item) item->~Item();
    }

    Item* begin = nullptr;
    Item* end = nullptr;
};

}  // namespace orv::json::parser::detail

#endif
