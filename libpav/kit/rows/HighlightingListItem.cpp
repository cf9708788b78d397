#include "pavui/HighlightingListItem.h"

#include "pavui/UILayoutManager.h"
#include "pavui/UIStyleManager.h"
#include "pavui/UiControls.h"
#include "platform/rillwork/Animations.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/TextStyle.h"

namespace pavui {
namespace {

using namespace wm::rillwork;

const int st_contentFlags = 6;
const char st_busyIcon[] = "asset:///images/message_states/busy.png";
const char st_activeHighlight[] = "asset:///images/listitem/core_listitem_active_9slice.amd";
const char st_pressedHighlight[] = "asset:///images/listitem/core_listitem_pressed_9slice.amd";
const float st_highlightOpacity = 0.9f;
const int st_fadeMs = 150;
const Color st_otherAppTextColor = Color::fromARGB(0xFF4A4A4A);

void prv_setSpaceQuota(Control* control, float quota) {
    auto* properties = new StackLayoutProperties;
    properties->setSpaceQuota(quota);
    control->setLayoutProperties(properties);
}

Container* prv_column() {
    Container* column = UiControls::createFillContainer();
    column->setLayout(new StackLayout);
    return column;
}

// The highlight image in its layer, unless one is there already; null when it was.
ImageView* prv_addHighlight(Container* layer, QPointer<ImageView>& highlight, const char* url,
                            const QString& objectName) {
    if (highlight) return nullptr;
    highlight = UiControls::createFillImage(QString::fromLatin1(url), objectName);
    layer->add(highlight);
    return highlight;
}

}  // namespace

HighlightingListItem::HighlightingListItem(QSharedPointer<UILayoutManager> layout, QSharedPointer<UIStyleManager> style,
                                           bool compact, QObject* parent)
    : CustomControl(parent), m_layout(std::move(layout)), m_style(std::move(style)) {
    prv_build(compact);
}

HighlightingListItem::~HighlightingListItem() = default;

void HighlightingListItem::prv_build(bool compact) {
    const int leadingWidth = compact ? m_layout->messageStateIconWidth() : m_layout->defaultPadding();

    m_title = prv_label(QStringLiteral("name"), FontSize::Medium);
    m_title->setHorizontalAlignment(HorizontalAlignment::Left);
    prv_setSpaceQuota(m_title, 1);
    m_title->textStyle()->setColor(m_style->primaryTextColor());
    m_titleRow = UiControls::createRowContainer();
    m_titleRow->add(prv_spacer(leadingWidth));
    m_titleRow->add(m_title);

    m_statusRow = UiControls::createRowContainer();
    m_statusRow->setVerticalAlignment(VerticalAlignment::Center);
    m_statusRow->add(prv_spacer(leadingWidth));

    Container* textColumn = prv_column();
    textColumn->setVerticalAlignment(VerticalAlignment::Bottom);
    prv_setSpaceQuota(textColumn, 1);
    textColumn->setRightPadding(m_layout->defaultPadding());
    textColumn->add(m_titleRow);
    textColumn->add(m_statusRow);

    m_avatar = UiControls::createImage(QString(), QStringLiteral("avatar"));
    m_avatar->setVerticalAlignment(VerticalAlignment::Top);
    m_avatar->setHorizontalAlignment(HorizontalAlignment::Fill);
    m_avatar->setScalingMethod(ScalingMethod::Fill);
    prv_setSpaceQuota(m_avatar, -1);
    m_avatar->setPreferredWidth(m_layout->defaultAvatarSize());
    m_avatar->setPreferredHeight(m_layout->defaultAvatarSize());
    m_avatarContainer = UiControls::createDockContainer(QStringLiteral("avatarContainer"));
    m_avatarContainer->add(m_avatar);

    m_contentRow = UiControls::createRowContainer();
    m_contentRow->add(m_avatarContainer);
    m_contentRow->add(textColumn);

    m_highlightContainer = UiControls::createDockContainer(QStringLiteral("highlightContainer"));
    m_pressedHighlightContainer = UiControls::createDockContainer(QStringLiteral("pressedHighlightContainer"));
    Container* layers = UiControls::createDockContainer(QString());
    layers->add(m_highlightContainer);
    layers->add(m_pressedHighlightContainer);
    layers->add(m_contentRow);

    Container* outer = prv_column();
    outer->add(layers);
    outer->add(UiControls::createLine(m_style->separatorColor(), 2));
    setRoot(outer);
}

Label* HighlightingListItem::prv_label(const QString& objectName, int fontSize) {
    Label* label = UiControls::createLabel(objectName);
    // Names, messages and statuses come from other users: never markup.
    label->setTextFormat(TextFormat::Plain);
    label->textStyle()->setFontSize(fontSize);
    return label;
}

Container* HighlightingListItem::prv_spacer(int width) const { return UiControls::createFixedWidthContainer(width); }

void HighlightingListItem::setTitle(const QString& text) { m_title->setText(text); }

void HighlightingListItem::setTitleBold(bool bold) {
    m_title->textStyle()->setFontWeight(bold ? FontWeight::Bold : FontWeight::Normal);
}

void HighlightingListItem::setTitleMultiline(bool multiline) { m_title->setMultiline(multiline); }

void HighlightingListItem::setTitleFormat(int format) { m_title->setTextFormat(format); }

void HighlightingListItem::setIconSource(const QUrl& url) {
    if (m_avatar) m_avatar->setImageSource(url);
}

void HighlightingListItem::setImage(const Image& image) {
    if (!m_avatar) return;
    m_avatar->setImage(image);
    if (image.isNull()) m_avatar->setImageSource(QUrl());
}

void HighlightingListItem::setAvatarControl(Control* control) { UiControls::replaceFirst(m_avatarContainer, control); }

void HighlightingListItem::updateAvatar(const QVariant& value) {
    if (m_avatarUpdater) m_avatarUpdater(value);
}

void HighlightingListItem::setTime(const QString& text) {
    if (!m_time) {
        m_time = prv_label(QStringLiteral("time"), FontSize::XXSmall);
        m_time->setLeftMargin(m_layout->defaultPadding());
        m_time->setHorizontalAlignment(HorizontalAlignment::Center);
        m_time->textStyle()->setColor(m_style->timestampTextColor());
        m_titleRow->add(m_time);
    }
    m_time->setText(text);
}

void HighlightingListItem::setBottomRightText(const QString& text, bool isApplicationText) {
    if (!m_bottomRightText) {
        m_bottomRightText = prv_label(QStringLiteral("tpaText"), FontSize::XXSmall);
        m_bottomRightText->setHorizontalAlignment(HorizontalAlignment::Fill);
        m_bottomRightText->textStyle()->setBase(SystemDefaults::subtitleText());
        m_bottomRightText->textStyle()->setFontWeight(FontWeight::Bold);
        auto* tap = new TapHandler;
        connect(tap, &TapHandler::tapped, this, &HighlightingListItem::onBottomRightTextTapped);
        m_bottomRightText->addGestureHandler(tap);
        m_statusRow->add(m_bottomRightText);
        if (m_descriptionBlock) prv_setSpaceQuota(m_descriptionBlock, -1);
    }
    m_bottomRightText->textStyle()->setColor(isApplicationText ? m_style->tpaTextColor() : st_otherAppTextColor);
    m_bottomRightText->setText(text);
}

void HighlightingListItem::prv_ensureDescription() {
    if (m_description) return;
    m_description = prv_label(QStringLiteral("description"), FontSize::XSmall);
    m_description->setHorizontalAlignment(HorizontalAlignment::Fill);
    m_description->content()->setFlags(st_contentFlags);
    m_descriptionBlock = UiControls::createFillContainer();
    prv_setSpaceQuota(m_descriptionBlock, 1);
    m_descriptionBlock->add(m_description);
    // Before the right-aligned text when that came first.
    m_statusRow->insert(1, m_descriptionBlock);
}

void HighlightingListItem::setDescription(const QString& text, bool isError) {
    prv_ensureDescription();
    m_description->textStyle()->setColor(isError ? Color::Red : m_style->secondaryTextColor());
    m_description->setVisible(!text.isEmpty());
    m_description->setText(text);
}

void HighlightingListItem::setFontSizes(int titleSize, int descriptionSize) {
    m_title->textStyle()->setFontSize(titleSize);
    if (!m_description) setDescription(QString(), false);
    m_description->textStyle()->setFontSize(descriptionSize);
}

void HighlightingListItem::setMessageStatus(const QUrl& iconUrl) {
    if (iconUrl.isEmpty()) {
        UiControls::replaceFirst(m_statusRow, prv_spacer(m_layout->messageStateIconWidth()));
        return;
    }
    if (m_statusIcon) {
        m_statusIcon->setImageSource(iconUrl);
        return;
    }
    m_statusIcon = UiControls::createIcon(iconUrl.toString(), QStringLiteral("messageStatus"));
    UiControls::replaceFirst(m_statusRow, m_statusIcon);
}

void HighlightingListItem::setBusy(bool busy) {
    if (busy && !m_busyIcon) {
        m_busyIcon = UiControls::createIcon(QString::fromLatin1(st_busyIcon), QStringLiteral("busy"));
        UiControls::replaceFirst(m_titleRow, m_busyIcon);
    } else if (!busy && m_busyIcon) {
        UiControls::replaceFirst(m_titleRow, prv_spacer(m_layout->messageStateIconWidth()));
    }
}

void HighlightingListItem::setActionIcon(const QUrl& url) {
    if (m_actionIcon) {
        m_actionIcon->setImageSource(url);
        return;
    }
    m_actionIcon = UiControls::createIcon(url.toString(), QStringLiteral("actionIcon"));
    m_actionIcon->setHorizontalAlignment(HorizontalAlignment::Center);
    m_actionIcon->setVerticalAlignment(VerticalAlignment::Bottom);
    m_actionIcon->setLeftMargin(m_layout->defaultPadding());
    // Before the chevron when that came first.
    m_contentRow->insert(m_expandContainer ? m_contentRow->indexOf(m_expandContainer) : -1, m_actionIcon);
    m_contentRow->setRightPadding(m_layout->defaultPadding());
}

void HighlightingListItem::setExpandable(bool collapsed, bool show) {
    if (!show) {
        delete m_expandContainer;
        m_expandButton = nullptr;
        return;
    }
    if (!m_expandContainer) {
        m_expandContainer = new Container;
        m_expandContainer->setObjectName(QStringLiteral("expandIconContainer"));
        m_expandContainer->setLeftPadding(m_layout->defaultPadding());
        m_expandContainer->setRightPadding(m_layout->defaultPadding());
        m_expandButton = new ImageButton;
        m_expandButton->setVerticalAlignment(VerticalAlignment::Bottom);
        m_expandButton->setHorizontalAlignment(HorizontalAlignment::Right);
        connect(m_expandButton, &ImageButton::clicked, this, &HighlightingListItem::onExpandCollapseTapped);
        m_expandContainer->add(m_expandButton);
        m_contentRow->add(m_expandContainer);
    }
    const QString direction = collapsed ? QStringLiteral("down") : QStringLiteral("up");
    m_expandButton->setDefaultImageSource(QUrl(QStringLiteral("asset:///images/chevron_%1_large.png").arg(direction)));
    m_expandButton->setPressedImageSource(
        QUrl(QStringLiteral("asset:///images/chevron_%1_pressed_large.png").arg(direction)));
}

void HighlightingListItem::onBottomRightTextTapped(TapEvent*) { emit bottomRightTextTapped(); }

void HighlightingListItem::onExpandCollapseTapped() { emit expandCollapseTapped(); }

void HighlightingListItem::highlightText() {
    const Color color = m_style->highlightTextColor();
    prv_setTextColors(color, color, color);
}

void HighlightingListItem::prv_setTextColors(const Color& title, const Color& time, const Color& description) {
    m_title->textStyle()->setColor(title);
    if (m_time) m_time->textStyle()->setColor(time);
    if (m_description) m_description->textStyle()->setColor(description);
}

void HighlightingListItem::select(bool selected) {
    if (!selected) {
        m_highlightContainer->removeAll();
        prv_setTextColors(m_style->primaryTextColor(), m_style->timestampTextColor(), m_style->secondaryTextColor());
        return;
    }
    ImageView* added =
        prv_addHighlight(m_highlightContainer, m_highlight, st_activeHighlight, QStringLiteral("highlight"));
    if (!added) return;
    // Owned by the highlight: a row unselected before the fade ends keeps its own colours.
    auto* fade = new FadeTransition(added);
    fade->setTarget(added);
    fade->setFromOpacity(0);
    fade->setToOpacity(st_highlightOpacity);
    fade->setDuration(st_fadeMs);
    fade->setDelay(0);
    added->setOpacity(0);
    connect(fade, &AbstractAnimation::ended, this, &HighlightingListItem::highlightText);
    connect(fade, &AbstractAnimation::ended, fade, &QObject::deleteLater);
    fade->play();
}

void HighlightingListItem::activate(bool active) {
    if (active)
        prv_addHighlight(m_pressedHighlightContainer, m_pressedHighlight, st_pressedHighlight,
                         QStringLiteral("pressedHighlight"));
    else
        m_pressedHighlightContainer->removeAll();
}

void HighlightingListItem::reset(bool selected, bool) { select(selected); }

}  // namespace pavui
