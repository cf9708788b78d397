#include "crypto/key_nego/ServerCertificate.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <fstream>
#include <iterator>
#include <memory>

namespace pav::key_nego {

namespace {

std::string& setting() {
    static std::string der;
    return der;
}

// DER of the certificate in the text, whether it is DER already or PEM.
std::string certificateDer(std::string const& text) {
    auto const* p = reinterpret_cast<unsigned char const*>(text.data());
    std::unique_ptr<X509, decltype(&X509_free)> certificate(d2i_X509(nullptr, &p, static_cast<long>(text.size())),
                                                            X509_free);
    if (certificate)
        return text.substr(0, static_cast<std::size_t>(p - reinterpret_cast<unsigned char const*>(text.data())));
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())),
                                                  BIO_free);
    if (bio) certificate.reset(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    if (!certificate) return {};
    unsigned char* der = nullptr;
    int length = i2d_X509(certificate.get(), &der);
    if (length <= 0) return {};
    std::string out(reinterpret_cast<char*>(der), static_cast<std::size_t>(length));
    OPENSSL_free(der);
    return out;
}

}  // namespace

std::string const& serverCertificate() { return setting(); }

void setServerCertificate(std::string const& der) { setting() = der; }

bool loadServerCertificate(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string der = certificateDer(text);
    if (der.empty()) return false;
    setting() = der;
    return true;
}

}  // namespace pav::key_nego
