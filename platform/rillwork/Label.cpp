#include "platform/rillwork/Label.h"

#include "platform/rillwork/TextStyle.h"

namespace wm::rillwork {

Label::Label(QObject* parent)
    : Control(parent), m_textStyle(new TextStyle(this)), m_content(new TextContentProperties(this)) {}

}  // namespace wm::rillwork
