#include "devconsole/ConsoleAdmission.h"

#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "platform/core/Log.h"
#include "platform/prefs/AtomicFile.h"

namespace {

constexpr const char* SCHEME = "pbkdf2-sha256";
/// Far more than the setting needs (bytes).
constexpr std::uintmax_t MAX_FILE_BYTES = 4096;
/// Above this many rounds a setting is refused (it would stall the console).
constexpr long MAX_ITERATIONS = 10'000'000;

std::string hex(const std::vector<unsigned char>& bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += DIGITS[b >> 4];
        out += DIGITS[b & 0xF];
    }
    return out;
}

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

std::vector<unsigned char> derive(const std::string& secret, const std::vector<unsigned char>& salt, int iterations) {
    std::vector<unsigned char> out(ConsoleAdmission::HASH_BYTES);
    PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()), salt.data(), static_cast<int>(salt.size()),
                      iterations, EVP_sha256(), static_cast<int>(out.size()), out.data());
    return out;
}

}  // namespace

std::string ConsoleAdmission::MakeSetting(const std::string& secret) {
    std::vector<unsigned char> salt(SALT_BYTES);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        throw std::runtime_error("no random bytes for the console admission's salt");
    return std::string(SCHEME) + "$" + std::to_string(ITERATIONS) + "$" + hex(salt) + "$" +
           hex(derive(secret, salt, ITERATIONS));
}

bool ConsoleAdmission::Admits(const std::string& setting, const std::string& typed) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = setting.find('$', from)) != std::string::npos; from = at + 1)
        parts.push_back(setting.substr(from, at - from));
    parts.push_back(setting.substr(from));
    if (parts.size() != 4 || parts[0] != SCHEME) return false;
    char* end = nullptr;
    const long iterations = std::strtol(parts[1].c_str(), &end, 10);
    if (parts[1].empty() || *end != '\0' || iterations < 1 || iterations > MAX_ITERATIONS) return false;
    const auto salt = unhex(parts[2]);
    const auto hash = unhex(parts[3]);
    if (!salt || !hash || hash->size() != static_cast<std::size_t>(HASH_BYTES)) return false;
    const auto typedHash = derive(typed, *salt, static_cast<int>(iterations));
    return CRYPTO_memcmp(typedHash.data(), hash->data(), typedHash.size()) == 0;
}

std::optional<std::string> ConsoleAdmission::ReadSetting(const std::string& dataDir) {
    const std::string path = (std::filesystem::path(dataDir) / FILE_NAME).string();
    try {
        auto bytes = AtomicFile::Read(path, MAX_FILE_BYTES);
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
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
        return true;
    } catch (const std::exception& e) {
        error = "cannot write " + path.string() + ": " + e.what();
        return false;
    }
}
