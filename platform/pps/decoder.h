// PPS decoder: a frame's text as a tree to walk. The top level holds the objects of the frame
// ("@name") and attribute lines before any object line; an object holds its attributes; an
// attribute of encoding "json" is a JSON value, "n" a number, "b" a boolean, any other a string.
// The position is a container and an element index in it; reads by name look the member up,
// reads without a name take the element at the position and move past it.
#ifndef ZEL_PLATFORM_PPS_DECODER_H
#define ZEL_PLATFORM_PPS_DECODER_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    PPS_DECODER_OK = 0,
    PPS_DECODER_NO_MEMORY = 1,
    PPS_DECODER_BAD_TYPE = 2,
    PPS_DECODER_NOT_FOUND = 3,
    PPS_DECODER_PARSE_ERROR = 4,
    PPS_DECODER_DELETED = 5,
    PPS_DECODER_CONVERSION_FAILED = 6,
    PPS_DECODER_POP_AT_ROOT = 7
} pps_decoder_error_t;

typedef enum {
    PPS_TYPE_NONE = 0,
    PPS_TYPE_NULL,
    PPS_TYPE_BOOL,
    PPS_TYPE_NUMBER,
    PPS_TYPE_STRING,
    PPS_TYPE_ARRAY,
    PPS_TYPE_OBJECT,
    PPS_TYPE_DELETED,
    PPS_TYPE_UNKNOWN
} pps_node_type_t;

typedef struct {
    void* impl;
} pps_decoder_t;

// One machine word: the container and the element position.
typedef uintptr_t pps_decoder_state_t;

pps_decoder_error_t pps_decoder_initialize(pps_decoder_t* decoder, const char* data);
pps_decoder_error_t pps_decoder_parse_pps_str(pps_decoder_t* decoder, const char* data);
void pps_decoder_cleanup(pps_decoder_t* decoder);
pps_decoder_error_t pps_decoder_push(pps_decoder_t* decoder, const char* name);
pps_decoder_error_t pps_decoder_pop(pps_decoder_t* decoder);
int pps_decoder_length(pps_decoder_t* decoder);
// The name of the element at the position, or NULL (elements of arrays have none).
const char* pps_decoder_name(pps_decoder_t* decoder);
pps_node_type_t pps_decoder_type(pps_decoder_t* decoder, const char* name);
pps_decoder_error_t pps_decoder_goto_index(pps_decoder_t* decoder, int index);
pps_decoder_state_t pps_decoder_get_state(pps_decoder_t* decoder);
void pps_decoder_set_state(pps_decoder_t* decoder, pps_decoder_state_t state);
pps_decoder_error_t pps_decoder_get_int(pps_decoder_t* decoder, const char* name, int* value);
pps_decoder_error_t pps_decoder_get_int64(pps_decoder_t* decoder, const char* name, int64_t* value);
pps_decoder_error_t pps_decoder_get_double(pps_decoder_t* decoder, const char* name, double* value);
pps_decoder_error_t pps_decoder_get_bool(pps_decoder_t* decoder, const char* name, bool* value);
// The string lives as long as the decoder.
pps_decoder_error_t pps_decoder_get_string(pps_decoder_t* decoder, const char* name, const char** value);
pps_decoder_error_t pps_decoder_status(pps_decoder_t* decoder, bool clear);

#ifdef __cplusplus
}
#endif

#endif
