// The content of an appointment transfer ("text/x-vcalendar"): name, description, progress and
// state; the thumbnail opens the calendar file in the calendar viewer, and a received appointment
// offers "Add To Calendar". Document "AppointmentControl.qml".
#ifndef PAVUI_APPOINTMENTCONTROL_H
#define PAVUI_APPOINTMENTCONTROL_H

#include "pavui/bubbles/TransferContentControl.h"
#include "platform/rillwork/ImageView.h"
#include "platform/system/InvokeManager.h"

#include <QtCore/QPointer>

namespace wm::rillwork {
class ActionItem;
class ActionSet;
class ImageView;
class TapEvent;
}  // namespace wm::rillwork

namespace pavui {

class AppointmentControl : public TransferContentControl {
    Q_OBJECT
public:
    explicit AppointmentControl(QSharedPointer<AllServices> services);
    ~AppointmentControl() override;

    wm::rillwork::ActionSet* actionSet() const { return m_actionSet; }

public slots:
    void handleAppointmentIconTapped(wm::rillwork::TapEvent* event);
    void handleAddToCaledar();
    void handleViewInCalendar();
    void onAppointmentCardDone(const wm::system::CardDoneMessage& message);
    void onInvokeAppointmentCardFinished();

protected:
    void update() override;

private:
    wm::system::InvokeManager* m_invokeManager;
    QSharedPointer<wm::system::InvokeReply> m_invokeReply;
    wm::rillwork::ActionSet* m_actionSet;
    wm::rillwork::ActionItem* m_addToCalendarAction;
    QPointer<wm::rillwork::ImageView> m_thumbnail;
};

}  // namespace pavui

#endif
