#include "pavui/ComputedListItemManager.h"

#include "pav/Log.h"
#include "platform/rillwork/Color.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/TextStyle.h"

namespace pavui {

namespace {

using wm::rillwork::Container;
using wm::rillwork::ImageView;

ImageView* newHighlight(const char* source, const char* name) {
    auto* image = new ImageView;
    image->setImageSource(QUrl(QString::fromLatin1(source)));
    image->setHorizontalAlignment(wm::rillwork::HorizontalAlignment::Fill);
    image->setVerticalAlignment(wm::rillwork::VerticalAlignment::Fill);
    image->setObjectName(QString::fromLatin1(name));
    return image;
}

// A chosen row's texts read on its deep highlight; each gets its own colour back once it is not chosen.
const char st_ownColor[] = "pavColorBeforeHighlight";

void showTextsChosen(QObject* root, bool chosen) {
    for (auto* label : root->findChildren<wm::rillwork::Label*>()) {
        wm::rillwork::TextStyle* style = label->textStyle();
        const QVariant own = label->property(st_ownColor);
        if (chosen && !own.isValid()) {
            label->setProperty(st_ownColor, QVariant::fromValue(style->color()));
            style->setColor(wm::rillwork::Color::White);
        } else if (!chosen && own.isValid()) {
            style->setColor(own.value<wm::rillwork::Color>());
            label->setProperty(st_ownColor, QVariant());
        }
    }
}

}  // namespace

void ComputedListItemBase::pro_select(QPointer<ImageView>& highlight, bool selected) {
    if (!isEnabled()) return;
    auto* container = findChild<Container*>(QStringLiteral("highlightContainer"));
    if (!container) return;
    if (selected) {
        if (!highlight || highlight->parent() != container) {
            highlight = newHighlight("asset:///images/listitem/core_listitem_active_9slice.amd", "highlight");
            container->add(highlight);
        }
        highlight->setOpacity(0.9f);
    } else if (highlight) {
        container->removeAll();
    }
    if (root()) {
        root()->setProperty("isHighlight", selected);
        showTextsChosen(root(), selected);
    }
}

void ComputedListItemBase::pro_showPressedHighlight(QPointer<ImageView>& pressedHighlight, bool pressed) {
    auto* container = findChild<Container*>(QStringLiteral("pressedHighlightContainer"));
    if (!container) return;
    if (pressed) {
        if (pressedHighlight && pressedHighlight->parent() == container) return;
        pressedHighlight =
            newHighlight("asset:///images/listitem/core_listitem_pressed_9slice.amd", "pressedHighlight");
        container->add(pressedHighlight);
    } else if (pressedHighlight) {
        container->removeAll();
        if (root()) root()->setProperty("isHighlight", false);
    }
}

void ComputedListItemBase::pro_clearHighlights() {
    for (const char* name : {"pressedHighlightContainer", "highlightContainer"})
        if (auto* container = findChild<Container*>(QString::fromLatin1(name))) container->removeAll();
}

void ComputedListItemBase::pro_enableMultiSelectMode(wm::rillwork::ListView* listView) {
    PAV_USER_EVENT("enableMultiSelectMode");
    if (listView) listView->multiSelectHandler()->setActive(true);
}

void ComputedListItemBase::pro_reportMissing() { PAV_LOG(pav::LogFilter::Warning) << "NULL m_allservices, or context"; }

}  // namespace pavui
