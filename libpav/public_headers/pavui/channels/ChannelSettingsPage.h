// The owner's switches of a channel: chat with members, commenting and approval of comments. Each
// change is sent at once; the switches follow the channel record. Commenting stays disabled from a
// change until the record changes.
#ifndef PAVUI_CHANNELSETTINGSPAGE_H
#define PAVUI_CHANNELSETTINGSPAGE_H

#include "pavui/Activity.h"
#include "pavui/PageContext.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace wm::rillwork {
class Control;
class Page;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;

class ChannelSettingsPage : public Activity {
    Q_OBJECT
public:
    ChannelSettingsPage(const QString& channelUri, const PageContext& context);
    ~ChannelSettingsPage() override;

    wm::rillwork::Page* page() override { return m_page; }
    QString channelUri() const { return m_channelUri; }

public slots:
    void channelChatToggleChanged(bool checked);
    void allowCommentingToggleChanged(bool checked);
    void approveCommentsToggleChanged(bool checked);

private:
    void prv_update();
    // Whether the toggle's new state only echoes the property the page wrote.
    bool prv_echoes(const char* property, bool checked) const;
    wm::rillwork::Control* prv_toggle(const char* name) const;

    QSharedPointer<AllServices> m_services;
    QString m_channelUri;
    QPointer<wm::rillwork::Page> m_page;
};

}  // namespace pavui

#endif
