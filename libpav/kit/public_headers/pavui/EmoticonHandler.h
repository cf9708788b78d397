// The emoticon picker of a chat input area: shown in place of the virtual keyboard at the
// keyboard's height (at least 376 in portrait and 278 in landscape on touch devices, 180 on devices
// with a keyboard), and hidden again when the keyboard comes back. The input area's property
// "showEmoticonButton" is true while the picker is not shown. UI thread only.
#ifndef PAVUI_EMOTICONHANDLER_H
#define PAVUI_EMOTICONHANDLER_H

#include "platform/rillwork/OrientationSupport.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>

namespace wm::rillwork {
class Container;
class Control;
class Page;
}  // namespace wm::rillwork

namespace pavui {

class SmartTextArea;
class VkbManager;

class EmoticonHandler : public QObject {
    Q_OBJECT
public:
    // The offsets are taken off the keyboard height; the conversation panes pass 141 and 105.
    EmoticonHandler(wm::rillwork::Control* inputArea, wm::rillwork::Page* page, QSharedPointer<VkbManager> vkbManager,
                    QObject* parent, bool hideInputArea, int portraitOffset, int landscapeOffset);

    // Whether the picker is shown.
    bool isVisible() const;
    // Shows or hides the picker together with its container.
    void setVisible(bool visible);
    bool showEmoticonButton() const;
    void setShowEmoticonButton(bool show);
    // A physical keyboard, or the virtual one shown.
    bool keyboardAvailable() const;
    // The input area asks for the keyboard (true) or the picker (false).
    void updateForKeyboard(bool showVkb);
    // As updateForKeyboard; a keyboard request focuses the input when no keyboard is at hand.
    void followKeyboardRequest(bool showVkb, SmartTextArea* input);
    // The input's focus: the page keeps its size while the picker shows, a physical keyboard hides
    // it; losing focus hides it when the button was showing.
    void followInputFocus(bool focus);
    // A touch beside the input area: the shown picker goes and the button comes back. True when it
    // was shown.
    bool hideForTouch();

public slots:
    void onKeyboardHeight(int height);
    void onKeyboardShown();
    void onKeyboardHidden();
    void onOrientationChanged(wm::rillwork::UIOrientation::Type orientation);

private:
    // The picker takes the keyboard's place unless the button is to stay.
    void prv_showPickerForButton();
    void prv_setResizeBehavior(int behavior);
    int prv_keyboardHeight() const;

    QPointer<wm::rillwork::Control> m_inputArea;
    QPointer<wm::rillwork::Page> m_page;
    QSharedPointer<VkbManager> m_vkbManager;
    QPointer<wm::rillwork::Container> m_emoticons;
    bool m_hideInputArea;
    wm::rillwork::UIOrientation::Type m_orientation;
    QPointer<wm::rillwork::Container> m_emoticonContainer;
    int m_portraitOffset;
    int m_landscapeOffset;
};

}  // namespace pavui

#endif
