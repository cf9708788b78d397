// Lists narrowed by a search key: a sorted list over a filtered list over a cached copy of the
// source, re-filtered in full whenever the key changes.
#ifndef IFACE_SEARCH_H
#define IFACE_SEARCH_H

#include "iface/CachedObservableList.h"
#include "iface/ObservableTracker.h"
#include "iface/SearchAlgorithm.h"
#include "iface/SearchKey.h"

namespace iface {

// Non-deduced forms, so that lambdas and function pointers convert.
template <class T>
struct SearchFunctions {
    using Filter = boost::function<bool(T)>;
    using LessThan = boost::function<bool(const T&, const T&)>;
};

template <class T, class Eq, class Hash>
bool searchMatches(T element, SearchKey<T> key, SearchAlgorithm<T, Eq, Hash> algorithm) {
    ObservableTracker::noteRead(key.data());
    const T value = key->value;
    return algorithm.matches(element, value);
}

// The further filter runs only for elements that match the key.
template <class T, class Eq, class Hash>
bool searchMatchesAnd(T element, SearchKey<T> key, SearchAlgorithm<T, Eq, Hash> algorithm,
                      typename SearchFunctions<T>::Filter filter) {
    return searchMatches(element, key, algorithm) && filter(element);
}

template <class T, class Eq, class Hash>
ObservableList<T, ObservableListImpl<T>> search(const ObservableList<T, ObservableListImpl<T>>& source,
                                                const SearchKey<T>& key, const SearchAlgorithm<T, Eq, Hash>& algorithm,
                                                typename SearchFunctions<T>::LessThan lessThan) {
    return cachedFilterSort<T>(
        source, [key, algorithm](T element) { return searchMatches(element, key, algorithm); }, std::move(lessThan));
}

template <class T, class Eq, class Hash>
ObservableList<T, ObservableListImpl<T>> search(const ObservableList<T, ObservableListImpl<T>>& source,
                                                const SearchKey<T>& key, const SearchAlgorithm<T, Eq, Hash>& algorithm,
                                                typename SearchFunctions<T>::Filter filter,
                                                typename SearchFunctions<T>::LessThan lessThan) {
    return cachedFilterSort<T>(
        source, [key, algorithm, filter](T element) { return searchMatchesAnd(element, key, algorithm, filter); },
        std::move(lessThan));
}

// The other spelling of search().
template <class T, class Eq, class Hash, class... Rest>
ObservableList<T, ObservableListImpl<T>> makeSearchList(const ObservableList<T, ObservableListImpl<T>>& source,
                                                        const SearchKey<T>& key,
                                                        const SearchAlgorithm<T, Eq, Hash>& algorithm, Rest&&... rest) {
    return search(source, key, algorithm, std::forward<Rest>(rest)...);
}

}  // namespace iface

#endif
