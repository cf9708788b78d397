// The application's own invocation targets: its previewer, picker and composer cards, as the
// router serves them, the package declares them and the pages that open them name them.
#ifndef PAVUI_OWNTARGETS_H
#define PAVUI_OWNTARGETS_H

namespace pavui::ownTargets {

inline constexpr char previewer[] = "com.orv.pav.previewer";
inline constexpr char picker[] = "com.orv.pav.picker";
// Takes a picture with "wm.action.SET" and makes it the user's display picture.
inline constexpr char composer[] = "com.orv.pav.composer";

}  // namespace pavui::ownTargets

#endif
