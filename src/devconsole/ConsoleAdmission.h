#pragma once
// Which computers may use the developer console. The secret testers type is
// never kept: the data directory's "console.json" holds only its salted,
// slow hash,
//   {"admission": "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>"}
// written by `pellimore console set-admission` (the secret read from standard
// input). Without that file no typed text admits the computer. Once admitted,
// the store's "console_enabled" is 1 and the secret is not asked again.
#include <optional>
#include <string>

class ConsoleAdmission {
public:
    static constexpr const char* FILE_NAME = "console.json";
    /// PBKDF2-HMAC-SHA-256 rounds: about 50 ms per try on this machine (timed with the console tests),
    /// slow for guessing, quick for a tester.
    static constexpr int ITERATIONS = 200'000;
    /// Random salt bytes.
    static constexpr int SALT_BYTES = 16;
    /// Hash bytes (SHA-256's size).
    static constexpr int HASH_BYTES = 32;

    /// The setting for a secret, with a fresh random salt.
    static std::string MakeSetting(const std::string& secret);
    /// Whether typed is the secret of setting (compared in constant time); false for a malformed setting.
    static bool Admits(const std::string& setting, const std::string& typed);
    /// The setting in dataDir, or nullopt (a damaged file is warned about, naming it).
    static std::optional<std::string> ReadSetting(const std::string& dataDir);
    /// Writes dataDir/console.json (readable by its owner only); false with error set.
    static bool WriteSetting(const std::string& dataDir, const std::string& setting, std::string& error);
};
