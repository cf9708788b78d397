// The cell of the contact and channel grids: a picture filling the cell, its name on a shadow at the
// bottom, an optional busy icon before the name, a splat over the picture, the selected and pressed
// highlights, and a pending or error overlay for channels still being created. The cell's data goes
// to the data callback its provider installs.
#ifndef PAVUI_HIGHLIGHTINGGRIDLISTITEM_H
#define PAVUI_HIGHLIGHTINGGRIDLISTITEM_H

#include "platform/rillwork/Control.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/ListItems.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QUrl>
#include <QtCore/QVariant>

#include <functional>

namespace wm::rillwork {
class ActivityIndicator;
class Container;
class ImageView;
class Label;
}  // namespace wm::rillwork

namespace pavui {

class UIStyleManager;

class HighlightingGridListItem : public wm::rillwork::CustomControl, public wm::rillwork::ListItemListener {
    Q_OBJECT
public:
    using DataCallback = std::function<void(const QVariant&)>;

    explicit HighlightingGridListItem(QSharedPointer<UIStyleManager> style, QObject* parent = nullptr);
    ~HighlightingGridListItem() override;

    void setTitle(const QString& text);
    void setImageSource(const QUrl& url);
    // A null image clears the picture.
    void setImage(const wm::rillwork::Image& image);
    void setTitleBold(bool bold);
    void setBusy(bool busy);
    void showPending();
    void showError();
    void clearOverlay();
    // An empty URL removes the splat.
    void setSplat(const QUrl& url);
    void setDataCallback(DataCallback callback) { m_dataCallback = std::move(callback); }
    // Nothing happens while no callback is installed.
    void updateData(const QVariant& data);

    void select(bool selected) override;
    void activate(bool active) override;
    void reset(bool selected, bool activated) override;

private:
    wm::rillwork::Container* prv_nameRow(wm::rillwork::Label* label) const;
    wm::rillwork::Label* prv_nameLabel(const QString& objectName, const QString& text) const;
    void prv_showOverlay();

    DataCallback m_dataCallback;
    QSharedPointer<UIStyleManager> m_style;
    QPointer<wm::rillwork::Container> m_highlightContainer;
    QPointer<wm::rillwork::Container> m_pressedHighlightContainer;
    QPointer<wm::rillwork::Container> m_nameRow;
    QPointer<wm::rillwork::Label> m_label;
    QPointer<wm::rillwork::ImageView> m_image;
    QPointer<wm::rillwork::ImageView> m_shadow;
    QPointer<wm::rillwork::ImageView> m_highlight;
    QPointer<wm::rillwork::ImageView> m_pressedHighlight;
    QPointer<wm::rillwork::ImageView> m_splat;
    QPointer<wm::rillwork::ImageView> m_busy;
    QPointer<wm::rillwork::ActivityIndicator> m_activityIndicator;
    QPointer<wm::rillwork::Container> m_overlay;
    QPointer<wm::rillwork::Container> m_retryContainer;
    QPointer<wm::rillwork::Container> m_overlayRoot;
};

}  // namespace pavui

#endif
