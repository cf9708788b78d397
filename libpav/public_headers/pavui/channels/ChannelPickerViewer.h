// The page on which the user picks one of their own channels (content shared to a channel): the
// owned channels by name in the locale's order. A tap reports the channel; Cancel is relayed. The
// page is built in code.
#ifndef PAVUI_CHANNELPICKERVIEWER_H
#define PAVUI_CHANNELPICKERVIEWER_H

#include "iface/ObservableListImpl.h"
#include "pav/Channel.h"
#include "pavui/Activity.h"
#include "pavui/PageContext.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QVariantList>

namespace pavui {

class AllServices;

class ChannelPickerViewer : public Activity {
    Q_OBJECT
public:
    ChannelPickerViewer(const PageContext& context);
    ~ChannelPickerViewer() override;

    wm::rillwork::Page* page() override { return m_page; }

signals:
    void channelSelected(pav::Channel channel);
    void onCanceled();

public slots:
    void handleChannelTriggered(QVariantList indexPath);

private:
    QPointer<wm::rillwork::Page> m_page;
    iface::ObservableList<pav::Channel, iface::ObservableListImpl<pav::Channel>> m_channels;
};

}  // namespace pavui

#endif
