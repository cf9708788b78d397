// The UI's own controls that QML documents use: "SmartTextArea" and "AnimatedImageView" in module
// "pav" 1.0, "HorizontalScrollControl" in module "PAV" 1.0. Call before the first document that
// uses them is loaded; calling again does nothing.
#ifndef PAVUI_REGISTERCONTROLTYPES_H
#define PAVUI_REGISTERCONTROLTYPES_H

namespace pavui {

void registerControlTypes();

}  // namespace pavui

#endif
