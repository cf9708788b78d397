// PPS encoder: builds the text of a frame, attribute lines at the top and JSON inside attributes
// that are objects or arrays ("dat:json:{...}").
//   top level:          start_object("@name") writes the object line "@name"; start_object(name) and
//                       start_array(name) open a JSON attribute; add_string/int/bool/null/json write
//                       one attribute line ("name::text", "name:n:5", "name:b:true", "name:json:..")
//   inside JSON:        members by name in objects, nameless elements in arrays
#ifndef ZEL_PLATFORM_PPS_ENCODER_H
#define ZEL_PLATFORM_PPS_ENCODER_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    PPS_ENCODER_OK = 0,
    PPS_ENCODER_NO_MEMORY = 1,
    PPS_ENCODER_BAD_NESTING = 2,
    PPS_ENCODER_INVALID_VALUE = 3,
    PPS_ENCODER_MISSING_ATTRIBUTE_NAME = 4,
    PPS_ENCODER_NOT_FOUND = 5
} pps_encoder_error_t;

// Opaque to callers; room for the implementation's state.
typedef struct {
    void* impl;
} pps_encoder_t;

// The first error sticks: later calls do nothing and return it.
void pps_encoder_initialize(pps_encoder_t* encoder, bool encode_deltas);
void pps_encoder_cleanup(pps_encoder_t* encoder);
void pps_encoder_reset(pps_encoder_t* encoder);
pps_encoder_error_t pps_encoder_start_object(pps_encoder_t* encoder, const char* name);
pps_encoder_error_t pps_encoder_end_object(pps_encoder_t* encoder);
pps_encoder_error_t pps_encoder_start_array(pps_encoder_t* encoder, const char* name);
pps_encoder_error_t pps_encoder_end_array(pps_encoder_t* encoder);
pps_encoder_error_t pps_encoder_add_string(pps_encoder_t* encoder, const char* name, const char* value);
pps_encoder_error_t pps_encoder_add_int(pps_encoder_t* encoder, const char* name, int value);
pps_encoder_error_t pps_encoder_add_int64(pps_encoder_t* encoder, const char* name, int64_t value);
pps_encoder_error_t pps_encoder_add_double(pps_encoder_t* encoder, const char* name, double value);
pps_encoder_error_t pps_encoder_add_bool(pps_encoder_t* encoder, const char* name, bool value);
pps_encoder_error_t pps_encoder_add_null(pps_encoder_t* encoder, const char* name);
// value: JSON text, checked.
pps_encoder_error_t pps_encoder_add_json(pps_encoder_t* encoder, const char* name, const char* value);
pps_encoder_error_t pps_encoder_error(pps_encoder_t const* encoder);
// The text so far (NUL-terminated), or NULL after an error.
const char* pps_encoder_buffer(pps_encoder_t const* encoder);
int pps_encoder_length(pps_encoder_t const* encoder);

#ifdef __cplusplus
}
#endif

#endif
