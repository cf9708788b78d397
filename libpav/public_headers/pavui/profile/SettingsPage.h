// The settings page: the UI's local options, the core's chat-history, now-playing and location
// settings, video calls over the mobile network, deleting the whole chat history, the blocked
// contacts and the profiler dump. Every shown value comes from the managers through monitors.
#ifndef PAVUI_SETTINGSPAGE_H
#define PAVUI_SETTINGSPAGE_H

#include "pavui/Activity.h"
#include "pavui/ActivityIndicatorDialog.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/PageContext.h"
#include "pavui/profile/DeleteChatHistoryDialog.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>

namespace pavui {

class ActivityIndicatorDialog;
class AllServices;
class DeleteChatHistoryDialog;

class SettingsPage : public Activity {
    Q_OBJECT
public:
    // Opens the blocked contacts' page through the callbacks.
    SettingsPage(const PageContext& context, NavigationCallbacks callbacks);
    ~SettingsPage() override;

    wm::rillwork::Page* page() override { return m_page; }
    QString title() const override;

public slots:
    void contactLayoutChanged(int index);
    void showSecurityChanged(bool state);
    void showAvatarInHeadersChanged(bool state);
    void nfcToggled(bool state);
    void musicUpdateToggleTouched(bool state);
    void autoRecordVoiceNotes(bool state);
    void saveChatHistoryChanged(bool state);
    void showListeningToChanged(bool state);
    void showLocationTimezonestateChanged(bool state);
    void videoMobileNetworksToggleTouched(bool state);
    void cancelSaveChatHistoryDialog();
    void onClearChatHistoryClicked();
    void clearChatHistory();
    void closeActivityIndicator();
    void launchBlockedContactsList();
    void dumpProfilerData();

private:
    // The page's control of that name and type; null, with a warning, when there is none.
    template <class T>
    T* prv_control(const char* name) const;
    // The toggles' signals are declared in the page's document: a SIGNAL() text.
    void prv_connect(const char* name, const char* signal, const char* slot);
    void prv_connectClicked(const char* name, void (SettingsPage::*slot)());
    void prv_setOption(const char* key, const QVariant& value);
    void prv_showOptions();
    void prv_showGlobals();
    void prv_showVideoChat();

    QSharedPointer<AllServices> m_services;
    NavigationCallbacks m_callbacks;
    QPointer<wm::rillwork::Page> m_page;
    QPointer<ActivityIndicatorDialog> m_indicator;
    QPointer<DeleteChatHistoryDialog> m_deleteDialog;
};

}  // namespace pavui

#endif
