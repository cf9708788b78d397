#include "pav/ImageTrackerObservableValue.h"

#include <QtCore/QUrl>

namespace pav {

ImageTrackerObservableValue::ImageTrackerObservableValue(const QString& url)
    : m_tracker(new wm::rillwork::ImageTracker(QUrl(url), this)) {
    connect(m_tracker, &wm::rillwork::ImageTracker::stateChanged, this,
            &ImageTrackerObservableValue::handleStateChanged);
    m_value.reset(new wm::rillwork::Image(m_tracker->image()));
}

ImageTrackerObservableValue::~ImageTrackerObservableValue() = default;

void ImageTrackerObservableValue::handleStateChanged(wm::rillwork::ResourceState::Type) {
    setValue(QSharedPointer<wm::rillwork::Image>(new wm::rillwork::Image(m_tracker->image())));
}

}  // namespace pav
