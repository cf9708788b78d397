// The entries of the control kind table (SceneKinds.cpp): containers, custom controls, scroll views
// and lists in SceneContainers.cpp, the token entry in SceneTokenEntry.cpp, the camera and the QR
// code view in SceneMultimedia.cpp, every other control in SceneControls.cpp.
#ifndef WM_RILLWORK_DETAIL_SCENEKINDS_H
#define WM_RILLWORK_DETAIL_SCENEKINDS_H

#include "platform/rillwork/driver/detail/SceneLayout.h"

namespace wm::extensions::rillwork::tokenentry {
class TokenEntry;
}

namespace wm::rillwork::detail {

// Rows of a list measured at most: more than a frame shows.
constexpr int measureLimit = 2 * 1280;

ControlKind containerKind();
ControlKind customControlKind();
ControlKind scrollViewKind();
ControlKind listViewKind();

ControlKind labelKind();
ControlKind textFieldKind();
ControlKind textAreaKind();
ControlKind buttonKind();
ControlKind imageButtonKind();
ControlKind imageToggleButtonKind();
ControlKind checkBoxKind();
ControlKind toggleButtonKind();
ControlKind activityIndicatorKind();
ControlKind dividerKind();
ControlKind progressIndicatorKind();
ControlKind sliderKind();
ControlKind dropDownKind();
ControlKind segmentedControlKind();
ControlKind radioGroupKind();
ControlKind dateTimePickerKind();
ControlKind imageViewKind();
ControlKind headerKind();
ControlKind standardListItemKind();
ControlKind tokenEntryKind();
// Where a user types on a token entry drawn in the rectangle: the line typed on with the
// completions under it (of one not editable, its chips).
QRect tokenEntryTyping(wm::extensions::rillwork::tokenentry::TokenEntry const* entry, QRect const& drawn);
// Of that, the line typed on alone.
QRect tokenEntryLine(wm::extensions::rillwork::tokenentry::TokenEntry const* entry, QRect const& drawn);
ControlKind cameraKind();
ControlKind qrCodeViewKind();
// Any other node: its own title or text, then its child controls one under another.
ControlKind genericKind();

}  // namespace wm::rillwork::detail

#endif
