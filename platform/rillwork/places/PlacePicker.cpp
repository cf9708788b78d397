#include "platform/rillwork/places/PlacePicker.h"

namespace wm::rillwork::places {

namespace {
QVariantMap st_next;
int st_shows = 0;
}  // namespace

SelectedPlace* PlacePicker::show() {
    ++st_shows;
    QVariantMap fields = st_next;
    st_next.clear();
    return fields.isEmpty() ? nullptr : new SelectedPlace(fields);
}

void PlacePicker::setNextPlace(QVariantMap const& fields) { st_next = fields; }
int PlacePicker::showCount() { return st_shows; }

}  // namespace wm::rillwork::places
