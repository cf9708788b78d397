#include "pavui/bubbles/ContactCardControl.h"

#include "pav/ContactManager.h"
#include "pav/FileSystemManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/FileTransferUtil.h"
#include "platform/pim/contacts/ContactService.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/system/InvokeManager.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryFile>
#include <QtCore/QUrl>
#include <QtGui/QImageReader>

namespace pavui {

namespace {

const int st_pinAttributeKind = wm::pim::contacts::AttributeKind::InstantMessaging;
const int st_pinSubKind = wm::pim::contacts::AttributeSubKind::Pin;
const char* const st_inviteName = "inviteToPAVAction";

wm::rillwork::ActionItem* actionItem(const char* name, const char* image, QObject* parent) {
    auto* item = new wm::rillwork::ActionItem(parent);
    item->setObjectName(QLatin1String(name));
    item->setImageSource(QUrl(QLatin1String(image)));
    return item;
}

// A request through a manager made for the call; the reply is not kept.
void invokeOnce(const wm::system::InvokeRequest& request) {
    wm::system::InvokeManager manager;
    delete manager.invoke(request);
}

}  // namespace

ContactCardControl::ContactCardControl(QSharedPointer<AllServices> services)
    : TransferContentControl(std::move(services), QStringLiteral("ContactCardControl.qml")),
      m_actionSet(new wm::rillwork::ActionSet(this)),
      m_inviteAction(actionItem(st_inviteName, "file:///usr/share/icons/ic_invite_to_pav.png", this)),
      m_saveToContactsAction(
          actionItem("saveToContactsAction", "asset:///images/Bubble/ic_add_to_contacts.png", m_actionSet)),
      m_viewContactAction(
          actionItem("viewContactAction", "file:///usr/share/icons/ic_open_contacts.png", m_actionSet)) {
    using wm::rillwork::ActionItem;
    connect(m_inviteAction, &ActionItem::triggered, this, &ContactCardControl::handleInviteToPAVTriggered);
    connect(m_saveToContactsAction, &ActionItem::triggered, this, &ContactCardControl::handleSaveToContactsTriggered);
    connect(m_viewContactAction, &ActionItem::triggered, this, &ContactCardControl::handleViewIncommingTriggered);
    m_actionSet->add(m_saveToContactsAction);
    m_actionSet->add(m_viewContactAction);
    m_icon = pro_find<wm::rillwork::ImageView>("icon");
    if (m_icon) {
        auto* tap = new wm::rillwork::TapHandler(m_icon);
        m_icon->addGestureHandler(tap);
        connect(tap, &wm::rillwork::TapHandler::tapped, this, &ContactCardControl::handleContactIconTapped);
    }
}

ContactCardControl::~ContactCardControl() {
    if (m_icon) m_icon->removeActionSet(m_actionSet);
    m_actionSet->setParent(nullptr);
    delete m_actionSet;
}

wm::pim::contacts::Contact ContactCardControl::parseCard(const QString& path) {
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return wm::pim::contacts::Contact();
    QByteArray bytes = file.readAll();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0) bytes.truncate(zero);
    wm::pim::contacts::ContactService service;
    return service.contactFromVCard(QString::fromUtf8(bytes));
}

bool ContactCardControl::isParsed(const wm::pim::contacts::Contact& contact) {
    return contact.isValid() || !contact.displayName().isEmpty() || !contact.attributes().isEmpty();
}

wm::rillwork::Image ContactCardControl::cardPhoto(const QByteArray& vCard) {
    int match = vCard.indexOf("ENCODING=BASE64");
    if (match < 0) match = vCard.indexOf("ENCODING=B");
    if (match < 0) return wm::rillwork::Image();
    const int colon = vCard.indexOf(':', match);
    if (colon < 0) return wm::rillwork::Image();
    const int end = vCard.indexOf('\r', colon + 2);
    const QByteArray text = vCard.mid(colon + 1, end < 0 ? -1 : end - colon - 1);
    if (text.size() > st_maxPhotoBase64) return wm::rillwork::Image();
    QByteArray encoded = QByteArray::fromBase64(text);
    QBuffer buffer(&encoded);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > st_maxPhotoSide || size.height() > st_maxPhotoSide)
        return wm::rillwork::Image();
    return wm::rillwork::Image(encoded);
}

void ContactCardControl::prv_showCardIcon() {
    if (!m_icon) return;
    m_icon->resetImage();
    m_icon->setImageSource(QUrl(FileTransferUtil::fileTypeIcon(FileTransferUtil::Contact)));
}

void ContactCardControl::prv_showPhoto(const QString& path) {
    m_deviceContact = parseCard(path);
    if (!isParsed(m_deviceContact)) {
        prv_showCardIcon();
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = file.readAll();
    const wm::rillwork::Image photo = bytes.isEmpty() ? wm::rillwork::Image() : cardPhoto(bytes);
    if (photo.isNull() || !m_icon) {
        prv_showCardIcon();
        return;
    }
    m_icon->resetImageSource();
    m_icon->setImage(photo);
}

void ContactCardControl::update() {
    const pav::FileTransfer record = pro_lookUp();
    const bool incoming = row().message.incoming();
    pro_drawCommon(4);
    pro_setProperty("progressFromValue", 0);
    pro_setProperty("progressToValue", static_cast<unsigned>(record.totalSize()));
    pro_setProperty("progressValue", static_cast<unsigned>(record.currentSize()));
    auto* progress = pro_find<wm::rillwork::ProgressIndicator>("progressIndicator");
    if (progress) progress->setVisible(true);
    pro_setProperty("fileNameLabel", incoming ? record.suggestedFilename() : pro_lastPart(record.path()));
    if (!isParsed(m_deviceContact)) prv_showPhoto(record.path());
    pro_setProperty("percentCompleteLabel", pro_size(record.totalSize()));
    m_inviteAction->setTitle(tr("Invite To PAV"));
    m_saveToContactsAction->setTitle(tr("Save To Contacts"));
    m_viewContactAction->setTitle(tr("Open"));
    if (m_icon) m_icon->removeActionSet(m_actionSet);
    m_actionSet->setParent(this);
    m_pin.clear();
    const QString& status = record.status();
    if (status == QLatin1String("Request")) {
        pro_setProperty("titleLabel", incoming ? tr("Pending") : tr("Waiting for recipient to accept"));
    } else if (status == QLatin1String("Done")) {
        if (progress) progress->setVisible(false);
        if (incoming) {
            pro_setProperty("titleLabel", tr("Contact card received"));
            prv_applyPinRule();
            if (m_icon) m_icon->addActionSet(m_actionSet);
        } else {
            pro_setProperty("titleLabel", tr("Contact card sent"));
        }
    } else if (status == QLatin1String("Aborted")) {
        pro_setProperty(
            "titleLabel",
            incoming ? tr("Declined") : FileTransferUtil::abortReasonText(record.abortReason().toUtf8().constData()));
    } else if (status == QLatin1String("Progressing")) {
        pro_setProperty("titleLabel", incoming ? tr("Receiving contact card...") : tr("Sending contact card..."));
        pro_setProperty("percentCompleteLabel", pro_progress(record));
    }
    pro_store(record);
}

void ContactCardControl::prv_applyPinRule() {
    if (!isParsed(m_deviceContact)) return;
    const QSharedPointer<pav::ContactManager> contacts = services()->pavServices()->contactManager();
    for (const wm::pim::contacts::ContactAttribute& attribute :
         m_deviceContact.filteredAttributes(st_pinAttributeKind)) {
        if (!attribute.isValid() || attribute.subKind() != st_pinSubKind) continue;
        wm::rillwork::AbstractActionItem* first = m_actionSet->at(0);
        const bool inviteFirst = first && first->objectName() == QLatin1String(st_inviteName);
        if (contacts->pinLookupState(attribute.value()) != 0) {
            if (!inviteFirst) m_actionSet->insert(0, m_inviteAction);
            m_pin = attribute.value();
        } else if (inviteFirst && m_actionSet->remove(first)) {
            first->setParent(this);
        }
    }
}

void ContactCardControl::handleInviteToPAVTriggered() {
    PAV_USER_EVENT("inviteToPAV");
    if (m_pin.isEmpty()) return;
    wm::system::InvokeRequest request;
    request.setAction(QStringLiteral("wm.action.INVITEPAV"));
    request.setUri(QUrl(QStringLiteral("pin:") + m_pin));
    invokeOnce(request);
}

void ContactCardControl::handleSaveToContactsTriggered() {
    PAV_USER_EVENT("saveContacts");
    const QString path = fileTransfer().path();
    if (!QFile::exists(path)) return;
    const wm::pim::contacts::Contact card = parseCard(path);
    if (!isParsed(card)) return;
    wm::pim::contacts::ContactService service;
    if (!service.createContact(card, false).isValid()) return;
    m_toast.reset(new wm::system::SystemToast);
    m_toast->setBody(tr("Contact saved."));
    m_toast->show();
}

void ContactCardControl::prv_view(const QString& path) {
    wm::system::InvokeRequest request;
    request.setTarget(QStringLiteral("sys.pim.contacts.card.viewer"));
    request.setAction(QStringLiteral("wm.action.VIEW"));
    request.setUri(QUrl::fromLocalFile(path));
    invokeOnce(request);
}

void ContactCardControl::handleViewOutgoingTriggered() {
    PAV_USER_EVENT("viewOutgoingTriggered");
    if (fileTransfer().status() != QLatin1String("Done")) return;
    prv_view(fileTransfer().path());
}

void ContactCardControl::handleViewIncommingTriggered() {
    PAV_USER_EVENT("viewIncomingTriggered");
    if (fileTransfer().status() != QLatin1String("Done")) return;
    // A fresh copy under a name of its own on every open: an older file may hold another card.
    QSharedPointer<QTemporaryFile> copy(pav::FileSystemManager::createTemporaryCopy(
        fileTransfer().path(), QStringLiteral("vcf"), QStringLiteral("card_XXXXXX."),
        pav::FileSystemManager::transferDirectory(), nullptr));
    if (!copy) return;
    m_viewedCard = copy;
    prv_view(copy->fileName());
}

void ContactCardControl::handleContactIconTapped(wm::rillwork::TapEvent*) {
    const pav::FileTransfer record = pro_lookUp();
    if (record.status() != QLatin1String("Done")) return;
    pro_store(record);
    if (row().message.incoming())
        handleViewIncommingTriggered();
    else
        handleViewOutgoingTriggered();
}

}  // namespace pavui
