// Errors of the picture files and the picture cloud. Every img_error's what() starts with
// "img_error: ", then the class's own prefix, then the detail.
#ifndef TUQ_VERIDIA_EXCEPTIONS_H
#define TUQ_VERIDIA_EXCEPTIONS_H

#include <stdexcept>
#include <string>

namespace tuq::veridia {

struct exception : std::runtime_error {
    explicit exception(std::string const& message) : std::runtime_error(message) {}
};

struct img_error : exception {
    explicit img_error(std::string const& detail) : exception("img_error: " + detail) {}

protected:
    img_error(char const* prefix, std::string const& detail) : exception("img_error: " + (prefix + detail)) {}
};

// The file can't be read, decoded, written or given its permissions.
struct img_file_permission : img_error {
    explicit img_file_permission(std::string const& detail) : img_error("img_file_permission: ", detail) {}
};

// The file can't be written: the disk refused it, full or failing.
struct img_storage_fault : img_file_permission {
    explicit img_storage_fault(std::string const& detail) : img_file_permission(detail) {}
};

// The file can't be written: the disk that holds it is full, or its quota (ENOSPC, EDQUOT).
struct img_storage_full : img_storage_fault {
    explicit img_storage_full(std::string const& detail) : img_storage_fault(detail) {}
};

// The file can't be written: the disk failed the write (EIO).
struct img_storage_error : img_storage_fault {
    explicit img_storage_error(std::string const& detail) : img_storage_fault(detail) {}
};

// No codec recognises the source: it is no picture (a voice note, a document). A read error as
// the others are to every caller but the one that says what the file is.
struct img_wrong_type : img_file_permission {
    explicit img_wrong_type(std::string const& detail) : img_file_permission(detail) {}
};

// The source is larger than allowed.
struct img_excess_size : img_error {
    explicit img_excess_size(std::string const& detail) : img_error("img_excess_size: ", detail) {}
};

// The detail is the missing file's name.
struct img_doesnt_exist : img_error {
    explicit img_doesnt_exist(std::string const& path) : img_error("img_doesnt_exist:", path) {}
};

// No quality made the picture small enough.
struct img_resize_error : img_error {
    explicit img_resize_error(std::string const& detail) : img_error("img_resize_error:", detail) {}
};

}  // namespace tuq::veridia

#endif
