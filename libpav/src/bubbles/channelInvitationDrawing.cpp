#include "pavui/bubbles/channelInvitationDrawing.h"

#include "pav/ChannelImageManager.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "pavui/bubbles/BubbleElement.h"
#include "pavui/bubbles/bubbleImages.h"
#include "pavui/messageStateIcon.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"

namespace pavui::channelInvitation {

namespace {

const int st_shortTime = 1;

template <class T>
T* find(wm::rillwork::Control* bubble, const char* name) {
    return bubble->findChild<T*>(QLatin1String(name));
}

void setText(wm::rillwork::Control* bubble, const char* name, const QString& text) {
    if (auto* label = find<wm::rillwork::Label>(bubble, name)) label->setText(text);
}

}  // namespace

void loadDocument(wm::rillwork::CustomControl* bubble, const QString& name) {
    if (auto* root =
            QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(QStringLiteral("asset:///") + name))
        bubble->setRoot(root);
}

void draw(wm::rillwork::Control* bubble, const AllServices& services, const BubbleElement& row, const Drawn& drawn,
          bool incoming) {
    setText(bubble, "contact", row.senderName);
    setText(bubble, "inviteMessageLabel", drawn.inviteText);
    setText(bubble, "channelNameLabel", drawn.channelName);
    if (auto* avatar = find<wm::rillwork::ImageView>(bubble, "channelAvatarIcon")) {
        const QSharedPointer<pav::ChannelImageManager> images = services.pavServices()->channelImageManager();
        const pav::ChannelImageManager::ImagePtr image = images ? images->channelImage(drawn.channelUri) : nullptr;
        if (image)
            avatar->setImage(*image);
        else
            avatar->resetImage();
    }
    if (auto* description = find<wm::rillwork::Label>(bubble, "channelDescriptionLabel")) {
        description->setText(drawn.description);
        description->setVisible(!drawn.description.isEmpty());
    }
    if (auto* background = find<wm::rillwork::ImageView>(bubble, "background"))
        background->setImage(incoming ? coloredBubbleImage(row.section, row.colorIndex)
                                      : bubbleImage(row.section, false));
    if (auto* header = find<wm::rillwork::Container>(bubble, "header"))
        header->setVisible(row.flags & BubbleElement::st_headerFlag);
    setText(bubble, "timestamp",
            services.uiServices()->timestampManager()->formatRelativeTime(row.message.timestamp(), st_shortTime));
    if (auto* status = find<wm::rillwork::ImageView>(bubble, "statusIcon"))
        status->setImageSource(messageStateIcon(row.message.type(), row.message.status(), incoming,
                                                !(row.flags & BubbleElement::st_conferenceFlag)));
}

}  // namespace pavui::channelInvitation
