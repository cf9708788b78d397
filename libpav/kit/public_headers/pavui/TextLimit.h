// The bound of a plain text field or area (one the document makes as the platform's own): what is
// typed or pasted past it is cut back to it, before the field tells what it holds, and the toast
// says "This field is full (%1 characters)", as the smart controls do; a text the code sets is taken
// whole. It becomes the field's text filter, after the one the field had (made after the page's
// own filter); a child of the field, it ends with it.
#ifndef PAVUI_TEXTLIMIT_H
#define PAVUI_TEXTLIMIT_H

#include "platform/rillwork/TextControls.h"

#include <QtCore/QPointer>

namespace pavui {

class FullFieldToast;

class TextLimit : public wm::rillwork::AbstractTextFilter {
    Q_OBJECT
public:
    // Bounds the field (pavui/textBounds.h gives the bounds); nothing when it is null.
    TextLimit(wm::rillwork::AbstractTextControl* field, int max);

    int max() const { return m_max; }
    QString filter(const QString& typed) const override;

private:
    QPointer<wm::rillwork::AbstractTextFilter> m_before;
    int m_max;
    FullFieldToast* m_toast;
};

}  // namespace pavui

#endif
