#pragma once
// The platform's game services as the game calls them: sign-in, the list of
// achievements, reporting an achievement's progress and the achievements
// screen. Answers come through the callbacks on the main thread (the local
// implementation answers before the call returns).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GameServices {
public:
    /// ok, or false with the error text.
    using Done = std::function<void(bool ok, const std::string& error)>;
    /// The achievements' global identifiers, or nullopt with the error text.
    using Loaded = std::function<void(const std::optional<std::vector<std::string>>& ids, const std::string& error)>;

    virtual ~GameServices() = default;
    virtual void Authenticate(Done done) = 0;
    virtual bool IsSignedIn() const = 0;
    /// The signed-in user as the services describe them.
    virtual std::string LocalUserDescription() const = 0;
    virtual void LoadAchievementDescriptions(Loaded loaded) = 0;
    /// percent 0 … 100; 100 earns the achievement.
    virtual void ReportProgress(const std::string& id, double percent, Done done) = 0;
    /// Shows the achievements screen; done runs when it closes ("" = no error).
    virtual void ShowAchievementsUI(std::function<void(const std::string& error)> done) = 0;

    /// The registered services (never null; a local one kept in memory until the program installs its own).
    static GameServices& Instance();
    static void SetInstance(std::shared_ptr<GameServices> services);
};
