// Speed of our AES, SHA, RSA and secp160r1 providers beside OpenSSL's, on the same inputs in one
// run. Each pair is first checked to give the same result; a mismatch ends the program with 1.
// Both sides set up their keys once, as a caller keeps a key, and per call do only what the call
// needs (stated at each pair).
// Prints "BENCH<TAB>name<TAB>ours<TAB>OpenSSL<TAB>unit<TAB>ours/OpenSSL" lines on stdout.
#include "crypto/provider/Aes.h"
#include "crypto/provider/Ccm.h"
#include "crypto/provider/CpuFeatures.h"
#include "crypto/provider/EccParams.h"
#include "crypto/provider/EccSchemes.h"
#include "crypto/provider/Register.h"
#include "crypto/provider/Rsa.h"
#include "crypto/provider/Sha.h"
#include "platform/sectk/Ecc.h"
#include "platform/sectk/GlobalCtx.h"
#include "platform/sectk/Rng.h"
#include "platform/sectk/RsaUtil.h"

#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "crypto_bench: %s\n", what.c_str());
    std::exit(1);
}

void ok(uint32_t rc, const char* what) {
    if (rc != 0) fail(std::string(what) + " failed with " + std::to_string(rc));
}

void sslOk(int rc, const char* what) {
    if (rc != 1) fail(std::string("OpenSSL ") + what + " failed");
}

Bytes randomBytes(size_t n) {
    Bytes b(n);
    sslOk(RAND_bytes(b.data(), int(n)), "RAND_bytes");
    return b;
}

using Clock = std::chrono::steady_clock;

double secondsOf(const std::function<void()>& f, uint64_t calls) {
    auto start = Clock::now();
    for (uint64_t i = 0; i < calls; ++i) f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Calls of f that last at least 20 ms.
uint64_t callsFor(const std::function<void()>& f) {
    uint64_t calls = 1;
    while (secondsOf(f, calls) < 0.02) calls *= 2;
    return calls;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A program argument keeps only the benchmarks whose names contain it.
std::string st_only;

// Times the pair side by side, in rounds that take turns (ours, then theirs), so that a change of
// the machine's load hits both alike; each figure is the median of the rounds. bytes > 0 gives MB/s,
// else operations per second.
void report(const std::string& name, size_t bytes, const std::function<void()>& ours,
            const std::function<void()>& theirs) {
    if (name.find(st_only) == std::string::npos) return;
    constexpr int rounds = 11;
    const uint64_t oursCalls = callsFor(ours), theirCalls = callsFor(theirs);
    std::vector<double> a, b;
    for (int round = 0; round < rounds; ++round) {
        a.push_back(double(oursCalls) / secondsOf(ours, oursCalls));
        b.push_back(double(theirCalls) / secondsOf(theirs, theirCalls));
    }
    double oursRate = median(a), theirRate = median(b);
    const char* unit = bytes ? "MB/s" : "ops/s";
    if (bytes) {
        oursRate *= double(bytes) / 1e6;
        theirRate *= double(bytes) / 1e6;
    }
    std::printf("BENCH\t%s\t%.1f\t%.1f\t%s\t%.2f\n", name.c_str(), oursRate, theirRate, unit, oursRate / theirRate);
    std::fflush(stdout);
}

void same(const Bytes& ours, const Bytes& theirs, const std::string& what) {
    if (ours != theirs) fail(what + ": our result differs from OpenSSL's");
}

struct Provider {
    _kc_GlobalCtx g = nullptr;
    _kc_RNGCtx rng = nullptr;
    Provider() {
        ok(hu_GlobalCtxCreateDefault(&g), "global context");
        for (auto reg : {husw_RegisterAES, husw_RegisterECC, husw_RegisterECCsecp160r1_2, husw_RegisterRSA,
                         husw_RegisterSHA1, husw_RegisterSHA256, husw_RegisterANSIRng})
            ok(reg(g), "provider registration");
        uint8_t seed[32];
        uint32_t seedLen = sizeof seed;
        ok(hu_SeedFromSystem(&seedLen, seed, g), "seed");
        ok(hu_RngCreate(seedLen, seed, nullptr, nullptr, nullptr, &rng, g), "random generator");
    }
};

// A context keyed once: cipher, key schedule, direction and no padding.
EVP_CIPHER_CTX* evpKeyed(const EVP_CIPHER* cipher, bool encrypt, const Bytes& key) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    sslOk(EVP_CipherInit_ex(ctx, cipher, nullptr, key.data(), nullptr, encrypt), "init");
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    return ctx;
}

// One message on a keyed context: only the IV is set (no cipher, no key: the schedule stays), as
// ours begins a context from its kept key and the IV. out has room for the input and one block.
void evpCipher(EVP_CIPHER_CTX* ctx, const Bytes& iv, const Bytes& in, Bytes& out) {
    int n = 0;
    sslOk(EVP_CipherInit_ex(ctx, nullptr, nullptr, nullptr, iv.data(), -1), "IV");
    sslOk(EVP_CipherUpdate(ctx, out.data(), &n, in.data(), int(in.size())), "update");
    if (size_t(n) != in.size()) fail("OpenSSL cipher kept bytes back");
}

void aesBenches(Provider& p, const std::string& suffix) {
    struct Case {
        const char* name;
        uint32_t mode;
        const EVP_CIPHER* cipher;
        bool encrypt;
        size_t keyLen, size;
    };
    const size_t unit = 4096, mib = 1 << 20;
    const Case cases[] = {
        {"AES-128-CBC encrypt 1 MiB", AES_MODE_CBC, EVP_aes_128_cbc(), true, 16, mib},
        {"AES-128-CBC decrypt 1 MiB", AES_MODE_CBC, EVP_aes_128_cbc(), false, 16, mib},
        {"AES-128-CTR 1 MiB", AES_MODE_CTR, EVP_aes_128_ctr(), true, 16, mib},
        {"AES-128-XTS encrypt 4 KiB", AES_MODE_XTS | uint32_t(unit << 8), EVP_aes_128_xts(), true, 32, unit},
        {"AES-128-XTS decrypt 4 KiB", AES_MODE_XTS | uint32_t(unit << 8), EVP_aes_128_xts(), false, 32, unit},
        {"AES-256-CBC decrypt 16 KiB", AES_MODE_CBC, EVP_aes_256_cbc(), false, 32, 16384},
    };
    for (const Case& c : cases) {
        Bytes key = randomBytes(c.keyLen), iv = randomBytes(16), in = randomBytes(c.size), out(c.size),
              theirs(c.size + 16);
        _kc_Params params = nullptr;
        _kc_Key k = nullptr;
        ok(husw_AESParamsCreate(c.mode, 128, nullptr, nullptr, &params, p.g), "AES params");
        ok(husw_AESKeySet(params, uint32_t(8 * c.keyLen), key.data(), &k, p.g), "AES key");
        // Ours: a context from the kept key and the IV, the message, the context's end. OpenSSL: the
        // IV on its kept, keyed context, the message.
        EVP_CIPHER_CTX* evp = evpKeyed(c.cipher, c.encrypt, key);
        auto ours = [&] {
            _kc_Context ctx = nullptr;
            ok(husw_AESBeginV2(params, k, c.mode, 16, iv.data(), &ctx, p.g), "AES begin");
            ok((c.encrypt ? husw_AESEncrypt : husw_AESDecrypt)(ctx, uint32_t(c.size), in.data(), out.data(), p.g),
               "AES");
            ok(husw_AESEnd(&ctx, p.g), "AES end");
        };
        auto ref = [&] { evpCipher(evp, iv, in, theirs); };
        ours();
        // Twice: the second message on the kept context must come out the same.
        ref();
        ref();
        same(out, Bytes(theirs.begin(), theirs.begin() + long(c.size)), c.name);
        report(c.name + suffix, c.size, ours, ref);
        EVP_CIPHER_CTX_free(evp);
        husw_AESKeyDestroy(params, &k, p.g);
        husw_AESParamsDestroy(&params, p.g);
    }

    // CCM on 1 KiB with a 13-byte nonce and a 16-byte tag
    Bytes key = randomBytes(16), nonce = randomBytes(13), in = randomBytes(1024), out(1024 + 16);
    _kc_Params params = nullptr;
    _kc_Key aes = nullptr, ccm = nullptr;
    ok(husw_AESParamsCreate(AES_MODE_CBC, 128, nullptr, nullptr, &params, p.g), "AES params");
    ok(husw_AESKeySet(params, 128, key.data(), &aes, p.g), "AES key");
    ok(husw_AuthEncCcmKeySet(params, aes, &ccm, p.g), "CCM key");
    auto ours = [&] {
        ok(husw_AuthEncCcmEncryptMsg(params, 0, ccm, 13, nonce.data(), 0, nullptr, 1024, in.data(), 16,
                                     out.data() + 1024, out.data(), p.g),
           "CCM");
    };
    // Ours: the message under the kept CCM key. OpenSSL: nonce and tag lengths and the key set once;
    // per message the nonce, the length, the message and the tag.
    EVP_CIPHER_CTX* cc = EVP_CIPHER_CTX_new();
    sslOk(EVP_EncryptInit_ex(cc, EVP_aes_128_ccm(), nullptr, nullptr, nullptr), "CCM init");
    EVP_CIPHER_CTX_ctrl(cc, EVP_CTRL_AEAD_SET_IVLEN, 13, nullptr);
    EVP_CIPHER_CTX_ctrl(cc, EVP_CTRL_AEAD_SET_TAG, 16, nullptr);
    sslOk(EVP_EncryptInit_ex(cc, nullptr, nullptr, key.data(), nullptr), "CCM key");
    Bytes theirsOut(1024 + 16);
    auto theirs = [&] {
        int n = 0;
        sslOk(EVP_EncryptInit_ex(cc, nullptr, nullptr, nullptr, nonce.data()), "CCM nonce");
        sslOk(EVP_EncryptUpdate(cc, nullptr, &n, nullptr, 1024), "CCM length");
        sslOk(EVP_EncryptUpdate(cc, theirsOut.data(), &n, in.data(), 1024), "CCM");
        sslOk(EVP_EncryptFinal_ex(cc, theirsOut.data() + n, &n), "CCM final");
        EVP_CIPHER_CTX_ctrl(cc, EVP_CTRL_AEAD_GET_TAG, 16, theirsOut.data() + 1024);
    };
    ours();
    theirs();
    theirs();
    same(out, theirsOut, "AES-128-CCM");
    report("AES-128-CCM encrypt 1 KiB" + suffix, 1024, ours, theirs);
    EVP_CIPHER_CTX_free(cc);
    husw_AuthEncCcmKeyDestroy(&ccm, p.g);
    husw_AESKeyDestroy(params, &aes, p.g);
    husw_AESParamsDestroy(&params, p.g);
}

void shaBenches(Provider& p, const std::string& suffix) {
    using Msg = uint32_t (*)(uint32_t, _kc_YieldCtx, uint32_t, const uint8_t*, uint8_t*, _kc_GlobalCtx);
    struct Case {
        const char* name;
        Msg ours;
        const EVP_MD* md;
        uint32_t len;
    } cases[] = {{"SHA-1 16 KiB", husw_SHA1Msg, EVP_sha1(), 20},
                 {"SHA-256 16 KiB", husw_SHA256Msg, EVP_sha256(), 32},
                 {"SHA-512 16 KiB", husw_SHA512Msg, EVP_sha512(), 64}};
    Bytes in = randomBytes(16384);
    // Both: the digest of the message in one call. OpenSSL's method is fetched and its context made
    // once (EVP_Digest would fetch and allocate per call); per message init, update, final.
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    for (const Case& c : cases) {
        Bytes ours(c.len), theirs(c.len);
        EVP_MD* md = EVP_MD_fetch(nullptr, EVP_MD_get0_name(c.md), nullptr);
        if (!md) fail(std::string("OpenSSL has no ") + c.name);
        auto run = [&] { ok(c.ours(c.len, nullptr, uint32_t(in.size()), in.data(), ours.data(), p.g), c.name); };
        auto ref = [&] {
            sslOk(EVP_DigestInit_ex2(ctx, md, nullptr), c.name);
            sslOk(EVP_DigestUpdate(ctx, in.data(), in.size()), c.name);
            sslOk(EVP_DigestFinal_ex(ctx, theirs.data(), nullptr), c.name);
        };
        run();
        ref();
        ref();
        same(ours, theirs, c.name);
        report(c.name + suffix, in.size(), run, ref);
        EVP_MD_free(md);
    }
    EVP_MD_CTX_free(ctx);
}

Bytes bnParam(EVP_PKEY* key, const char* name, size_t pad = 0) {
    BIGNUM* bn = nullptr;
    if (!EVP_PKEY_get_bn_param(key, name, &bn)) fail(std::string("OpenSSL key has no ") + name);
    Bytes out(pad ? pad : size_t(BN_num_bytes(bn)));
    BN_bn2binpad(bn, out.data(), int(out.size()));
    BN_free(bn);
    return out;
}

void rsaBenches(Provider& p, const std::string& suffix) {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t(2048));
    if (!key) fail("OpenSSL RSA key generation");
    const char* names[] = {OSSL_PKEY_PARAM_RSA_N,         OSSL_PKEY_PARAM_RSA_E,
                           OSSL_PKEY_PARAM_RSA_D,         OSSL_PKEY_PARAM_RSA_FACTOR1,
                           OSSL_PKEY_PARAM_RSA_FACTOR2,   OSSL_PKEY_PARAM_RSA_EXPONENT1,
                           OSSL_PKEY_PARAM_RSA_EXPONENT2, OSSL_PKEY_PARAM_RSA_COEFFICIENT1};
    Bytes v[8];
    for (int i = 0; i < 8; ++i) v[i] = bnParam(key, names[i]);
    _kc_Params params = nullptr;
    _kc_PrivateKey priv = nullptr;
    _kc_PublicKey pub = nullptr;
    ok(husw_RSAParamsCreate(2048, p.rng, nullptr, &params, p.g), "RSA params");
    auto len = [&](int i) { return uint32_t(v[i].size()); };
    ok(husw_RSAKeySet(params, len(1), v[1].data(), len(0), v[0].data(), len(2), v[2].data(), len(3), v[3].data(),
                      len(4), v[4].data(), len(5), v[5].data(), len(6), v[6].data(), len(7), v[7].data(), &priv, &pub,
                      p.g),
       "RSA key");
    Bytes digest = randomBytes(32), sig(256), theirs(256);
    auto sign = [&] {
        uint32_t n = 256;
        ok(husw_RSAPKCS1v15NoHashSign(params, priv, HU_HASH_SHA256, 32, digest.data(), &n, sig.data(), p.g), "sign");
    };
    // Both: the signature of a digest with the kept key; OpenSSL's context, padding and digest set once.
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
    sslOk(EVP_PKEY_sign_init(ctx), "sign init");
    EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
    EVP_PKEY_CTX_set_signature_md(ctx, EVP_sha256());
    auto refSign = [&] {
        size_t n = 256;
        sslOk(EVP_PKEY_sign(ctx, theirs.data(), &n, digest.data(), digest.size()), "sign");
    };
    sign();
    refSign();
    refSign();
    same(sig, theirs, "RSA-2048 PKCS #1 v1.5 signature");
    report("RSA-2048 sign" + suffix, 0, sign, refSign);
    auto verify = [&] {
        uint32_t result = 0;
        ok(husw_RSAPKCS1v15NoHashVerify(params, pub, HU_HASH_SHA256, 32, digest.data(), 256, sig.data(), &result, p.g),
           "verify");
        if (result != 1) fail("RSA-2048: our verification refused a good signature");
    };
    // Both: one signature checked with the kept public key; OpenSSL's context set up once.
    EVP_PKEY_CTX* verifyCtx = EVP_PKEY_CTX_new(key, nullptr);
    sslOk(EVP_PKEY_verify_init(verifyCtx), "verify init");
    EVP_PKEY_CTX_set_rsa_padding(verifyCtx, RSA_PKCS1_PADDING);
    EVP_PKEY_CTX_set_signature_md(verifyCtx, EVP_sha256());
    auto refVerify = [&] {
        sslOk(EVP_PKEY_verify(verifyCtx, sig.data(), sig.size(), digest.data(), digest.size()), "verify");
    };
    verify();
    refVerify();
    refVerify();
    report("RSA-2048 verify" + suffix, 0, verify, refVerify);
    EVP_PKEY_CTX_free(verifyCtx);
    EVP_PKEY_CTX_free(ctx);
    EVP_PKEY_free(key);
    husw_RSAKeyDestroy(params, &priv, &pub, p.g);
    husw_RSAParamsDestroy(&params, p.g);
}

void eccBenches(Provider& p) {
    EVP_PKEY* mine = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "secp160r1");
    EVP_PKEY* peer = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "secp160r1");
    if (!mine || !peer) fail("OpenSSL secp160r1 key generation");
    _kc_Params params = nullptr;
    ok(hu_ECCParamsCreate(HU_CURVE_SECP160R1, p.rng, nullptr, &params, p.g), "ECC params");
    auto pubOf = [](EVP_PKEY* k) {
        Bytes out(64);
        size_t n = 0;
        EVP_PKEY_get_octet_string_param(k, OSSL_PKEY_PARAM_PUB_KEY, out.data(), out.size(), &n);
        out.resize(n);
        return out;
    };
    Bytes d = bnParam(mine, OSSL_PKEY_PARAM_PRIV_KEY, 21), q = pubOf(peer);
    _kc_PrivateKey priv = nullptr;
    _kc_PublicKey peerPub = nullptr;
    ok(husw_ECCKeySet(params, 21, d.data(), uint32_t(q.size()), q.data(), &priv, &peerPub, p.g), "ECC keys");
    Bytes secret(20), theirs(20);
    auto dh = [&] {
        uint32_t n = 20;
        ok(husw_ECDHRawSharedGen(params, priv, peerPub, &n, secret.data(), p.g), "ECDH");
    };
    // Both: the shared secret of the kept private key and the kept peer key (ours in its key object,
    // OpenSSL's set once as the derivation's peer, which is when it checks the key).
    EVP_PKEY_CTX* dhCtx = EVP_PKEY_CTX_new(mine, nullptr);
    sslOk(EVP_PKEY_derive_init(dhCtx), "derive init");
    sslOk(EVP_PKEY_derive_set_peer(dhCtx, peer), "derive peer");
    auto refDh = [&] {
        size_t n = 20;
        sslOk(EVP_PKEY_derive(dhCtx, theirs.data(), &n), "derive");
    };
    dh();
    refDh();
    refDh();
    same(secret, theirs, "secp160r1 ECDH");
    report("secp160r1 ECDH", 0, dh, refDh);
    EVP_PKEY_CTX_free(dhCtx);

    // Both: a signature of a digest with the kept private key; OpenSSL's context set up once.
    Bytes digest = randomBytes(20), r(21), s(21), sig(64);
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(mine, nullptr);
    auto sign = [&] {
        uint32_t sLen = 21, rLen = 21;
        ok(husw_ECDSANoHashSign(params, priv, 20, digest.data(), &sLen, s.data(), &rLen, r.data(), p.g), "ECDSA");
    };
    auto refSign = [&] {
        size_t n = sig.size();
        sslOk(EVP_PKEY_sign(ctx, sig.data(), &n, digest.data(), digest.size()), "sign");
    };
    // ours must verify under OpenSSL
    sign();
    ECDSA_SIG* es = ECDSA_SIG_new();
    ECDSA_SIG_set0(es, BN_bin2bn(r.data(), 21, nullptr), BN_bin2bn(s.data(), 21, nullptr));
    unsigned char* der = nullptr;
    int derLen = i2d_ECDSA_SIG(es, &der);
    sslOk(EVP_PKEY_verify_init(ctx), "verify init");
    sslOk(EVP_PKEY_verify(ctx, der, size_t(derLen), digest.data(), digest.size()), "our ECDSA signature verify");
    OPENSSL_free(der);
    ECDSA_SIG_free(es);
    sslOk(EVP_PKEY_sign_init(ctx), "sign init");
    refSign();
    report("secp160r1 ECDSA sign", 0, sign, refSign);
    EVP_PKEY_CTX_free(ctx);
    husw_ECCKeyDestroy(params, &priv, &peerPub, p.g);
    hu_ECCParamsDestroy(&params, p.g);
    EVP_PKEY_free(mine);
    EVP_PKEY_free(peer);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) st_only = argv[1];
    Provider p;
    if (!cpu_HasAesNi())
        std::fprintf(stderr, "crypto_bench: no AES-NI on this processor; both AES rows run the portable code\n");
    if (!cpu_HasShaNi())
        std::fprintf(stderr, "crypto_bench: no SHA-NI on this processor; both SHA rows run the portable code\n");
    aesBenches(p, "");
    shaBenches(p, "");
    cpu_ForcePortable(true);
    aesBenches(p, " (portable)");
    shaBenches(p, " (portable)");
    cpu_ForcePortable(false);
    if (!cpu_HasMulx())
        std::fprintf(stderr, "crypto_bench: no BMI2/ADX on this processor; both RSA rows run the portable code\n");
    rsaBenches(p, "");
    cpu_ForcePortable(true);
    rsaBenches(p, " (portable)");
    cpu_ForcePortable(false);
    eccBenches(p);
    hu_RngDestroy(&p.rng, p.g);
    hu_GlobalCtxDestroy(&p.g);
    return 0;
}
