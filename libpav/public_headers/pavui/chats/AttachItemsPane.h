// The attachment menu of a conversation: picture, location, voice note, contact, appointment and
// file (a conference offers the voice note only, a channel the picture only). The chosen thing goes
// back to the conversation pane as attached(type, selection); onClosing() asks the sheet to close.
// UI thread only.
#ifndef PAVUI_ATTACHITEMSPANE_H
#define PAVUI_ATTACHITEMSPANE_H

#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/pickers/ContactPicker.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>

namespace iface {
class ObservableMonitor;
}
namespace wm::rillwork {
class Page;
}
namespace wm::rillwork::pickers {
class FilePicker;
}

namespace pavui {

class AllServices;

struct AttachItemType {
    enum Type { Picture = 0, Location = 1, VoiceNote = 2, Contact = 3, Appointment = 4, File = 5 };
};

class AttachItemsPane : public QObject {
    Q_OBJECT
public:
    AttachItemsPane(const PageContext& context, bool conference, bool channel);
    ~AttachItemsPane() override;

    wm::rillwork::Page* root() const { return m_root; }

signals:
    void attached(int selectedItemType, QVariant selection);
    void onClosing();

private slots:
    void handleListItemTriggered(QVariantList indexPath);
    void handleFileSelected(QStringList path);
    void handleFilePickerClosed();
    void handleContactPickerCanceled();
    void handleContactSelected(int contactId);
    void handleCalendarPickerCanceled();
    void handleCalendarEventSelected(QByteArray vcsData);
    void handleCalendarPickerError(wm::rillwork::pickers::CalendarEventPickerError::Type error);
    void finish();

private:
    void prv_fillList();
    void prv_openFilePicker(int type, const QString& title);
    bool prv_selectLocation();

    QSharedPointer<AllServices> m_services;
    SpNavigationContext m_navigationContext;
    SpActivityContext m_activityContext;
    QPointer<wm::rillwork::Page> m_root;
    wm::rillwork::pickers::FilePicker* m_filePicker = nullptr;
    wm::rillwork::pickers::ContactPicker* m_contactPicker = nullptr;
    wm::rillwork::pickers::CalendarEventPicker* m_calendarPicker = nullptr;
    bool m_conference;
    bool m_channel;
    iface::ObservableMonitor* m_monitor = nullptr;
};

}  // namespace pavui

#endif
