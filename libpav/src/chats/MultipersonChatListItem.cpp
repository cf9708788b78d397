#include "pavui/chats/MultipersonChatListItem.h"

#include "iface/ObservableMonitor.h"
#include "pav/AvatarManager.h"
#include "pav/ContactManager.h"
#include "pav/ConversationManager.h"
#include "pav/ConversationState.h"
#include "pav/FileTransferManager.h"
#include "pav/GlobalsManager.h"
#include "pav/Log.h"
#include "pav/Message.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/ChatListItem.h"
#include "pavui/ChatListItemContext.h"
#include "pavui/ChatsPageElement.h"
#include "pavui/EndChatDialog.h"
#include "pavui/FileTransferUtil.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/TimestampManager.h"
#include "pavui/UILayoutManager.h"
#include "pavui/UIStyleManager.h"
#include "pavui/UiControls.h"
#include "pavui/UiServices.h"
#include "pavui/messageStateIcon.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/TextStyle.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QUrl>

namespace pavui {

namespace {

using namespace wm::rillwork;

// formatRelativeTime's kind for chat rows.
const int st_timeFormat = 4;
const char* const st_defaultAvatar = "asset:///images/defaultAvatar.png";

void prv_quota(Control* control, float quota) {
    auto* properties = new StackLayoutProperties;
    properties->setSpaceQuota(quota);
    control->setLayoutProperties(properties);
}

ImageView* prv_avatarView(const char* name) {
    ImageView* view = UiControls::createImage(QString::fromLatin1(st_defaultAvatar), QString::fromLatin1(name));
    view->setHorizontalAlignment(HorizontalAlignment::Fill);
    view->setVerticalAlignment(VerticalAlignment::Fill);
    view->setScalingMethod(ScalingMethod::Fill);
    return view;
}

Container* prv_row(const char* name) {
    auto* container = new Container;
    if (name) container->setObjectName(QString::fromLatin1(name));
    auto* layout = new StackLayout;
    layout->setOrientation(LayoutOrientation::LeftToRight);
    container->setLayout(layout);
    return container;
}

}  // namespace

MultipersonChatListItem::MultipersonChatListItem(QSharedPointer<ChatListItemContext> context, HighlightingListItem* row)
    : RowRenderer(row), m_row(row), m_itemContext(std::move(context)) {
    m_textMonitor = pro_monitor([this] { prv_updateTexts(); });
    m_avatarMonitor = pro_monitor([this] { prv_updateAvatar(); });
    m_endChatDialog = new EndChatDialog(this);
    if (!row) return;
    auto* menu = new ContextMenuHandler(row);
    connect(menu, &ContextMenuHandler::populating, this, &MultipersonChatListItem::handleLongPressEvent);
    row->setContextMenuHandler(menu);
}

MultipersonChatListItem::~MultipersonChatListItem() = default;

void MultipersonChatListItem::setData(const QVariant& element) {
    const pav::Conversation conversation = chatsPageElementOf(element).conversation();
    if (!(conversation == m_conversation)) m_conversation = conversation;
    m_avatarMonitor->evaluate();
    m_textMonitor->evaluate();
}

QString MultipersonChatListItem::prv_name(const QString& userUri) const {
    const QSharedPointer<AllServices> services = m_itemContext ? m_itemContext->services() : nullptr;
    return services ? services->pavServices()->contactManager()->contact(userUri).name() : QString();
}

QString MultipersonChatListItem::prv_title() const {
    const QStringList& participants = m_conversation.participants();
    if (participants.isEmpty()) return tr("Empty Chat");
    QString title;
    for (int i = 0; i < participants.size() - 1; ++i) title += prv_name(participants.at(i)) + QStringLiteral(", ");
    return title + prv_name(participants.last());
}

void MultipersonChatListItem::prv_updateTexts() {
    const QSharedPointer<AllServices> services = m_itemContext ? m_itemContext->services() : nullptr;
    if (!m_row || !services) return;
    const QSharedPointer<pav::PAVServices> pav = services->pavServices();
    const QSharedPointer<pav::ConversationManager> conversations = pav->conversationManager();
    const QString uri = m_conversation.conversationUri();
    const QString title = prv_title();
    QString description;
    QUrl icon;
    qint64 timestamp = 0;
    const QString draft = conversations->conversationState(uri).unsentText();
    const pav::ConversationManager::Messages messages = conversations->messages(uri);
    const int count = messages.size();
    if (!draft.isEmpty()) {
        icon = QUrl(QString::fromLatin1(ChatListItem::st_draftIcon));
        description = draft;
        if (count > 0) m_row->setTitleBold(messages.at(count - 1).isUnread());
    } else if (count > 0) {
        const pav::Message last = messages.at(count - 1);
        icon = messageStateIcon(last, false);
        const QString sender = prv_name(last.senderUri());
        switch (last.type()) {
        case pav::MessageType::Ping: description = QCoreApplication::translate("QObject", "PING!!!"); break;
        case pav::MessageType::FileTransfer:
            description =
                FileTransferUtil::fileTransferStatusText(pav->transferManager()->fileTransfer(last.fileTransferId()));
            break;
        case pav::MessageType::ConfWeJoined: description = tr("You joined the chat."); break;
        case pav::MessageType::ConfInvited:
            if (pav->globalsManager()->isMe(m_conversation.ownerUri()) == pav::GlobalsManager::Me)
                description = tr("You invited %1 to the chat.").arg(sender);
            else
                description =
                    tr("%1 accepted your request to invite %2.").arg(prv_name(m_conversation.ownerUri()), sender);
            break;
        case pav::MessageType::ConfUserJoined: description = tr("%1 joined the chat.").arg(sender); break;
        case pav::MessageType::ConfUserLeft: description = tr("%1 left the chat.").arg(sender); break;
        default: description = last.text(); break;
        }
        m_row->setTitleBold(last.isUnread());
        timestamp = last.timestamp();
    }
    if (m_row->actionSetCount() > 0) {
        ActionSet* set = m_row->actionSetAt(0);
        set->setTitle(title);
        set->setSubtitle(description);
        if (auto* end = m_row->findChild<AbstractActionItem*>(QLatin1String(st_endChatAction)))
            end->setTitle(tr("Leave Chat"));
    }
    m_row->setTitle(title);
    m_row->setDescription(description, false);
    m_row->setMessageStatus(icon);
    m_row->setTime(services->uiServices()
                       ? services->uiServices()->timestampManager()->formatRelativeTime(timestamp, st_timeFormat)
                       : QString());
}

void MultipersonChatListItem::prv_sized(Control* control) const {
    const QSharedPointer<AllServices> services = m_itemContext->services();
    const float size = services && services->uiServices()
                           ? float(services->uiServices()->uiLayoutManager()->defaultAvatarSize())
                           : 0.0f;
    control->setMaxWidth(size);
    control->setPreferredWidth(size);
    control->setMaxHeight(size);
    control->setPreferredHeight(size);
}

Control* MultipersonChatListItem::prv_makeOne() const {
    ImageView* view = prv_avatarView("onePersonMPCAvatarImg");
    prv_sized(view);
    return view;
}

Control* MultipersonChatListItem::prv_makeEmpty() const {
    ImageView* view = prv_avatarView("emptyMPCAvatar");
    prv_sized(view);
    return view;
}

Control* MultipersonChatListItem::prv_makeTwo() const {
    Container* container = prv_row("twoPeopleAvatar");
    prv_sized(container);
    container->add(prv_avatarView("twoPeopleLeftAvatar"));
    container->add(prv_avatarView("twoPeopleRightAvatar"));
    return container;
}

Control* MultipersonChatListItem::prv_makeThree() const {
    Container* container = prv_row("threePeopleAvatar");
    prv_sized(container);
    container->add(prv_avatarView("threePeopleLeftAvatar"));
    Container* column = UiControls::createFillContainer();
    column->add(prv_avatarView("threePeopleTopRightAvatar"));
    column->add(prv_avatarView("threePeopleBotomRightAvatar"));
    container->add(column);
    return container;
}

Control* MultipersonChatListItem::prv_makeFour() const {
    auto* container = new Container;
    container->setObjectName(QStringLiteral("fourPeopleAvatar"));
    container->setLayout(new StackLayout);
    prv_sized(container);
    Container* upper = prv_row(nullptr);
    Container* lower = prv_row(nullptr);
    for (Container* row : {upper, lower}) {
        row->setHorizontalAlignment(HorizontalAlignment::Fill);
        prv_quota(row, 1);
        container->add(row);
    }
    upper->setVerticalAlignment(VerticalAlignment::Top);
    lower->setVerticalAlignment(VerticalAlignment::Center);
    for (const char* name : {"fourPeopleTopLeftAvatar", "fourPeopleTopRightAvatar"}) {
        ImageView* view = prv_avatarView(name);
        prv_quota(view, 1);
        upper->add(view);
    }
    ImageView* bottomLeft = prv_avatarView("fourPeopleBottomLeftAvatar");
    prv_quota(bottomLeft, 1);
    lower->add(bottomLeft);
    Container* cell = UiControls::createDockContainer(QString());
    const QSharedPointer<AllServices> services = m_itemContext->services();
    if (services && services->uiServices())
        cell->setBackground(QVariant::fromValue(services->uiServices()->uiStyleManager()->containerColor()));
    cell->setVerticalAlignment(VerticalAlignment::Fill);
    cell->setHorizontalAlignment(HorizontalAlignment::Center);
    prv_quota(cell, 1);
    ImageView* bottomRight = prv_avatarView("fourPeopleBottomRightAvatar");
    prv_quota(bottomRight, 1);
    cell->add(bottomRight);
    Label* count = UiControls::createLabel(QStringLiteral("numMembers2"));
    count->setTextFormat(TextFormat::Plain);
    count->textStyle()->setColor(Color::Black);
    count->textStyle()->setFontSize(FontSize::Small);
    count->textStyle()->setTextAlign(2);
    count->setHorizontalAlignment(HorizontalAlignment::Right);
    count->setVerticalAlignment(VerticalAlignment::Bottom);
    cell->add(count);
    lower->add(cell);
    return container;
}

void MultipersonChatListItem::prv_ensureAvatar(const char* name, Control* (MultipersonChatListItem::*make)() const) {
    if (m_row->findChild<Control*>(QLatin1String(name))) return;
    m_row->setAvatarControl((this->*make)());
}

void MultipersonChatListItem::prv_putAvatar(int participant, const char* viewName) {
    const QSharedPointer<AllServices> services = m_itemContext->services();
    const pav::AvatarManager::ImagePtr image =
        services->pavServices()->avatarManager()->getAvatar(m_conversation.participants().value(participant));
    if (!image || image->isNull()) return;
    if (auto* view = m_row->findChild<ImageView*>(QLatin1String(viewName))) view->setImage(*image);
}

void MultipersonChatListItem::prv_updateAvatar() {
    if (!m_row || !m_itemContext || !m_itemContext->services() || m_conversation.conversationUri().isEmpty()) return;
    const int n = m_conversation.participants().size();
    if (n == 0) {
        prv_ensureAvatar("emptyMPCAvatar", &MultipersonChatListItem::prv_makeEmpty);
    } else if (n == 1) {
        prv_ensureAvatar("onePersonMPCAvatarImg", &MultipersonChatListItem::prv_makeOne);
        prv_putAvatar(0, "onePersonMPCAvatarImg");
    } else if (n == 2) {
        prv_ensureAvatar("twoPeopleAvatar", &MultipersonChatListItem::prv_makeTwo);
        prv_putAvatar(0, "twoPeopleLeftAvatar");
        prv_putAvatar(1, "twoPeopleRightAvatar");
    } else if (n == 3) {
        prv_ensureAvatar("threePeopleAvatar", &MultipersonChatListItem::prv_makeThree);
        prv_putAvatar(0, "threePeopleLeftAvatar");
        prv_putAvatar(1, "threePeopleTopRightAvatar");
        prv_putAvatar(2, "threePeopleBotomRightAvatar");
    } else {
        prv_ensureAvatar("fourPeopleAvatar", &MultipersonChatListItem::prv_makeFour);
        prv_putAvatar(0, "fourPeopleTopLeftAvatar");
        prv_putAvatar(1, "fourPeopleTopRightAvatar");
        prv_putAvatar(2, "fourPeopleBottomLeftAvatar");
        auto* last = m_row->findChild<ImageView*>(QStringLiteral("fourPeopleBottomRightAvatar"));
        auto* count = m_row->findChild<Label*>(QStringLiteral("numMembers2"));
        if (last) last->setVisible(n == 4);
        if (count) {
            count->setVisible(n > 4);
            count->setText(n > 99 ? QStringLiteral(" ") : QString::number(n));
        }
        if (n == 4) prv_putAvatar(3, "fourPeopleBottomRightAvatar");
    }
}

void MultipersonChatListItem::handleLongPressEvent(ContextMenuShowingEvent*) {
    PAV_USER_EVENT("handleLongPressEvent");
    if (!m_row) return;
    if (m_row->actionSetCount() == 0) {
        auto* set = new ActionSet;
        auto* end = new DeleteActionItem(set);
        end->setObjectName(QLatin1String(st_endChatAction));
        connect(end, &AbstractActionItem::triggered, this, &MultipersonChatListItem::handleEndChat);
        set->add(end);
        m_row->addActionSet(set);
    }
    m_textMonitor->evaluate();
}

void MultipersonChatListItem::handleEndChat() {
    PAV_USER_EVENT("endChat");
    if (m_itemContext && m_itemContext->services() && !m_conversation.conversationUri().isEmpty())
        m_endChatDialog->ask(m_itemContext->activityContext(), m_itemContext->services(), m_conversation);
}

}  // namespace pavui
