// Search algorithms: which candidates match a key, all at once or in batches.
#ifndef IFACE_SEARCHALGORITHM_H
#define IFACE_SEARCHALGORITHM_H

#include "iface/iEqual.h"

#include <QtCore/QExplicitlySharedDataPointer>
#include <QtCore/QSharedData>

#include <boost/function.hpp>
#include <boost/unordered_set.hpp>

namespace iface {

template <class T, class Eq = iEqual<T>, class Hash = boost::hash<T>>
class SearchAlgorithmImpl : public QSharedData {
public:
    using Set = boost::unordered_set<T, Hash, Eq>;
    using BatchCallback = boost::function<void(const Set&)>;

    virtual ~SearchAlgorithmImpl() = default;
    virtual Set search(const Set& candidates, const T& key) = 0;
    virtual void searchInBatches(const Set& candidates, const T& key, BatchCallback callback, int batchSize) = 0;
    virtual bool matches(const T& element, const T& key) = 0;
};

template <class T, class Eq = iEqual<T>, class Hash = boost::hash<T>>
class BaseSearchAlgorithmImpl : public SearchAlgorithmImpl<T, Eq, Hash> {
public:
    using typename SearchAlgorithmImpl<T, Eq, Hash>::Set;
    using typename SearchAlgorithmImpl<T, Eq, Hash>::BatchCallback;

    Set search(const Set& candidates, const T& key) override {
        Set result;
        for (const T& c : candidates)
            if (this->matches(c, key)) result.insert(c);
        return result;
    }
    // A batch size below 1 is taken as 1.
    void searchInBatches(const Set& candidates, const T& key, BatchCallback callback, int batchSize) override {
        const std::size_t size = batchSize < 1 ? 1 : static_cast<std::size_t>(batchSize);
        Set batch;
        for (const T& c : candidates) {
            if (this->matches(c, key)) batch.insert(c);
            if (batch.size() == size) {
                callback(batch);
                batch.clear();
            }
        }
        if (!batch.empty()) callback(batch);
    }
    bool matches(const T& element, const T& key) override { return Eq()(element, key); }
};

template <class T, class Eq = iEqual<T>, class Hash = boost::hash<T>>
class SearchAlgorithm {
public:
    using Impl = SearchAlgorithmImpl<T, Eq, Hash>;
    explicit SearchAlgorithm(Impl* impl) : m_impl(impl) {}
    virtual ~SearchAlgorithm() = default;

    bool matches(T element, T key) const { return m_impl->matches(element, key); }
    Impl* data() const { return m_impl.data(); }
    Impl* operator->() const { return m_impl.data(); }

private:
    QExplicitlySharedDataPointer<Impl> m_impl;
};

}  // namespace iface

#endif
