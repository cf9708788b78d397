// A live list shown through a view that can hide one of its records (the one the user deleted
// while the delete can still be undone). The view holds the live list.
#ifndef PAV_DETAIL_HIDINGVIEW_H
#define PAV_DETAIL_HIDINGVIEW_H

#include "iface/IndexFilteredObservableList.h"
#include "pav/LiveList.h"

#include <QtCore/QString>

namespace pav::detail {

template <class T>
class HidingView : public iface::IndexFilteredObservableList<T> {
public:
    using Live = LiveList<T, QString>;
    using Handle = QExplicitlySharedDataPointer<HidingView>;

    explicit HidingView(const typename Live::Handle& live)
        : iface::IndexFilteredObservableList<T>(typename iface::IndexFilteredObservableList<T>::Source(live.data())),
          m_live(live) {}

    Live& live() const { return *m_live; }
    int hiddenCount() const { return m_live->size() - this->size(); }

    // The shown position of the record whose uri is exactly the text; the first or the last match.
    int indexOfUri(const QString& uri, bool last = false) const {
        int found = -1;
        for (int i = 0, n = this->size(); i < n; ++i) {
            if (this->at(i).uri() != uri) continue;
            found = i;
            if (!last) break;
        }
        return found;
    }

    // Hides the first shown record of the uri, showing the one hidden before; false when none is
    // shown.
    bool hideOnly(const QString& uri) {
        if (indexOfUri(uri) < 0) return false;
        if (hiddenCount() > 0) this->showAll();
        // Nothing is hidden now: shown positions are those of the live list.
        this->hide(indexOfUri(uri));
        return true;
    }

private:
    typename Live::Handle m_live;
};

}  // namespace pav::detail

#endif
