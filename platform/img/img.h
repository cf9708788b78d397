// The platform's image library: codecs by MIME type, decoding with a format-choice step that may stop
// after the header (or scale while decoding), scaling, cropping, quarter turns and encoding at a
// quality, over descriptor streams or files.
// Written over Qt's image readers and writers; no GUI and no application object is needed.
#ifndef ZEL_IMG_IMG_H
#define ZEL_IMG_IMG_H

#include <cstddef>
#include <cstdint>

// Results of every call that returns int.
enum {
    IMG_ERR_OK = 0,
    IMG_ERR_MEM = 1,     // no memory for the pixels
    IMG_ERR_IO = 2,      // the stream could not be read or written
    IMG_ERR_FORMAT = 3,  // no codec recognises the data
    IMG_ERR_DATA = 4,    // the codec recognised the data but could not decode it
    IMG_ERR_INTR = 5,    // the format-choice step stopped the decoding
    IMG_ERR_PARM = 6,    // a bad argument
    IMG_ERR_NOTIMPL = 7  // the codec cannot do this (for example write)
};

// Pixel formats. Formats with IMG_FMT_PALETTE are palette-based.
typedef unsigned img_format_t;
enum : unsigned {
    IMG_FMT_PALETTE = 0x800,
    IMG_FMT_PAL8 = 0x0808,
    IMG_FMT_G8 = 0x1008,
    IMG_FMT_XRGB8888 = 0x1018,  // direct colour, 32 bits, no alpha
    IMG_FMT_ARGB8888 = 0x1020
};

// Which fields of img_t hold a value.
enum : unsigned {
    IMG_W = 0x1,
    IMG_H = 0x2,
    IMG_FORMAT = 0x4,
    IMG_DIRECT = 0x8,  // access holds the pixels, owned by the picture (img_free)
    IMG_QUALITY = 0x10
};

// Angles of img_rotate_ortho: radians as 16.16 fixed point, turning clockwise.
enum : std::int32_t { IMG_ANGLE_90CW = 0x1921F, IMG_ANGLE_180 = 0x3243F, IMG_ANGLE_90CCW = 0x4B65F };

struct img_t {
    unsigned flags;
    unsigned w;
    unsigned h;
    img_format_t format;
    unsigned stride;
    std::uint8_t* access;
    unsigned quality;  // 1 to 100, for encoders that have one
};

struct img_lib;
typedef img_lib* img_lib_t;
typedef unsigned img_codec_t;

// A read or write stream on an open descriptor; it starts at the descriptor's current offset and
// never closes the descriptor.
struct io_stream_t;
enum { IO_FD = 1 };
enum { IO_READ = 1, IO_WRITE = 2 };

// Runs once the header is read, before any pixel is decoded; formats are those the decoder can
// produce for this picture, best first. Returning non-zero stops the decoding (IMG_ERR_INTR).
// Otherwise the decoder produces img->format when IMG_FORMAT is set, else formats[0].
struct img_decode_callouts_t {
    int (*choose_format_f)(std::uintptr_t data, img_t* img, img_format_t const* formats, unsigned count);
    std::uintptr_t data;
};

int img_lib_attach(img_lib_t* lib);
void img_lib_detach(img_lib_t lib);

// Both fill at most max codecs and return how many the library has (of that MIME type).
std::size_t img_codec_list(img_lib_t lib, img_codec_t* codecs, std::size_t max);
std::size_t img_codec_list_bymime(img_lib_t lib, char const* mimeType, img_codec_t* codecs, std::size_t max);
// The codec's file extension and MIME type, or IMG_ERR_PARM.
int img_codec_get_criteria(img_codec_t codec, char const** extension, char const** mimeType);
// Picks the first codec of the list that recognises the stream (which is left where it was).
int img_decode_validate(img_codec_t const* codecs, std::size_t count, io_stream_t* io, unsigned* index);

// Decode a stream or a file. On IMG_ERR_OK img holds the pixels (IMG_DIRECT); on IMG_ERR_INTR the
// header fields as the callout left them.
int img_load(img_lib_t lib, io_stream_t* io, img_decode_callouts_t const* callouts, img_t* img);
int img_load_file(img_lib_t lib, char const* path, img_decode_callouts_t const* callouts, img_t* img);

// The format choice of img_load_resize_file. It runs once the header is read, with img->w and img->h
// (IMG_W | IMG_H) the picture's size; it may change the target size (see img_load_resize_file) and
// img->quality, and answers the index of the format to produce among formats, count for the format it
// put in img->format (with IMG_FORMAT), or any other value to stop the decoding (IMG_ERR_INTR).
struct img_choose_callouts_t {
    int (*choose_format_f)(std::uintptr_t data, img_t* img, img_format_t const* formats, unsigned count);
    std::uintptr_t data;
};

// Decodes a file scaled down towards the size the callout left: a side whose flag (IMG_W, IMG_H) is
// still set is a target, a side whose flag it cleared follows. As a JPEG decoder scales, both sides are
// divided by the largest of 1, 2, 4 and 8 that keeps every target side at or above its target (never
// enlarging); exact sizes are img_resize_fs's. On IMG_ERR_OK img holds the pixels at the decoded size
// (IMG_DIRECT) and the quality the callout set.
int img_load_resize_file(img_lib_t lib, char const* path, img_choose_callouts_t const* callouts, img_t* img);

// dst names the one dimension to fix (IMG_W or IMG_H), or both; a side not named follows the aspect
// ratio. dst receives new pixels in src's format and keeps the quality it names (IMG_QUALITY).
int img_resize_fs(img_t const* src, img_t* dst);
int img_rotate_ortho(img_t const* src, img_t* dst, std::int32_t angle);
// Copies the rectangle of dst's size (IMG_W and IMG_H, both required) at (x, y) out of src, in
// dst->format when IMG_FORMAT is set (direct colour only), else in src's format.
int img_crop(img_t const* src, img_t* dst, unsigned x, unsigned y);
// Encodes at the stream's position, with img->quality when IMG_QUALITY is set.
int img_write(img_lib_t lib, io_stream_t* io, img_codec_t codec, img_t* img);
// Encodes into the file, created or truncated (mode 0666 less the umask), with the codec whose
// extension ends the file name ("jpeg" names JPEG too); IMG_ERR_FORMAT when none does. The file is
// opened only once the picture is encoded, and removed when writing it fails.
int img_write_file(img_lib_t lib, char const* path, img_t* img);
// Releases the pixels of a decoded, scaled or turned picture.
void img_free(img_t* img);

io_stream_t* io_open(int type, int mode, int fd);
void io_close(io_stream_t* io);

#endif
