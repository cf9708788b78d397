#include "pavui/channels/channelPlace.h"

#include "platform/rillwork/places/PlacePicker.h"

#include <memory>

namespace pavui {

namespace {

QString prv_number(double value, const char* unknown = nullptr) {
    const QString text = QString::number(value, 'g', 6);
    return unknown && text == QLatin1String("nan") ? QString::fromLatin1(unknown) : text;
}

}  // namespace

bool pickChannelPlace(ChannelPlace& place) {
    std::unique_ptr<wm::rillwork::places::PlacePicker> picker(new wm::rillwork::places::PlacePicker);
    std::unique_ptr<wm::rillwork::places::SelectedPlace> selected(picker->show());
    if (!selected) return false;
    place.coordinates =
        pav::Location(QString(), QString(), prv_number(selected->latitude()), prv_number(selected->longitude()),
                      prv_number(selected->altitude(), "0"), prv_number(selected->horizontalAccuracy(), "3000"),
                      QString(), QString(), QString(), QString(), QString(), QString());
    place.street = selected->street();
    place.city = selected->city();
    return true;
}

}  // namespace pavui
