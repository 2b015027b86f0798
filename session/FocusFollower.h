#pragma once

// The profile that follows the focused application, on a running session: takes the focus
// source's reports and the rules file, asks ProfileFollower what to send and sends it as a
// transient profile (no file written, the user's own profile left as it is). Reloads the rules
// file when vantrel-ctl or the rules window changes it.

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/rules/ProfileFollower.h"
#include "desktop/FocusSource.h"
#include "session/Session.h"

namespace vantrel {

class FocusFollower : public QObject {
    Q_OBJECT

public:
    static constexpr std::size_t kRecentCount = 12;
    static constexpr int kBusyRetryMs = 50;

    FocusFollower(Session& session, std::filesystem::path rulesFile, FollowerOptions options = {},
                  QObject* parent = nullptr);
    ~FocusFollower() override;

    // The follower takes the source's reports from now on and starts it; null: no source.
    void UseSource(std::unique_ptr<FocusSource> source);
    FocusSource* Source() { return source_.get(); }
    FocusSourceStatus SourceStatus() const;

    const RuleSet& Rules() const { return follower_.Rules(); }
    // Why the rules file could not be read (it was moved aside); empty when it was.
    const std::string& RulesProblem() const { return rulesProblem_; }
    // Saves the rules atomically and follows them at once. False when the file cannot be
    // written; the rules in use stay.
    bool SaveRules(const RuleSet& rules);
    void ReloadRules();

    // The window that has focus, if a source has said.
    const std::optional<FocusedWindow>& Focused() const { return focused_; }
    // Distinct applications seen with focus, the latest first (not the program's own).
    const std::deque<FocusedWindow>& Recent() const { return recent_; }
    // The profile a rule put on the mouse (0..4); nothing when the user's own is on it.
    std::optional<int> FollowedProfile() const;
    // On the way out: the mouse gets the user's own profile back, so it is not left on a rule's
    // profile the next start knows nothing of.
    void ReturnToUserProfile();
    // The device profile was sent again after a reconnect: a rule's profile follows it again if
    // focus still asks for one.
    void HandleDeviceProfileResent();

signals:
    void FocusedChanged();
    void RulesChanged();
    // A rule's profile or the user's own went to the mouse.
    void Followed(std::optional<int> profile);

private:
    void HandleFocus(const FocusedWindow& window);
    void HandleApplyFinished(int index, bool complete);
    void Decide();

    Session& session_;
    std::filesystem::path rulesFile_;
    ProfileFollower follower_;
    std::unique_ptr<FocusSource> source_;
    std::optional<FocusedWindow> focused_;
    std::deque<FocusedWindow> recent_;
    std::string rulesProblem_;
    QElapsedTimer clock_;
    QTimer due_;
    QFileSystemWatcher watcher_;
    bool sending_ = false;
    std::optional<int> sendingProfile_;
};

}  // namespace vantrel
