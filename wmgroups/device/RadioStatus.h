// The mobile country code of the cellular serving network, from the radio-control objects.
#ifndef TUQ_DEVICE_RADIOSTATUS_H
#define TUQ_DEVICE_RADIOSTATUS_H

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

namespace orv::pps {
class File;
}

namespace tuq::device {

class RadioStatus {
public:
    explicit RadioStatus(std::string const& path);
    ~RadioStatus();

    // Reads what changed; the MCC is 0 when the radio is off or gives none.
    void update();

    std::uint32_t m_mcc = 0;

private:
    std::unique_ptr<orv::pps::File> m_status;
    // No radio-control object: a phone without a cellular radio.
    bool m_noRadio = false;
    bool m_freshStatus = false;
    std::string m_cellPath;
    std::unique_ptr<orv::pps::File> m_cell;
};

std::ostream& operator<<(std::ostream& out, RadioStatus const& status);

}  // namespace tuq::device

#endif
