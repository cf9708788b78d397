// Pixel sizes, paddings and counts for the screen shape (720 x 720 square, or any other display by
// orientation). Every getter records a read of the orientation number.
#ifndef PAVUI_UILAYOUTMANAGER_H
#define PAVUI_UILAYOUTMANAGER_H

#include "iface/WritableObservableValue.h"
#include "platform/rillwork/OrientationSupport.h"

#include <QtCore/QObject>

namespace pavui {

class UILayoutManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(int defaultAvatarSize READ defaultAvatarSize NOTIFY screenDimensionsChanged)
    Q_PROPERTY(int defaultPadding READ defaultPadding NOTIFY screenDimensionsChanged)
    Q_PROPERTY(int messageStateIconWidth READ messageStateIconWidth NOTIFY screenDimensionsChanged)
    Q_PROPERTY(int gridListNumColumns READ gridListNumColumns NOTIFY screenDimensionsChanged)
    Q_PROPERTY(float gridListAspectRatio READ gridListAspectRatio NOTIFY screenDimensionsChanged)
    Q_PROPERTY(int bubbleAvatarSize READ bubbleAvatarSize NOTIFY screenDimensionsChanged)
    Q_PROPERTY(int bubbleListPadding READ bubbleListPadding NOTIFY screenDimensionsChanged)
    Q_PROPERTY(int bubbleInnerPadding READ bubbleInnerPadding NOTIFY screenDimensionsChanged)
    Q_PROPERTY(int bubbleThumbnailSize READ bubbleThumbnailSize NOTIFY screenDimensionsChanged)
    Q_PROPERTY(int emoticonPanelNumRows READ emoticonPanelNumRows NOTIFY screenDimensionsChanged)
    Q_PROPERTY(int mpcBannerAvatarSize READ mpcBannerAvatarSize NOTIFY screenDimensionsChanged)
    Q_PROPERTY(bool canHidePictureComments READ canHidePictureComments NOTIFY screenDimensionsChanged)
    Q_PROPERTY(bool conversationFocusOnTextFieldByDefault READ conversationFocusOnTextFieldByDefault NOTIFY
                   screenDimensionsChanged)
    Q_PROPERTY(
        int emoticonNumRowsForComposeChannel READ emoticonNumRowsForComposeChannel NOTIFY screenDimensionsChanged)
public:
    // The values of one screen shape.
    struct Dimensions {
        int defaultAvatarSize;
        int defaultPadding;
        int messageStateIconWidth;
        int gridListNumColumns;
        float gridListAspectRatio;
        int bubbleAvatarSize;
        int bubbleListPadding;
        int bubbleInnerPadding;
        int bubbleThumbnailSize;
        int emoticonPanelNumRows;
        int mpcBannerAvatarSize;
        bool canHidePictureComments;
        bool conversationFocusOnTextFieldByDefault;
        int emoticonNumRowsForComposeChannel;
        int maxConversationToasts;
    };

    // Follows the coming orientation and computes the current one's layout at once.
    explicit UILayoutManager(QObject* parent = nullptr);
    ~UILayoutManager() override;

    // The whole set, read as one.
    Dimensions dimensions() const;
    int defaultAvatarSize() const { return dimensions().defaultAvatarSize; }
    int defaultPadding() const { return dimensions().defaultPadding; }
    int messageStateIconWidth() const { return dimensions().messageStateIconWidth; }
    int gridListNumColumns() const { return dimensions().gridListNumColumns; }
    float gridListAspectRatio() const { return dimensions().gridListAspectRatio; }
    int bubbleAvatarSize() const { return dimensions().bubbleAvatarSize; }
    int bubbleListPadding() const { return dimensions().bubbleListPadding; }
    int bubbleInnerPadding() const { return dimensions().bubbleInnerPadding; }
    int bubbleThumbnailSize() const { return dimensions().bubbleThumbnailSize; }
    int emoticonPanelNumRows() const { return dimensions().emoticonPanelNumRows; }
    int mpcBannerAvatarSize() const { return dimensions().mpcBannerAvatarSize; }
    bool canHidePictureComments() const { return dimensions().canHidePictureComments; }
    bool conversationFocusOnTextFieldByDefault() const { return dimensions().conversationFocusOnTextFieldByDefault; }
    int emoticonNumRowsForComposeChannel() const { return dimensions().emoticonNumRowsForComposeChannel; }
    int maxConversationToasts() const { return dimensions().maxConversationToasts; }

public slots:
    void handleOrientationAboutToChange(wm::rillwork::UIOrientation::Type orientation);

signals:
    void screenDimensionsChanged();

private:
    void prv_compute(int orientation);

    iface::WritableObservableValue<int>::Handle m_orientationObservable;
    Dimensions m_dimensions;
};

}  // namespace pavui

#endif
