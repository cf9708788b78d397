// A source seen through a pure function: nothing stored, every change passed on unchanged.
#ifndef IFACE_INVARIANTTRANSFORMEDOBSERVABLELISTIMPL_H
#define IFACE_INVARIANTTRANSFORMEDOBSERVABLELISTIMPL_H

#include "iface/ObservableListImpl.h"
#include "iface/ObservableListImplFunctorAdapter.h"

#include <boost/function.hpp>

namespace iface {

template <class S, class T>
class InvariantTransformedObservableListImpl : public ObservableListImpl<T> {
public:
    using Source = ObservableList<S, ObservableListImpl<S>>;
    using Transform = boost::function<T(const S&)>;

    InvariantTransformedObservableListImpl(const Source& source, Transform transform)
        : m_source(source), m_transform(std::move(transform)) {
        new ObservableListImplFunctorAdapter(
            m_source.data(), [this](int i) { this->notifyItemAdded(i); }, [this](int i) { this->notifyItemUpdated(i); },
            [this](int i) { this->notifyItemRemoved(i); },
            [this](const ObservableListBase::Mapper& m) { this->notifyItemsChanged(m); }, this);
    }

    int size() const override { return m_source->size(); }
    T at(int index) const override { return m_transform(m_source.at(index)); }
    QString className() const override {
        return m_source->className() + QStringLiteral(" -> InvariantTransformedObservableListImpl");
    }

private:
    Source m_source;
    Transform m_transform;
};

template <class S, class T>
ObservableList<T, ObservableListImpl<T>> transform(const ObservableList<S, ObservableListImpl<S>>& source,
                                                   boost::function<T(const S&)> function) {
    return ObservableList<T, ObservableListImpl<T>>(
        new InvariantTransformedObservableListImpl<S, T>(source, std::move(function)));
}

}  // namespace iface

#endif
