#include "pavui/bubbles/textBubbleLayout.h"

#include "pavui/AllServices.h"
#include "pavui/UILayoutManager.h"
#include "pavui/UIStyleManager.h"
#include "pavui/UiControls.h"
#include "pavui/UiServices.h"
#include "pavui/listSupport.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/TextStyle.h"

namespace pavui {

namespace {

const int st_fontSize = 100;
const int st_verticalAlignment = 2;
const int st_activeTextAndEmoticons = 5;
const int st_scaleToFit = 1;

}  // namespace

MessageParts::MessageParts(wm::rillwork::Container* root) {
    if (!root) return;
    avatarContainer = root->findChild<wm::rillwork::Container*>(QStringLiteral("avatarContainer"));
    background = root->findChild<wm::rillwork::ImageView*>(QStringLiteral("background"));
    content = root->findChild<wm::rillwork::Container*>(QStringLiteral("content"));
    statusIcon = root->findChild<wm::rillwork::ImageView*>(QStringLiteral("statusIcon"));
}

wm::rillwork::Label* createBubbleLabel() {
    auto* label = new wm::rillwork::Label;
    label->textStyle()->setBase(wm::rillwork::SystemDefaults::titleText());
    label->textStyle()->setFontSize(st_fontSize);
    label->setMultiline(true);
    label->setLeftMargin(0);
    label->setRightMargin(0);
    label->setTopMargin(0);
    label->setBottomMargin(0);
    label->setVerticalAlignment(st_verticalAlignment);
    label->content()->setFlags(st_activeTextAndEmoticons);
    label->setTextFormat(wm::rillwork::TextFormat::Plain);
    return label;
}

wm::rillwork::Label* contentLabel(QPointer<wm::rillwork::Label>& label, wm::rillwork::Container* content,
                                  QObject* owner) {
    if (label) return label;
    label = createBubbleLabel();
    if (content)
        content->add(label);
    else
        label->setParent(owner);
    return label;
}

wm::rillwork::Color bubbleTextColor(const AllServices& services, int messageType) {
    return messageTextPaint(messageType, *services.uiServices()->uiStyleManager());
}

void setBubbleMetrics(wm::rillwork::Container* root, MessageSection::Type section, bool incoming, bool avatarSwitch,
                      const UILayoutManager& layout) {
    if (!root) return;
    root->setProperty("isIncoming", incoming);
    root->setProperty("bubbleTopPadding", bubbleTopPadding(section, layout));
    root->setProperty("bubbleBottomPadding", bubbleBottomPadding(section, layout));
    root->setProperty("bottomPadding", bubbleBottomSpacing(section));
    root->setProperty("messageContainerLeftPadding", bubbleAvatarIndent(section, avatarSwitch, incoming, layout));
}

wm::rillwork::ImageView* showHeaderAvatar(QPointer<wm::rillwork::ImageView>& view,
                                          wm::rillwork::Container* avatarContainer, bool incoming,
                                          const UILayoutManager& layout) {
    if (!view) {
        view = new wm::rillwork::ImageView;
        view->setPreferredWidth(float(layout.bubbleAvatarSize()));
        view->setPreferredHeight(float(layout.bubbleAvatarSize()));
        view->setScalingMethod(st_scaleToFit);
    }
    if (avatarContainer) {
        avatarContainer->setLeftPadding(incoming ? 20 : 0);
        avatarContainer->setRightPadding(incoming ? 0 : 14);
        if (avatarContainer->indexOf(view) < 0) avatarContainer->add(view);
    }
    return view;
}

void removeHeaderAvatar(QPointer<wm::rillwork::ImageView>& view, wm::rillwork::Container* avatarContainer) {
    if (avatarContainer) {
        avatarContainer->setLeftPadding(0);
        avatarContainer->setRightPadding(0);
        if (view) avatarContainer->remove(view);
    }
    delete view.data();
}

void highlightBubble(wm::rillwork::ContextMenuVisualState::Type state, QPointer<wm::rillwork::Container>& highlight,
                     wm::rillwork::Container* content, wm::rillwork::Label* label,
                     const wm::rillwork::Color& textColor) {
    if (state == wm::rillwork::ContextMenuVisualState::VisibleCompact) {
        if (content && !highlight) {
            highlight = UiControls::createHighlight();
            content->insert(0, highlight);
        }
        if (label) label->textStyle()->setColor(wm::rillwork::Color::White);
    } else if (state == wm::rillwork::ContextMenuVisualState::Hidden) {
        if (content && highlight) content->remove(highlight);
        delete highlight.data();
        if (label) label->textStyle()->setColor(textColor);
    }
}

}  // namespace pavui
