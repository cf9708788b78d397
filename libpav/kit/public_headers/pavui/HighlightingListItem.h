// The common list row: avatar, title (and time), a status line with description and a small
// right-aligned text, optional busy, status and action icons and an expand chevron, with the
// pressed and selected highlights behind and a divider under it. Optional pieces are made on first
// use and kept. Every text is shown as plain text.
#ifndef PAVUI_HIGHLIGHTINGLISTITEM_H
#define PAVUI_HIGHLIGHTINGLISTITEM_H

#include "platform/rillwork/Color.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/ListItems.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QUrl>
#include <QtCore/QVariant>

#include <functional>

namespace wm::rillwork {
class Container;
class ImageButton;
class ImageView;
class Label;
class TapEvent;
}  // namespace wm::rillwork

namespace pavui {

class UILayoutManager;
class UIStyleManager;

class HighlightingListItem : public wm::rillwork::CustomControl, public wm::rillwork::ListItemListener {
    Q_OBJECT
public:
    using AvatarUpdater = std::function<void(const QVariant&)>;

    // A compact row starts its two lines with a slot as wide as a message-state icon.
    HighlightingListItem(QSharedPointer<UILayoutManager> layout, QSharedPointer<UIStyleManager> style, bool compact,
                         QObject* parent = nullptr);
    ~HighlightingListItem() override;

    void setTitle(const QString& text);
    void setTitleBold(bool bold);
    // The title is plain text unless a renderer that writes markup of its own says so.
    void setTitleFormat(int format);
    void setTitleMultiline(bool multiline);
    void setIconSource(const QUrl& url);
    // A null image also clears the source.
    void setImage(const wm::rillwork::Image& image);
    // Takes the avatar's place; the old one is deleted.
    void setAvatarControl(wm::rillwork::Control* control);
    void setAvatar(AvatarUpdater updater) { m_avatarUpdater = std::move(updater); }
    void updateAvatar(const QVariant& value);
    void setTime(const QString& text);
    void setBottomRightText(const QString& text, bool isApplicationText);
    // Hidden while empty.
    void setDescription(const QString& text, bool isError);
    void setFontSizes(int titleSize, int descriptionSize);
    // An empty URL leaves a spacer as wide as the icon.
    void setMessageStatus(const QUrl& iconUrl);
    void setBusy(bool busy);
    void setActionIcon(const QUrl& url);
    // Without show the chevron goes.
    void setExpandable(bool collapsed, bool show);

    void select(bool selected) override;
    void activate(bool active) override;
    void reset(bool selected, bool activated) override;

signals:
    void bottomRightTextTapped();
    void expandCollapseTapped();

public slots:
    void onBottomRightTextTapped(wm::rillwork::TapEvent* event);
    void onExpandCollapseTapped();
    void highlightText();

private:
    void prv_build(bool compact);
    wm::rillwork::Label* prv_label(const QString& objectName, int fontSize);
    wm::rillwork::Container* prv_spacer(int width) const;
    void prv_ensureDescription();
    void prv_setTextColors(const wm::rillwork::Color& title, const wm::rillwork::Color& time,
                           const wm::rillwork::Color& description);

    AvatarUpdater m_avatarUpdater;
    QSharedPointer<UILayoutManager> m_layout;
    QSharedPointer<UIStyleManager> m_style;
    wm::rillwork::Container* m_highlightContainer = nullptr;
    wm::rillwork::Container* m_pressedHighlightContainer = nullptr;
    wm::rillwork::Container* m_titleRow = nullptr;
    wm::rillwork::Label* m_bottomRightText = nullptr;
    wm::rillwork::Container* m_statusRow = nullptr;
    wm::rillwork::Container* m_avatarContainer = nullptr;
    wm::rillwork::Container* m_contentRow = nullptr;
    wm::rillwork::Label* m_title = nullptr;
    wm::rillwork::Container* m_descriptionBlock = nullptr;
    wm::rillwork::Label* m_description = nullptr;
    wm::rillwork::Label* m_time = nullptr;
    QPointer<wm::rillwork::ImageView> m_busyIcon;
    QPointer<wm::rillwork::ImageView> m_statusIcon;
    QPointer<wm::rillwork::ImageView> m_actionIcon;
    QPointer<wm::rillwork::ImageView> m_avatar;
    QPointer<wm::rillwork::Container> m_expandContainer;
    wm::rillwork::ImageButton* m_expandButton = nullptr;
    QPointer<wm::rillwork::ImageView> m_highlight;
    QPointer<wm::rillwork::ImageView> m_pressedHighlight;
};

}  // namespace pavui

#endif
