/* Identity library stand-in (libwmid): the profile calls the core service makes, answered over a
 * pollable descriptor. What each request gets is scripted (see WmidScript.h). */
#ifndef ZEL_PLATFORM_WMID_WMID_H
#define ZEL_PLATFORM_WMID_WMID_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    char const* name;
    char const* value;
} wmid_token_param_t;

typedef void (*wmid_success_cb)(void* user);
typedef void (*wmid_failure_cb)(int error, void* user);
typedef void (*wmid_token_cb)(char const* token, int count, wmid_token_param_t const* params, void* user);
typedef void (*wmid_response_cb)(char const* response, void* user);
typedef void (*wmid_properties_cb)(int count, wmid_token_param_t const* properties, void* user);

#define WMID_OPTION_LOG_LEVEL 2
#define WMID_ERROR_NOT_FOUND 50157

/* -1 when the identity service can't be reached. */
int wmid_profile_get_fd(void);
/* Delivers the answers that are due, from inside this call; non-zero when the descriptor failed. */
int wmid_profile_handle_fd_change(void);
int wmid_profile_close_fd(void);
int wmid_profile_set_option(int option, char const* value);
int wmid_profile_set_gui_allowed(int allowed, wmid_success_cb success, wmid_failure_cb failure, void* user);
int wmid_profile_get_token(char const* type, char const* scope, wmid_token_cb success, wmid_failure_cb failure,
                           void* user);
int wmid_profile_get_user_attribute_property(char const* attribute, wmid_response_cb success, wmid_failure_cb failure,
                                             void* user);
/* The values of the named properties of the account, as name/value pairs. */
int wmid_profile_get_user_properties(int count, char const* const* names, wmid_properties_cb success,
                                     wmid_failure_cb failure, void* user);

#ifdef __cplusplus
}
#endif

#endif
