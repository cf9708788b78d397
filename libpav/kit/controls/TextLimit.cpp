#include "pavui/TextLimit.h"

#include "pavui/FullFieldToast.h"

namespace pavui {

TextLimit::TextLimit(wm::rillwork::AbstractTextControl* field, int max)
    : AbstractTextFilter(field), m_max(max), m_toast(new FullFieldToast(this)) {
    if (!field) return;
    m_before = field->textFilter();
    field->setTextFilter(this);
}

QString TextLimit::filter(const QString& typed) const {
    QString text = m_before ? m_before->filter(typed) : typed;
    if (FullFieldToast::cut(text, m_max)) m_toast->show(tr("This field is full (%1 characters)").arg(m_max));
    return text;
}

}  // namespace pavui
