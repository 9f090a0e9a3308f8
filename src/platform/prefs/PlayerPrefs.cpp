/*
 * Keeps typed key and value pairs in memory and stores them as tab separated text lines. The first
 * access through loaded reads the file; getters then look only at the map, while setters and
 * deletions change it and mark it dirty. Nothing reaches the disk until Save, which rewrites the
 * whole file through AtomicFile. All of it shares one State, with no locking here. The default
 * path follows DataDirectory at each use, so an override has to be set before the first access for
 * load and save to use the same file.
 */
#include "platform/prefs/PlayerPrefs.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <variant>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/DataDirectory.h"

namespace {

using Value = std::variant<int, float, std::string>;

struct State {
    std::string file;  ///< empty = default location
    bool loaded = false;
    // Set when values differ from what was last loaded or saved; Save does nothing without it.
    bool dirty = false;
    std::map<std::string, Value> values;  // sorted: the file is stable between saves
};

State& state() {
    static State s;
    return s;
}

// Starts with '#', so parseFile skips it as a comment; the number in it is not checked on reading.
const char* const HEADER = "# pellimore preferences 1";

// Keeps an entry on one line with exactly two tabs: a tab or line break within a key or string
// becomes a backslash and a letter. The backslash itself is doubled so that unescape can tell the
// two apart.
std::string escape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

bool unescape(const std::string& s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') { out += s[i]; continue; }
        // A backslash at the very end has nothing to escape, so the text is refused.
        if (++i == s.size()) return false;
        switch (s[i]) {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: return false;
        }
    }
    return true;
}

// Empty fields are kept: "int", two tabs and "5" give three parts with an empty key in the middle.
// A line without tabs gives one part.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return parts;
}

template <class T>
bool parseNumber(const std::string& text, T& out) {
    // from_chars ignores the locale and stops at the first character that does not fit. Requiring
    // ptr == end therefore refuses "12x", and a number out of range for T sets ec.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Adds the entries of text to values. A bad line costs only itself, with a warning, and a key that
// occurs twice keeps its last value.
void parseFile(const std::string& path, const std::string& text, std::map<std::string, Value>& values) {
    std::size_t lineNo = 0, start = 0;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // A last line without a line break moves start to the end, which finishes the loop after
        // that line.
        start = nl == std::string::npos ? text.size() : nl + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto parts = splitTabs(line);
        std::string key, str;
        // Tabs inside keys and strings are escaped, so a valid line splits into exactly type, key
        // and value.
        bool ok = parts.size() == 3 && unescape(parts[1], key);
        if (ok) {
            if (parts[0] == "int") {
                int v = 0;
                ok = parseNumber(parts[2], v);
                if (ok) values[key] = v;
            } else if (parts[0] == "float") {
                float v = 0;
                ok = parseNumber(parts[2], v);
                if (ok) values[key] = v;
            } else if (parts[0] == "string") {
                ok = unescape(parts[2], str);
                if (ok) values[key] = str;
            } else {
                ok = false;
            }
        }
        if (!ok) Log::warningf("PlayerPrefs: {} line {}: cannot read \"{}\"; entry skipped", path, lineNo, line);
    }
}

std::string filePath() {
    State& s = state();
    if (!s.file.empty()) return s.file;
    return (std::filesystem::path(DataDirectory::Get()) / "preferences.txt").string();
}

State& loaded() {
    State& s = state();
    if (s.loaded) return s;
    // Set before reading, so a file that cannot be read is reported once and not tried again on
    // each access.
    s.loaded = true;
    const std::string path = filePath();
    try {
        if (auto bytes = AtomicFile::Read(path)) parseFile(path, std::string(bytes->begin(), bytes->end()), s.values);
    } catch (const std::exception& e) {
        Log::errorf("PlayerPrefs: cannot read {}: {}", path, e.what());
    }
    return s;
}

// Returns null both for an unknown key and for a value of another type, so GetInt on a key stored
// with SetFloat gives the default although HasKey is true. The pointer refers into the map, and
// the getters copy from it at once.
template <class T>
const T* find(const std::string& key) {
    auto& values = loaded().values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

void set(const std::string& key, Value v) {
    // Loading comes first; a later load would otherwise put the file's old value over the new one.
    State& s = loaded();
    s.values[key] = std::move(v);
    s.dirty = true;
}

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    const int* v = find<int>(key);
    return v ? *v : defaultValue;
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    const float* v = find<float>(key);
    return v ? *v : defaultValue;
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    const std::string* v = find<std::string>(key);
    return v ? *v : defaultValue;
}
void PlayerPrefs::SetInt(const std::string& key, int value) { set(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { set(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { set(key, value); }
bool PlayerPrefs::HasKey(const std::string& key) { return loaded().values.count(key) != 0; }

void PlayerPrefs::DeleteKey(const std::string& key) {
    State& s = loaded();
    // Erasing an unknown key changes nothing, so it causes no write.
    if (s.values.erase(key) != 0) s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    State& s = loaded();
    // The file itself stays as it is until Save, which then writes just the header.
    s.values.clear();
    s.dirty = true;
}

void PlayerPrefs::Save() {
    State& s = loaded();
    if (!s.dirty) return;
    std::string text = HEADER;
    text += '\n';
    for (const auto& [key, value] : s.values) {
        // fmt prints a float with the fewest digits that read back as the same value, so 0.1f is
        // stored as 0.1 and survives the round trip.
        if (const int* i = std::get_if<int>(&value)) text += fmt::format("int\t{}\t{}\n", escape(key), *i);
        else if (const float* f = std::get_if<float>(&value)) text += fmt::format("float\t{}\t{}\n", escape(key), *f);
        else text += fmt::format("string\t{}\t{}\n", escape(key), escape(std::get<std::string>(value)));
    }
    const std::string path = filePath();
    try {
        if (auto dir = std::filesystem::path(path).parent_path(); !dir.empty()) std::filesystem::create_directories(dir);
        AtomicFile::Write(path, std::vector<std::uint8_t>(text.begin(), text.end()));
        // Reached only when the write succeeded; after a failure the changes stay dirty and the
        // next Save tries again.
        s.dirty = false;
    } catch (const std::exception& e) {
        Log::errorf("PlayerPrefs: cannot write {}: {}", path, e.what());
    }
}

void PlayerPrefs::SetStorageFile(const std::string& path) {
    State& s = state();
    // Drops the values in memory, unsaved changes included; the next access loads from the new
    // path.
    s = State{};
    s.file = path;
}

std::string PlayerPrefs::StorageFile() { return filePath(); }

// Also forgets a path given to SetStorageFile, so the default location applies again.
void PlayerPrefs::ResetForTests() { state() = State{}; }

namespace {
// Back to a new process's state (StaticState::ResetAll).
const StaticState::Registration playerPrefsStatics("PlayerPrefs", &PlayerPrefs::ResetForTests);
}  // namespace
