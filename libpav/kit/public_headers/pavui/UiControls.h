// Builders of the controls that rows and bubbles make in code, each with the same settings every
// time. Every control returned is new and has no parent: the container it is added to owns it.
#ifndef PAVUI_UICONTROLS_H
#define PAVUI_UICONTROLS_H

#include "platform/rillwork/Color.h"

#include <QtCore/QString>

namespace wm::rillwork {
class Container;
class Control;
class ImageView;
class Label;
}  // namespace wm::rillwork

namespace pavui::UiControls {

// Fills its parent both ways.
wm::rillwork::Container* createFillContainer();
wm::rillwork::Container* createFixedWidthContainer(int width);
// Full width, exactly `height` high, painted.
wm::rillwork::Container* createLine(const wm::rillwork::Color& paint, int height);
wm::rillwork::Container* createDivider(const wm::rillwork::Color& color);
wm::rillwork::Container* createDockContainer(const QString& objectName);
// Children left to right.
wm::rillwork::Container* createRowContainer();
wm::rillwork::ImageView* createImage(const QString& url, const QString& objectName);
wm::rillwork::ImageView* createFillImage(const QString& url, const QString& objectName);
// Right- and bottom-aligned, unscaled.
wm::rillwork::ImageView* createIcon(const QString& source, const QString& objectName);
wm::rillwork::Label* createLabel(const QString& objectName);
// The container's first child becomes the control; the old one is deleted. An empty container
// just takes the control.
void replaceFirst(wm::rillwork::Container* container, wm::rillwork::Control* control);
// The half-transparent blue layer of a highlighted row.
wm::rillwork::Container* createHighlight();
wm::rillwork::ImageView* createEmptyImageView();

}  // namespace pavui::UiControls

#endif
