#include "pavui/EditableLabel.h"

#include "pavui/UIStyleManager.h"
#include "platform/rillwork/TextStyle.h"

namespace pavui {

EditableLabel::EditableLabel(SmartTextArea::Validator validator, const QSharedPointer<UIStyleManager>& styleManager,
                             int maxLength, QObject* parent)
    : wm::rillwork::CustomControl(parent), m_area(new SmartTextArea(std::move(validator), maxLength, nullptr)) {
    if (wm::rillwork::TextStyle* style = m_area->textStyle()) {
        style->setFontSize(100);
        if (styleManager) style->setColor(styleManager->primaryTextColor());
    }
    connect(m_area, &SmartTextArea::textChanged, this, &EditableLabel::onTextChanged);
    connect(m_area, &SmartTextArea::focusedChanged, this, &EditableLabel::onFocusChanged);
    // A label until the user edits it: the field's frame only while it has the focus (the area's
    // own focus highlight would bring it back).
    m_area->setFocusHighlightEnabled(false);
    m_area->setBackgroundVisible(false);
    setRoot(m_area);
}

void EditableLabel::onTextChanged(QString text) { emit textChanged(text); }

void EditableLabel::onFocusChanged(bool focused) {
    m_area->setBackgroundVisible(focused);
    emit focusedChanged(focused);
}

}  // namespace pavui
