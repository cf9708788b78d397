// The picture of a URL as the framework's image tracker loads it, published on every state change.
#ifndef PAV_IMAGETRACKEROBSERVABLEVALUE_H
#define PAV_IMAGETRACKEROBSERVABLEVALUE_H

#include "iface/ObservableValueImpl.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/ImageView.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

class ImageTrackerObservableValue : public iface::ObservableValueImpl<QSharedPointer<wm::rillwork::Image>> {
    Q_OBJECT
public:
    explicit ImageTrackerObservableValue(const QString& url);
    ~ImageTrackerObservableValue() override;

    QString className() const override { return QStringLiteral("ImageTrackerObservableValue"); }

public slots:
    void handleStateChanged(wm::rillwork::ResourceState::Type state);

private:
    wm::rillwork::ImageTracker* m_tracker;
};

}  // namespace pav

#endif
