// Whether bytes the user chose to publish are a picture the image library can read.
#ifndef PAV_CHANNELS_DETAIL_ISPICTURE_H
#define PAV_CHANNELS_DETAIL_ISPICTURE_H

#include <string>

namespace pav::channels::detail {

// Reads the header only; no pixel is decoded. False also when the check can't be made.
bool isPicture(std::string const& bytes);

}  // namespace pav::channels::detail

#endif
