/*
 * Turns a secret into a salted hash setting, stores it as JSON in a data directory, and later
 * tests typed text against it. MakeSetting builds the string that WriteSetting saves; ReadSetting
 * returns it for Admits, which repeats the derivation with the salt and rounds found in the
 * setting, so settings made with another round count still work. Making and checking share one
 * libcrypto handle, loaded on first use. MakeSetting reports failure by throwing, the other
 * methods by returning false or nullopt.
 */
#include "devconsole/ConsoleAdmission.h"

#include <filesystem>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <nlohmann/json.hpp>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/opensslv.h>
#include <openssl/rand.h>

#include "platform/core/Log.h"
#include "platform/prefs/AtomicFile.h"

namespace {

constexpr const char* SCHEME = "pbkdf2-sha256";
/// Far more than the setting needs (bytes).
constexpr std::uintmax_t MAX_FILE_BYTES = 4096;
/// Above this many rounds a setting is refused (it would stall the console).
constexpr long MAX_ITERATIONS = 10'000'000;

// Two lowercase digits per byte, high half first: 0xAF gives "af". unhex reads the same form back.
std::string hex(const std::vector<unsigned char>& bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += DIGITS[b >> 4];
        out += DIGITS[b & 0xF];
    }
    return out;
}

// Accepts lowercase digits only, as hex writes them; an empty text, an odd length or any other
// character gives nullopt. "3f" becomes 3 << 4 | 15 = 63.
std::optional<std::vector<unsigned char>> unhex(const std::string& text) {
    if (text.empty() || text.size() % 2 != 0) return std::nullopt;
    std::vector<unsigned char> out;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        auto nibble = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        const int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<unsigned char>(hi << 4 | lo));
    }
    return out;
}

/// libcrypto, opened the first time a hash is made or checked: linked into the
/// executables it would be loaded and relocated at every start (about 2 ms of a
/// 3 ms `pellimore help`) for a console hardly anybody opens.
struct Crypto {
    decltype(&PKCS5_PBKDF2_HMAC) pbkdf2 = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
    decltype(&RAND_bytes) randomBytes = nullptr;
    decltype(&CRYPTO_memcmp) equal = nullptr;
    std::string problem;  ///< why it cannot be used ("" when it can)
};

// The static is filled once, on the first call, and a failure is remembered too: after a failed
// load every later call in this run sees the same problem text.
const Crypto& crypto() {
    static const Crypto c = [] {
        Crypto k;
        // The name carries the major version of the headers compiled against, for example
        // "libcrypto.so.3", so the function types taken by decltype fit the library that is
        // opened.
        const std::string name = "libcrypto.so." + std::to_string(OPENSSL_VERSION_MAJOR);
        // RTLD_NOW makes unresolved symbols fail here instead of in a later call; RTLD_LOCAL keeps
        // the library's symbols from resolving references in libraries loaded afterwards.
        void* lib = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);  // kept open for the run
        if (!lib) {
            const char* why = ::dlerror();
            k.problem = name + " cannot be loaded (" + (why ? why : "unknown reason") + ")";
            return k;
        }
        k.pbkdf2 = reinterpret_cast<decltype(&PKCS5_PBKDF2_HMAC)>(::dlsym(lib, "PKCS5_PBKDF2_HMAC"));
        k.sha256 = reinterpret_cast<decltype(&EVP_sha256)>(::dlsym(lib, "EVP_sha256"));
        k.randomBytes = reinterpret_cast<decltype(&RAND_bytes)>(::dlsym(lib, "RAND_bytes"));
        k.equal = reinterpret_cast<decltype(&CRYPTO_memcmp)>(::dlsym(lib, "CRYPTO_memcmp"));
        // All four pointers are required, so code that finds problem empty may call any of them
        // without a null test.
        if (!k.pbkdf2 || !k.sha256 || !k.randomBytes || !k.equal) k.problem = name + " lacks the functions of OpenSSL 3";
        return k;
    }();
    return c;
}

/// The derived hash, or nullopt (logged) when libcrypto cannot be used.
std::optional<std::vector<unsigned char>> derive(const std::string& secret, const std::vector<unsigned char>& salt,
                                                 int iterations) {
    const Crypto& c = crypto();
    if (!c.problem.empty()) {
        Log::error("ConsoleAdmission: " + c.problem + "; the console admits nobody");
        return std::nullopt;
    }
    std::vector<unsigned char> out(ConsoleAdmission::HASH_BYTES);
    // The length of out sets how many bytes are derived. PBKDF2 reports success as 1; any other
    // result becomes nullopt, which Admits turns into a refusal.
    if (c.pbkdf2(secret.data(), static_cast<int>(secret.size()), salt.data(), static_cast<int>(salt.size()),
                 iterations, c.sha256(), static_cast<int>(out.size()), out.data()) != 1)
        return std::nullopt;
    return out;
}

}  // namespace

std::string ConsoleAdmission::MakeSetting(const std::string& secret) {
    const Crypto& c = crypto();
    // Checked before the salt is drawn, since randomBytes is null when the library could not be
    // loaded.
    if (!c.problem.empty()) throw std::runtime_error(c.problem);
    std::vector<unsigned char> salt(SALT_BYTES);
    if (c.randomBytes(salt.data(), static_cast<int>(salt.size())) != 1)
        throw std::runtime_error("no random bytes for the console admission's salt");
    const auto hash = derive(secret, salt, ITERATIONS);
    // The library is known to be usable by now, so an empty result means that the hash call itself
    // failed.
    if (!hash) throw std::runtime_error("the console admission's hash could not be made");
    return std::string(SCHEME) + "$" + std::to_string(ITERATIONS) + "$" + hex(salt) + "$" + hex(*hash);
}

bool ConsoleAdmission::Admits(const std::string& setting, const std::string& typed) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    // Cuts at each '$' and keeps empty fields; the push after the loop adds the text behind the
    // last '$'. A well-formed setting yields three parts here and the fourth there.
    for (std::size_t at; (at = setting.find('$', from)) != std::string::npos; from = at + 1)
        parts.push_back(setting.substr(from, at - from));
    parts.push_back(setting.substr(from));
    if (parts.size() != 4 || parts[0] != SCHEME) return false;
    char* end = nullptr;
    const long iterations = std::strtol(parts[1].c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so the end test refuses "200000x". A
    // number too large for long comes back as the largest long and fails the upper limit, which
    // also keeps the later cast to int lossless.
    if (parts[1].empty() || *end != '\0' || iterations < 1 || iterations > MAX_ITERATIONS) return false;
    const auto salt = unhex(parts[2]);
    const auto hash = unhex(parts[3]);
    // The comparison below reads as many bytes from the stored hash as from the derived one, so a
    // stored hash of another length must be refused here.
    if (!salt || !hash || hash->size() != static_cast<std::size_t>(HASH_BYTES)) return false;
    const auto typedHash = derive(typed, *salt, static_cast<int>(iterations));
    // The order matters: without a derived hash, the function pointer may be null and must not be
    // called. CRYPTO_memcmp returns 0 for equal bytes.
    return typedHash && crypto().equal(typedHash->data(), hash->data(), typedHash->size()) == 0;
}

std::optional<std::string> ConsoleAdmission::ReadSetting(const std::string& dataDir) {
    const std::string path = (std::filesystem::path(dataDir) / FILE_NAME).string();
    try {
        auto bytes = AtomicFile::Read(path, MAX_FILE_BYTES);
        // An empty result ends the read without a warning. Unparsable JSON throws and is warned
        // about in the catch; a document lacking the text gets the other warning.
        if (!bytes) return std::nullopt;
        const nlohmann::json doc = nlohmann::json::parse(bytes->begin(), bytes->end());
        if (doc.is_object() && doc.contains("admission") && doc["admission"].is_string())
            return doc["admission"].get<std::string>();
        Log::warningf("ConsoleAdmission: {} has no \"admission\" text; the console admits nobody", path);
    } catch (const std::exception& e) {
        Log::warningf("ConsoleAdmission: {} cannot be read ({}); the console admits nobody", path, e.what());
    }
    return std::nullopt;
}

bool ConsoleAdmission::WriteSetting(const std::string& dataDir, const std::string& setting, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path path = fs::path(dataDir) / FILE_NAME;
    try {
        fs::create_directories(dataDir);
        const std::string text = nlohmann::json{{"admission", setting}}.dump() + "\n";
        AtomicFile::Write(path.string(), std::vector<std::uint8_t>(text.begin(), text.end()));
        // Runs after the write because the file must exist by then. If this step throws, the
        // method returns false although Write has already returned.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
        return true;
    } catch (const std::exception& e) {
        error = "cannot write " + path.string() + ": " + e.what();
        return false;
    }
}
