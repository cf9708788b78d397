#include "pavui/UiControls.h"

#include "pavui/createImageView.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Layouts.h"

#include <QtCore/QUrl>

namespace pavui::UiControls {
namespace {

using namespace wm::rillwork;

void prv_fill(Control* control) {
    control->setHorizontalAlignment(HorizontalAlignment::Fill);
    control->setVerticalAlignment(VerticalAlignment::Fill);
}

void prv_noMargins(Control* control) {
    control->setLeftMargin(0);
    control->setRightMargin(0);
    control->setTopMargin(0);
    control->setBottomMargin(0);
}

}  // namespace

Container* createFillContainer() {
    auto* container = new Container;
    prv_fill(container);
    return container;
}

Container* createFixedWidthContainer(int width) {
    Container* container = createFillContainer();
    container->setPreferredWidth(float(width));
    return container;
}

Container* createLine(const Color& paint, int height) {
    auto* line = new Container;
    line->setPreferredHeight(float(height));
    line->setHorizontalAlignment(HorizontalAlignment::Fill);
    line->setBackground(QVariant::fromValue(paint));
    return line;
}

Container* createDivider(const Color& color) { return createLine(color, 2); }

Container* createDockContainer(const QString& objectName) {
    Container* container = createFillContainer();
    container->setObjectName(objectName);
    container->setLayout(new DockLayout);
    return container;
}

Container* createRowContainer() {
    Container* container = createFillContainer();
    auto* layout = new StackLayout;
    layout->setOrientation(LayoutOrientation::LeftToRight);
    container->setLayout(layout);
    return container;
}

ImageView* createImage(const QString& url, const QString& objectName) {
    ImageView* view = createImageView(url);
    view->setObjectName(objectName);
    prv_noMargins(view);
    return view;
}

ImageView* createFillImage(const QString& url, const QString& objectName) {
    ImageView* view = createImage(url, objectName);
    prv_fill(view);
    return view;
}

ImageView* createIcon(const QString& source, const QString& objectName) {
    ImageView* view = createEmptyImageView();
    view->setObjectName(objectName);
    prv_noMargins(view);
    view->setScalingMethod(ScalingMethod::None);
    view->setVerticalAlignment(VerticalAlignment::Bottom);
    view->setHorizontalAlignment(HorizontalAlignment::Right);
    view->setImageSource(QUrl(source));
    return view;
}

Label* createLabel(const QString& objectName) {
    auto* label = new Label;
    label->setObjectName(objectName);
    prv_noMargins(label);
    label->setVerticalAlignment(VerticalAlignment::Bottom);
    return label;
}

void replaceFirst(Container* container, Control* control) {
    if (container->count() == 0) {
        container->add(control);
        return;
    }
    Control* old = container->at(0);
    container->replace(0, control);
    // A control already in the container is not moved, and nothing is deleted.
    if (container->at(0) == control && old != control) delete old;
}

Container* createHighlight() {
    Container* highlight = createFillContainer();
    highlight->setBackground(QVariant::fromValue(Color::fromARGB(0xFF00A8DF)));
    highlight->setOpacity(0.5f);
    return highlight;
}

ImageView* createEmptyImageView() { return new ImageView; }

}  // namespace pavui::UiControls
