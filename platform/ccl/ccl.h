// Usage-metrics library stand-in: clients, event keys, custom and corporate-liable events and the
// application's life-cycle events. Events are kept in memory for tests (see CclRecorder.h); nothing
// leaves the process. The timestamp-key function of newer platforms is deliberately not part of it.
#ifndef ZEL_PLATFORM_CCL_H
#define ZEL_PLATFORM_CCL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ccl_client ccl_client_t;
typedef struct ccl_event_keys ccl_event_keys_t;

// Result of an emit whose event the filter dropped.
#define CCL_EVENT_FILTERED (-3)

ccl_client_t* ccl_init(const char* app_id, const char* version);
// The client stays valid until ccl_shutdown; 0 or the scripted result.
int ccl_shutdown(ccl_client_t* client);
ccl_event_keys_t* ccl_event_keys_create(void);
int ccl_event_keys_add(ccl_event_keys_t* keys, const char* key, const char* value, int16_t flags);
void ccl_event_keys_delete(ccl_event_keys_t* keys);
int ccl_oncustom_event(ccl_client_t* client, const char* name, ccl_event_keys_t* keys);
int ccl_oncorporateliable_event(ccl_client_t* client, const char* name, ccl_event_keys_t* keys);
// Application life-cycle events; keys may be null.
int ccl_onapplication_start(ccl_client_t* client, ccl_event_keys_t* keys);
int ccl_onapplication_end(ccl_client_t* client, ccl_event_keys_t* keys);
int ccl_onapplication_foreground(ccl_client_t* client, ccl_event_keys_t* keys);
int ccl_onapplication_background(ccl_client_t* client, ccl_event_keys_t* keys);
int ccl_onapplication_error(ccl_client_t* client, ccl_event_keys_t* keys);
int ccl_oncontent_view(ccl_client_t* client, const char* name, ccl_event_keys_t* keys);

#ifdef __cplusplus
}
#endif

#endif
