#include "pavui/HighlightingGridListItem.h"

#include "platform/rillwork/Color.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/rillwork/ValueControls.h"

namespace pavui {
namespace {

using namespace wm::rillwork;

const char* const st_shadow = "asset:///images/listitem/contact_grid_name_shadow.png";
const char* const st_busy = "asset:///images/message_states/50x50_busy.png";
const char* const st_highlight = "asset:///images/listitem/core_gridlistitem_pressed_9slice.amd";
const char* const st_pressedHighlight = "asset:///images/listitem/core_listitem_pressed_9slice.amd";
const char* const st_retry = "asset:///images/Channels/ca_reload.png";
const int st_fill = 3;
const float st_shadowHeight = 50;
const float st_namePadding = 10;
const float st_nameBottomPadding = 7;
const int st_nameFlags = 6;
const int st_nameFontSize = 6;
const float st_highlightOpacity = 0.9f;
const float st_overlayOpacity = 0.5f;

Container* prv_dockContainer(const QString& objectName) {
    auto* container = new Container;
    container->setObjectName(objectName);
    container->setLayout(new DockLayout);
    container->setHorizontalAlignment(st_fill);
    container->setVerticalAlignment(st_fill);
    return container;
}

ImageView* prv_image(const QString& objectName, const QString& url) {
    auto* image = new ImageView;
    image->setObjectName(objectName);
    if (!url.isEmpty()) image->setImageSource(QUrl(url));
    image->setHorizontalAlignment(st_fill);
    image->setVerticalAlignment(st_fill);
    return image;
}

}  // namespace

HighlightingGridListItem::HighlightingGridListItem(QSharedPointer<UIStyleManager> style, QObject* parent)
    : CustomControl(parent), m_style(std::move(style)) {
    Container* root = prv_dockContainer(QStringLiteral("root"));
    m_image = prv_image(QStringLiteral("image"), QString());
    m_image->setScalingMethod(1);
    root->add(m_image);

    m_shadow = prv_image(QStringLiteral("shadow"), QString::fromLatin1(st_shadow));
    m_shadow->setVerticalAlignment(2);
    m_shadow->setMinHeight(st_shadowHeight);
    m_shadow->setMaxHeight(st_shadowHeight);
    m_shadow->setPreferredHeight(st_shadowHeight);
    root->add(m_shadow);

    m_label = prv_nameLabel(QStringLiteral("label"), QString());
    m_nameRow = prv_nameRow(m_label);
    root->add(m_nameRow);

    m_pressedHighlightContainer = prv_dockContainer(QStringLiteral("pressedHighlightContainer"));
    root->add(m_pressedHighlightContainer);
    m_highlightContainer = prv_dockContainer(QStringLiteral("highlightContainer"));
    root->add(m_highlightContainer);
    setRoot(root);
}

HighlightingGridListItem::~HighlightingGridListItem() = default;

Label* HighlightingGridListItem::prv_nameLabel(const QString& objectName, const QString& text) const {
    auto* label = new Label;
    label->setObjectName(objectName);
    label->setText(text);
    label->setHorizontalAlignment(0);
    auto* quota = new StackLayoutProperties;
    quota->setSpaceQuota(1.0f);
    label->setLayoutProperties(quota);
    label->content()->setFlags(st_nameFlags);
    label->textStyle()->setFontSize(st_nameFontSize);
    label->textStyle()->setColor(Color::White);
    return label;
}

Container* HighlightingGridListItem::prv_nameRow(Label* label) const {
    auto* row = new Container;
    auto* layout = new StackLayout;
    layout->setOrientation(LayoutOrientation::LeftToRight);
    row->setLayout(layout);
    row->setHorizontalAlignment(st_fill);
    row->setVerticalAlignment(2);
    row->setLeftPadding(st_namePadding);
    row->setRightPadding(st_namePadding);
    row->setBottomPadding(st_nameBottomPadding);
    row->add(label);
    return row;
}

void HighlightingGridListItem::setTitle(const QString& text) {
    if (m_label) m_label->setText(text);
    if (m_overlay)
        if (auto* name = m_overlay->findChild<Label*>(QStringLiteral("nameLabel"))) name->setText(text);
}

void HighlightingGridListItem::setImageSource(const QUrl& url) {
    if (m_image) m_image->setImageSource(url);
}

void HighlightingGridListItem::setImage(const Image& image) {
    if (!m_image) return;
    if (image.isNull()) {
        m_image->resetImage();
        m_image->resetImageSource();
        return;
    }
    m_image->setImage(image);
}

void HighlightingGridListItem::setTitleBold(bool bold) {
    if (m_label) m_label->textStyle()->setFontWeight(bold ? FontWeight::Bold : FontWeight::Normal);
}

void HighlightingGridListItem::setBusy(bool busy) {
    if (!m_nameRow) return;
    if (busy && !m_busy) {
        m_busy = prv_image(QStringLiteral("busy"), QString::fromLatin1(st_busy));
        m_nameRow->insert(0, m_busy);
        m_nameRow->setLeftPadding(0);
        m_nameRow->setBottomPadding(0);
    } else if (!busy && m_busy) {
        m_nameRow->remove(m_busy);
        delete m_busy.data();
        m_nameRow->setLeftPadding(st_namePadding);
        m_nameRow->setBottomPadding(st_nameBottomPadding);
    }
}

void HighlightingGridListItem::prv_showOverlay() {
    auto* root = qobject_cast<Container*>(this->root());
    if (!root) return;
    if (!m_overlayRoot) {
        m_overlayRoot = prv_dockContainer(QStringLiteral("pendingErrorIndicatorContainer"));
        m_overlay = prv_dockContainer(QStringLiteral("overlayContainer"));
        m_overlay->setBackground(QVariant::fromValue(Color::Black));
        m_overlay->setOpacity(st_overlayOpacity);
        m_overlay->setVisible(false);
        m_overlay->add(prv_nameRow(prv_nameLabel(QStringLiteral("nameLabel"), m_label ? m_label->text() : QString())));
        m_overlayRoot->add(m_overlay);
        m_retryContainer = prv_dockContainer(QStringLiteral("retryImageContainer"));
        m_retryContainer->add(prv_image(QStringLiteral("retryImage"), QString::fromLatin1(st_retry)));
        m_retryContainer->setVisible(false);
        m_overlayRoot->add(m_retryContainer);
        Container* indicator = prv_dockContainer(QStringLiteral("activityIndicatorContainer"));
        m_activityIndicator = new ActivityIndicator;
        indicator->add(m_activityIndicator);
        m_overlayRoot->add(indicator);
    }
    if (root->indexOf(m_overlayRoot) < 0) root->add(m_overlayRoot);
    if (m_image) m_image->setOpacity(0);
    if (m_nameRow) m_nameRow->setOpacity(0);
}

void HighlightingGridListItem::showPending() {
    prv_showOverlay();
    if (!m_overlayRoot) return;
    m_overlay->setVisible(true);
    m_retryContainer->setVisible(false);
    m_activityIndicator->start();
}

void HighlightingGridListItem::showError() {
    prv_showOverlay();
    if (!m_overlayRoot) return;
    m_overlay->setVisible(true);
    m_activityIndicator->stop();
    m_retryContainer->setVisible(true);
}

void HighlightingGridListItem::clearOverlay() {
    if (m_image) m_image->setOpacity(1);
    if (m_nameRow) m_nameRow->setOpacity(1);
    if (!m_overlayRoot) return;
    if (auto* root = qobject_cast<Container*>(this->root())) root->remove(m_overlayRoot);
    delete m_overlayRoot.data();
}

void HighlightingGridListItem::setSplat(const QUrl& url) {
    auto* root = qobject_cast<Container*>(this->root());
    if (!root) return;
    if (url.isEmpty()) {
        if (!m_splat) return;
        root->remove(m_splat);
        delete m_splat.data();
        return;
    }
    if (m_splat) {
        m_splat->setImageSource(url);
        return;
    }
    m_splat = prv_image(QStringLiteral("splat"), url.toString());
    m_splat->setHorizontalAlignment(2);
    m_splat->setVerticalAlignment(1);
    root->insert(1, m_splat);
}

void HighlightingGridListItem::updateData(const QVariant& data) {
    if (m_dataCallback) m_dataCallback(data);
}

void HighlightingGridListItem::select(bool selected) {
    if (!m_highlightContainer) return;
    if (!selected) {
        m_highlightContainer->removeAll();
        return;
    }
    if (m_highlight) return;
    m_highlight = prv_image(QStringLiteral("highlight"), QString::fromLatin1(st_highlight));
    m_highlight->setOpacity(st_highlightOpacity);
    m_highlightContainer->add(m_highlight);
}

void HighlightingGridListItem::activate(bool active) {
    if (!m_pressedHighlightContainer) return;
    if (!active) {
        m_pressedHighlightContainer->removeAll();
        return;
    }
    if (m_pressedHighlight) return;
    m_pressedHighlight = prv_image(QStringLiteral("pressedHighlight"), QString::fromLatin1(st_pressedHighlight));
    m_pressedHighlightContainer->add(m_pressedHighlight);
}

void HighlightingGridListItem::reset(bool selected, bool) { select(selected); }

}  // namespace pavui
