#pragma once
// Game services on this computer alone: sign-in is immediate and local, the
// achievement list is the game's own, and earned achievements are kept in a
// file in the data directory ("achievements.json", replaced atomically):
//   {"format": "pellimore achievements 1", "earned": ["Stars10", "World1Tier1"]}
// A file that cannot be read is kept beside as "achievements.json.unreadable"
// and the list starts empty (the game's failsafe reports everything again
// after sign-in). The screen is the game's own window, plugged in with
// setScreen.
#include <set>

#include "platform/services/GameServices.h"

class LocalGameServices final : public GameServices {
public:
    static constexpr const char* FILE_NAME = "achievements.json";
    static constexpr const char* FORMAT = "pellimore achievements 1";

    /// ids: every achievement's global identifier. file: where earned ones are
    /// kept; "" keeps them in memory only.
    LocalGameServices(std::vector<std::string> ids, std::string file);

    void Authenticate(Done done) override;
    bool IsSignedIn() const override { return signedIn_; }
    std::string LocalUserDescription() const override;
    void LoadAchievementDescriptions(Loaded loaded) override;
    /// Unknown ids and reports before sign-in fail; 100 % earns and stores.
    void ReportProgress(const std::string& id, double percent, Done done) override;
    void ShowAchievementsUI(std::function<void(const std::string& error)> done) override;

    const std::vector<std::string>& ids() const { return ids_; }
    bool IsEarned(const std::string& id) const { return earned_.count(id) != 0; }
    /// Opens the game's achievements window; it calls closed when it closes.
    void setScreen(std::function<void(std::function<void()> closed)> screen) { screen_ = std::move(screen); }

private:
    void load();
    void save();

    std::vector<std::string> ids_;
    std::string file_;
    std::set<std::string> earned_;
    bool signedIn_ = false;
    std::function<void(std::function<void()>)> screen_;
};
