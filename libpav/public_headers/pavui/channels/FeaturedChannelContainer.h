// The cell of one featured channel: shows the channel's picture and follows it while downloads
// finish.
#ifndef PAVUI_FEATUREDCHANNELCONTAINER_H
#define PAVUI_FEATUREDCHANNELCONTAINER_H

#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>

namespace iface {
class ObservableMonitor;
}
namespace wm::rillwork {
class ImageView;
}

namespace pavui {

class AllServices;

class FeaturedChannelContainer : public wm::rillwork::Container {
    Q_OBJECT
public:
    explicit FeaturedChannelContainer(QSharedPointer<AllServices> services);

    QString channelUri() const { return m_channelUri; }
    // Shows the channel's picture in the image view from now on.
    void show(const QString& channelUri, wm::rillwork::ImageView* image);
    void updateImage();

private:
    QSharedPointer<AllServices> m_services;
    iface::ObservableMonitor* m_monitor;
    QString m_channelUri;
    QPointer<wm::rillwork::ImageView> m_image;
};

}  // namespace pavui

#endif
