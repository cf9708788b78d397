// Test helper: the statistics page's properties, in the order of the values the service sends for
// them.
#ifndef PAV_LIBPAV_TESTS_CHANNELSTATSPROPERTIES_H
#define PAV_LIBPAV_TESTS_CHANNELSTATSPROPERTIES_H

namespace pavtest {

inline const char* const st_channelStatsProperties[] = {"subscribers_val",
                                                        "posts_val",
                                                        "visitcount_val",
                                                        "comments_val",
                                                        "hypes_val",
                                                        "visits_val",
                                                        "barcode_val",
                                                        "nfc_val",
                                                        "channelpin_val",
                                                        "socialinvitation_val",
                                                        "search_val",
                                                        "promotedpost_val",
                                                        "promotedchannel_val",
                                                        "featuredchannel_val",
                                                        "uri_val",
                                                        "pushedchannel_val",
                                                        "pushedinvitation_val"};

}  // namespace pavtest

#endif
