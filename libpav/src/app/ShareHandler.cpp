#include "pavui/app/ShareHandler.h"

#include "iface/RunUntilTrue.h"
#include "iface/Scheduler.h"
#include "pav/ChannelManager.h"
#include "pav/Conversation.h"
#include "pav/ConversationManager.h"
#include "pav/FileSystemManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pav_ccl/PAVCcl.h"
#include "pav_ccl/PAVCclEventAttributes.h"
#include "pavui/AllServices.h"
#include "pavui/ContactPickerSingleSheet.h"
#include "pavui/NavigationCard.h"
#include "pavui/PageToActivityAdapter.h"
#include "pavui/SmartTextArea.h"
#include "pavui/channels/ChannelPickerViewer.h"
#include "pavui/channels/ComposeChannelUpdate.h"
#include "pavui/chats/ConversationPane.h"
#include "pavui/groups/GroupConversationPane.h"
#include "pavui/groups/GroupDiscussionPickerViewer.h"
#include "pavui/groups/GroupPickerViewer.h"
#include "pavui/groups/GroupPictureShareInfoSheet.h"
#include "platform/sysroot/sysroot.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMetaEnum>
#include <QtCore/QTemporaryDir>

namespace pavui {
ShareHandler::ShareHandler(QSharedPointer<AllServices> services, QSharedPointer<CardCallbacks> callbacks,
                           NavigationCard* card, ClockFactory clocks)
    : QObject(card),
      m_services(std::move(services)),
      m_card(card),
      m_callbacks(std::move(callbacks)),
      m_clocks(clocks ? std::move(clocks) : ClockFactory(&iface::createTimerScheduler)) {}

ShareHandler::~ShareHandler() = default;

QString ShareHandler::sharedText() const {
    const QString description = m_metadata.value(QStringLiteral("description")).toString();
    if (!description.isEmpty()) return description;
    const QString uri = m_uri.toString();
    if (!uri.isEmpty() && !uri.toLower().startsWith(QLatin1String("data://local"))) return uri;
    return QString::fromUtf8(m_data);
}

bool ShareHandler::invoke(const wm::system::InvokeRequest& request) {
    m_uri = request.uri();
    m_data = request.data();
    m_action = request.action();
    m_mimeType = request.mimeType();
    m_target = request.target();
    m_source = request.source().installId();
    m_metadata = request.metadata();

    if (m_uri.isLocalFile()) {
        m_type = FILE;
        m_fileUrl = m_uri;
    } else if (m_mimeType.startsWith(QLatin1String("application/maps"))) {
        m_type = LOCATION;
    } else if (m_mimeType.startsWith(QLatin1String("text/plain")) ||
               m_mimeType == QLatin1String("application/vnd.wintermoss.string.address") ||
               m_uri.scheme().startsWith(QLatin1String("http"))) {
        m_type = TEXT;
    } else {
        m_type = DATA;
    }

    const QSharedPointer<iface::Scheduler> timer = m_clocks();
    timer->connectTimeout(this, &ShareHandler::recordCclStats);
    timer->start(st_metricsDelayMs);
    m_metricsTimers << timer;

    if (m_target == QLatin1String("sys.wmgroups.sharehandler")) {
        PAV_LOG(pav::LogFilter::Info) << "Opening group picker";
        auto* picker =
            new GroupPickerViewer(PageContext{m_card->navigationContext(), m_card->activityContext(), m_services});
        connect(picker, &GroupPickerViewer::groupSelected, this, &ShareHandler::onPAVGroupSelectedCard);
        connect(picker, &GroupPickerViewer::onCanceled, this, &ShareHandler::handleSheetClosed);
        m_picker = picker;
        m_card->navigationContext()->push(picker, false, false);
    } else if (m_target == QLatin1String("sys.pav.channels.sharehandler")) {
        new iface::RunUntilTrue([this] { return prv_waitForChannelList(); }, this);
    } else if (m_action == QLatin1String("wm.action.COMPOSE")) {
        prv_openContactPicker(true);
    } else if (m_action == QLatin1String("wm.action.SHARE")) {
        prv_openContactPicker(false);
    } else {
        PAV_LOG(pav::LogFilter::Warning) << "no valid action";
        return false;
    }
    return true;
}

void ShareHandler::prv_openContactPicker(bool compose) {
    auto* sheet = new ContactPickerSingleSheet(m_services);
    auto* adapter = new PageToActivityAdapter(sheet->page(), m_card->navigationContext(), m_card->activityContext());
    connect(
        sheet, &ContactPickerSingleSheet::contactSelected, this,
        compose ? &ShareHandler::onPAVContactSelectedForComposeCard : &ShareHandler::onPAVContactSelectedForShareCard);
    connect(sheet, &ContactPickerSingleSheet::onCanceled, this, &ShareHandler::handleSheetClosed);
    m_picker = adapter;
    m_card->navigationContext()->push(adapter, false, false);
}

void ShareHandler::handleSheetClosed() {
    PAV_LOG(pav::LogFilter::Info) << "Sheet closed. Card done for uri:" << m_uri;
    m_card->sendDone(QStringLiteral("closed"));
}

ConversationPane* ShareHandler::prv_openChatWithContact(const QString& uri) {
    const pav::Conversation conversation =
        m_services->pavServices()->conversationManager()->conversationWithContact(uri);
    const SpNavigationContext navigation = m_card->navigationContext();
    ConversationPane* pane = ConversationPane::create(PageContext{navigation, m_card->activityContext(), m_services},
                                                      m_callbacks->viewProfile, m_callbacks->paneOpeners(),
                                                      conversation.conversationUri(), false, false);
    navigation->replaceTop(pane, true);
    return pane;
}

void ShareHandler::onPAVContactSelectedForComposeCard(QString uri) {
    PAV_USER_EVENT("pavContactSelectedForComposeCard");
    if (uri.isEmpty()) {
        handleSheetClosed();
        return;
    }
    prv_openChatWithContact(uri);
}

void ShareHandler::onPAVContactSelectedForShareCard(QString uri) {
    if (uri.isEmpty()) {
        handleSheetClosed();
        return;
    }
    switch (m_type) {
    case FILE: {
        const QPointer<ConversationPane> pane(prv_openChatWithContact(uri));
        new iface::RunUntilTrue([this, pane, uri] { return prv_startFileTransfer(pane, uri); }, this);
        break;
    }
    case TEXT:
    case DATA: prv_openChatWithContact(uri)->setInputText(sharedText()); break;
    case LOCATION: break;
    }
}

bool ShareHandler::prv_fileUsable() const {
    const QFileInfo file(m_fileUrl.toLocalFile());
    return file.isFile() && file.isReadable();
}

bool ShareHandler::prv_startFileTransfer(QPointer<ConversationPane> pane, const QString& contactUri) {
    const pav::Conversation conversation =
        m_services->pavServices()->conversationManager()->conversationWithContact(contactUri);
    if (conversation.participants().isEmpty()) {
        PAV_LOG(pav::LogFilter::Info) << "Participants list is empty for conversation with contact " << contactUri;
        return false;
    }
    const QString path = m_fileUrl.toLocalFile();
    if (!pane) return true;
    if (!prv_fileUsable()) {
        PAV_LOG(pav::LogFilter::Warning) << "Shared file is not a readable file:" << path;
        return true;
    }
    PAV_LOG(pav::LogFilter::Info) << "Initiating transfer of " << path << " for conversation id "
                                  << conversation.conversationUri() << " with contact " << contactUri;
    pane->stageAttachment(m_mimeType.startsWith(QLatin1String("image")), prv_readableByTheCore(path));
    return true;
}

QString ShareHandler::prv_readableByTheCore(const QString& path) {
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    const auto inside = [&canonical](const QString& folder) {
        const QString root = QFileInfo(folder).canonicalFilePath();
        return !root.isEmpty() && canonical.startsWith(root + QLatin1Char('/'));
    };
    const QString removable = QString::fromStdString(zel::sysroot::path("/accounts/1000/removable"));
    if (!file.isSymLink() && (inside(pav::FileSystemManager::transferDirectory()) ||
                              inside(pav::FileSystemManager::sharedRoot()) || inside(removable)))
        return path;
    QTemporaryDir folder(pav::FileSystemManager::transferDirectory() + QStringLiteral("/share-XXXXXX"));
    const QString copy = folder.path() + QLatin1Char('/') + file.fileName();
    if (!folder.isValid() || !QFile::copy(canonical, copy)) {
        PAV_LOG(pav::LogFilter::Warning) << "Shared file could not be staged for sending:" << path;
        return path;
    }
    folder.setAutoRemove(false);
    return copy;
}

void ShareHandler::onPAVGroupSelectedCard(pav::Group group) {
    PAV_USER_EVENT("pavGroupSelectedCard");
    prv_shareToGroup(group.uri(), QString());
}

void ShareHandler::onGroupDiscussionSelectedForCard(QString groupUri, QVariantMap map) {
    PAV_USER_EVENT("groupDiscussionSelectedForCard");
    prv_shareToGroup(groupUri, map.value(QStringLiteral("groupConversationUri")).toString());
    if (m_picker) m_card->navigationContext()->performPop(m_picker);
}

void ShareHandler::prv_shareToGroup(const QString& groupUri, const QString& discussionUri) {
    const SpNavigationContext navigation = m_card->navigationContext();
    if (m_type == FILE) {
        if (!prv_fileUsable()) {
            PAV_LOG(pav::LogFilter::Warning) << "Shared file is not a readable file:" << m_fileUrl.toLocalFile();
            return;
        }
        auto* sheet = new GroupPictureShareInfoSheet(m_services, m_card->activityContext(), m_fileUrl.toLocalFile(),
                                                     groupUri, this);
        m_card->onFirstPagePushed();
        sheet->connectClosed({this, &ShareHandler::handleSheetClosed});
    } else if (m_type == TEXT && discussionUri.isEmpty()) {
        auto* viewer = new GroupDiscussionPickerViewer(m_services, groupUri, true);
        viewer->setParent(this);
        m_card->onFirstPagePushed();
        viewer->setVisible(true);
        connect(viewer, &GroupDiscussionPickerViewer::discussionSelected, this,
                &ShareHandler::onGroupDiscussionSelectedForCard);
        connect(viewer, &GroupDiscussionPickerViewer::onCanceled, this, &ShareHandler::handleSheetClosed);
    } else if (m_type == TEXT) {
        ProfileBannerForGroup* banner = m_callbacks->createGroupProfileBanner
                                            ? m_callbacks->createGroupProfileBanner(navigation, groupUri)
                                            : nullptr;
        auto* pane =
            new GroupConversationPane(PageContext{navigation, m_card->activityContext(), m_services}, discussionUri,
                                      banner, m_callbacks->viewProfile, m_callbacks->paneOpeners());
        navigation->push(pane, true, false);
        pane->setText(sharedText());
    }
}

bool ShareHandler::prv_waitForChannelList() {
    PAV_USER_EVENT("waitForChannelList");
    const QSharedPointer<pav::ChannelManager> channels = m_services->pavServices()->channelManager();
    if (channels->isLoadingChannels()) return false;
    const pav::ChannelManager::Channels list = channels->channelList();
    if (list.size() == 1) {
        prv_shareToChannel(list.at(0).uri());
    } else if (list.size() > 1) {
        PAV_USER_EVENT("Opening channel picker");
        auto* picker =
            new ChannelPickerViewer(PageContext{m_card->navigationContext(), m_card->activityContext(), m_services});
        connect(picker, &ChannelPickerViewer::channelSelected, this, &ShareHandler::onPAVChannelSelectedCard);
        connect(picker, &ChannelPickerViewer::onCanceled, this, &ShareHandler::handleSheetClosed);
        m_picker = picker;
        m_card->navigationContext()->push(picker, false, false);
    }
    return true;
}

void ShareHandler::onPAVChannelSelectedCard(pav::Channel channel) { prv_shareToChannel(channel.uri()); }

void ShareHandler::prv_shareToChannel(const QString& channelUri) {
    PAV_USER_EVENT("doShareToChannel");
    auto* composer = new ComposeChannelUpdate(channelUri, m_services, m_card->activityContext(), nullptr);
    if (m_type == FILE) {
        if (prv_fileUsable())
            composer->attachFile(m_fileUrl.toLocalFile());
        else
            PAV_LOG(pav::LogFilter::Warning) << "Shared file is not a readable file:" << m_fileUrl.toLocalFile();
    } else if (m_type == TEXT) {
        composer->setContent(sharedText());
    }
    m_card->onFirstPagePushed();
    composer->connectClosed({this, &ShareHandler::handleSheetClosed});
}

void ShareHandler::recordCclStats() {
    pav_ccl::PAVCclEventAttributes attributes;
    attributes.add(QStringLiteral("action"), m_action);
    attributes.add(QStringLiteral("target"), m_target);
    attributes.add(QStringLiteral("source"), m_source);
    attributes.add(QStringLiteral("mimeType"), m_mimeType);
    attributes.add(QStringLiteral("shareType"), QString::fromLatin1(QMetaEnum::fromType<Type>().valueToKey(m_type)));
    pav_ccl::PAVCcl(QString()).logCustomEvent(QStringLiteral("onInvoke"), attributes);
}

}  // namespace pavui
