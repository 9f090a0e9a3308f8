/*
 * Answers the game-services calls from memory, with the earned achievements mirrored in a JSON
 * file when a file name is given. The constructor loads that file, and ReportProgress() writes it
 * again whenever an achievement is newly earned. Sign-in is a flag that Authenticate() sets; until
 * then the list and the progress reports answer with an error.
 */
#include "platform/services/LocalGameServices.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/prefs/AtomicFile.h"

namespace {
/// Far more than the game's achievements need (bytes).
constexpr std::uintmax_t MAX_FILE_BYTES = 1u << 20;
constexpr double COMPLETE_PERCENT = 100.0;
}  // namespace

LocalGameServices::LocalGameServices(std::vector<std::string> ids, std::string file)
    : ids_(std::move(ids)), file_(std::move(file)) {
    // ids_ must be filled by now, because load() keeps only identifiers found in it.
    load();
}

void LocalGameServices::Authenticate(Done done) {
    signedIn_ = true;
    if (done) done(true, "");
}

std::string LocalGameServices::LocalUserDescription() const { return signedIn_ ? "local player on this computer" : ""; }

void LocalGameServices::LoadAchievementDescriptions(Loaded loaded) {
    if (!loaded) return;
    if (!signedIn_) loaded(std::nullopt, "not signed in");
    else loaded(ids_, "");
}

void LocalGameServices::ReportProgress(const std::string& id, double percent, Done done) {
    auto answer = [&](bool ok, const std::string& error) {
        if (done) done(ok, error);
    };
    if (!signedIn_) return answer(false, "not signed in");
    if (std::find(ids_.begin(), ids_.end(), id) == ids_.end()) return answer(false, "unknown achievement \"" + id + "\"");
    // Only the first completion writes the file: 50 is answered with ok but not stored, 100
    // inserts the id and saves, and a second 100 finds it already in the set.
    if (percent >= COMPLETE_PERCENT && earned_.insert(id).second) save();
    answer(true, "");
}

void LocalGameServices::ShowAchievementsUI(std::function<void(const std::string& error)> done) {
    if (!screen_) {
        if (done) done("this build has no achievements screen");
        return;
    }
    // done is captured by value because the window may close long after this call has returned.
    screen_([done] {
        if (done) done("");
    });
}

void LocalGameServices::load() {
    if (file_.empty()) return;
    try {
        auto bytes = AtomicFile::Read(file_, MAX_FILE_BYTES);
        if (!bytes) return;
        const nlohmann::json doc = nlohmann::json::parse(bytes->begin(), bytes->end());
        // find() runs only on an object; any other JSON value takes end() and so fails the format
        // check below.
        const auto format = doc.is_object() ? doc.find("format") : doc.end();
        const bool formatOk = format != doc.end() && format->is_string() && format->get<std::string>() == FORMAT;
        if (!formatOk || !doc.contains("earned") || !doc["earned"].is_array())
            throw std::runtime_error(std::string("not an achievements file (no \"format\": \"") + FORMAT + "\" with \"earned\")");
        // Identifiers the game does not list are skipped, and the next save() writes the file
        // without them.
        for (const auto& id : doc["earned"])
            if (id.is_string() && std::find(ids_.begin(), ids_.end(), id.get<std::string>()) != ids_.end())
                earned_.insert(id.get<std::string>());
    } catch (const std::exception& e) {
        Log::warningf("LocalGameServices: {} cannot be read ({}); kept as {}.unreadable, starting with none earned",
                      file_, e.what(), file_);
        std::error_code ec;
        // The error code overload keeps a failed copy from throwing out of this handler. A later
        // unreadable file replaces the earlier copy.
        std::filesystem::copy_file(file_, file_ + ".unreadable", std::filesystem::copy_options::overwrite_existing, ec);
        earned_.clear();
    }
}

void LocalGameServices::save() {
    if (file_.empty()) return;
    // The set is ordered, so the same achievements give the same text whatever order they were
    // earned in.
    const nlohmann::json doc = {{"format", FORMAT}, {"earned", std::vector<std::string>(earned_.begin(), earned_.end())}};
    const std::string text = doc.dump(1) + "\n";
    try {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(file_).parent_path(), ec);
        AtomicFile::Write(file_, std::vector<std::uint8_t>(text.begin(), text.end()));
    } catch (const std::exception& e) {
        Log::warningf("LocalGameServices: cannot write {}: {}", file_, e.what());
    }
}
