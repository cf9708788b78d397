#include "pavui/bubbles/bubbleImages.h"

#include <QtCore/QUrl>

namespace pavui {

namespace {

QString prv_file(MessageSection::Type section) {
    switch (section) {
    case MessageSection::Top: return QStringLiteral("top.png.amd");
    case MessageSection::Middle: return QStringLiteral("middle.png.amd");
    case MessageSection::Bottom: return QStringLiteral("bottom.png.amd");
    case MessageSection::Full: break;
    }
    return QStringLiteral("full.png.amd");
}

}  // namespace

wm::rillwork::Image bubbleImage(MessageSection::Type section, bool incoming) {
    const QString folder = incoming ? QStringLiteral("asset:///images/Bubble/incoming/")
                                    : QStringLiteral("asset:///images/Bubble/outgoing/");
    return wm::rillwork::Image(QUrl(folder + prv_file(section)));
}

wm::rillwork::Image coloredBubbleImage(MessageSection::Type section, int colorIndex) {
    if (colorIndex < 0 || colorIndex > 9) return bubbleImage(section, true);
    return wm::rillwork::Image(
        QUrl(QStringLiteral("asset:///images/Bubble/color/%1/").arg(colorIndex) + prv_file(section)));
}

wm::rillwork::Image messageBubbleImage(MessageSection::Type section, bool incoming, int colorIndex) {
    return incoming ? coloredBubbleImage(section, colorIndex) : bubbleImage(section, false);
}

}  // namespace pavui
