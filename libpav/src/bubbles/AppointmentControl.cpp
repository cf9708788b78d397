#include "pavui/bubbles/AppointmentControl.h"

#include "pav/Log.h"
#include "pavui/FileTransferUtil.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/system/InvokeManager.h"
#include "platform/wm/PpsObject.h"

#include <QtCore/QUrl>

namespace pavui {

namespace {

const int st_transferModeLink = 4;

template <class T>
void show(T* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

AppointmentControl::AppointmentControl(QSharedPointer<AllServices> services)
    : TransferContentControl(std::move(services), QStringLiteral("AppointmentControl.qml")),
      m_invokeManager(new wm::system::InvokeManager),
      m_actionSet(new wm::rillwork::ActionSet(this)),
      m_addToCalendarAction(new wm::rillwork::ActionItem(m_actionSet)) {
    connect(m_invokeManager, &wm::system::InvokeManager::childCardDone, this,
            &AppointmentControl::onAppointmentCardDone);
    m_addToCalendarAction->setObjectName(QStringLiteral("addToCalendar"));
    m_addToCalendarAction->setImageSource(QUrl(QStringLiteral("asset:///images/Bubble/ic_open_calendar.png")));
    connect(m_addToCalendarAction, &wm::rillwork::ActionItem::triggered, this, &AppointmentControl::handleAddToCaledar);
    m_actionSet->add(m_addToCalendarAction);
    m_thumbnail = pro_find<wm::rillwork::ImageView>("appointmentThumbnail");
    if (m_thumbnail) {
        auto* tap = new wm::rillwork::TapHandler(m_thumbnail);
        m_thumbnail->addGestureHandler(tap);
        connect(tap, &wm::rillwork::TapHandler::tapped, this, &AppointmentControl::handleAppointmentIconTapped);
    }
}

AppointmentControl::~AppointmentControl() {
    if (m_thumbnail) m_thumbnail->removeActionSet(m_actionSet);
    m_actionSet->setParent(nullptr);
    delete m_actionSet;
    m_invokeReply.reset();
    delete m_invokeManager;
}

void AppointmentControl::update() {
    const pav::FileTransfer record = pro_lookUp();
    const bool incoming = row().message.incoming();
    pro_drawCommon(1);
    pro_setProperty("progressFromValue", 0);
    pro_setProperty("progressToValue", static_cast<unsigned>(record.totalSize()));
    pro_setProperty("progressValue", static_cast<unsigned>(record.currentSize()));
    auto* percent = pro_find<wm::rillwork::Label>("percentCompleteLabel");
    if (percent) percent->setText(pro_size(record.totalSize()));
    auto* progress = pro_find<wm::rillwork::ProgressIndicator>("progressIndicator");
    show(progress, true);
    const bool described = !record.description().isEmpty();
    auto* description = pro_find<wm::rillwork::Label>("descriptionLabel");
    if (description && described) description->setText(record.description());
    show(description, described);
    show(pro_find<wm::rillwork::ImageView>("dashedLineImage"), described);
    const QString name = incoming ? record.suggestedFilename() : pro_lastPart(record.path());
    if (auto* fileName = pro_find<wm::rillwork::Label>("fileNameLabel")) fileName->setText(name);
    if (m_thumbnail) m_thumbnail->removeActionSet(m_actionSet);
    m_actionSet->setParent(this);
    auto* statusLabel = pro_find<wm::rillwork::Label>("statusLabel");
    auto setStatus = [statusLabel](const QString& text) {
        if (statusLabel) statusLabel->setText(text);
    };
    const QString& status = record.status();
    if (status == QLatin1String("Request")) {
        setStatus(incoming ? tr("Pending") : tr("Waiting for recipient to accept"));
    } else if (status == QLatin1String("Done")) {
        show(progress, false);
        if (incoming) {
            setStatus(tr("Appointment received"));
            m_addToCalendarAction->setTitle(tr("Add To Calendar"));
            m_actionSet->setTitle(name);
            if (m_thumbnail) m_thumbnail->addActionSet(m_actionSet);
        } else {
            setStatus(tr("Appointment sent"));
        }
    } else if (status == QLatin1String("Aborted")) {
        setStatus(incoming ? tr("Declined")
                           : FileTransferUtil::abortReasonText(record.abortReason().toUtf8().constData()));
    } else if (status == QLatin1String("Progressing")) {
        setStatus(incoming ? tr("Receiving appointment ") : tr("Sending appointment"));
        if (percent) percent->setText(pro_progress(record));
    }
    pro_store(record);
}

void AppointmentControl::handleAppointmentIconTapped(wm::rillwork::TapEvent*) {
    PAV_USER_EVENT("appointmentIconTapped");
    handleAddToCaledar();
}

void AppointmentControl::handleAddToCaledar() {
    PAV_USER_EVENT("addToCalendar");
    bool encoded = false;
    const QByteArray data = wm::PpsObject::encode({{QStringLiteral("accountId"), 0}}, &encoded);
    if (!encoded) return;
    wm::system::InvokeRequest request;
    request.setTarget(QStringLiteral("sys.pim.calendar.viewer.ics"));
    request.setUri(QUrl::fromLocalFile(fileTransfer().path()));
    request.setAction(QStringLiteral("wm.calendar.OPEN"));
    request.setMimeType(QStringLiteral("text/calendar"));
    request.setData(data);
    request.setFileTransferMode(st_transferModeLink);
    wm::system::InvokeReply* reply = m_invokeManager->invoke(request);
    m_invokeReply.reset();
    if (!reply) return;
    reply->setParent(nullptr);
    m_invokeReply.reset(reply);
    connect(reply, &wm::system::InvokeReply::finished, this, &AppointmentControl::onInvokeAppointmentCardFinished);
}

void AppointmentControl::handleViewInCalendar() { handleAddToCaledar(); }

void AppointmentControl::onAppointmentCardDone(const wm::system::CardDoneMessage&) {
    PAV_USER_EVENT("AppointmentControl::onAppointmentCardDone");
}

void AppointmentControl::onInvokeAppointmentCardFinished() {
    PAV_USER_EVENT("appointmentCardFinished");
    if (!m_invokeReply) return;
    disconnect(m_invokeReply.data(), &wm::system::InvokeReply::finished, this,
               &AppointmentControl::onInvokeAppointmentCardFinished);
    (void)m_invokeReply->error();
}

}  // namespace pavui
