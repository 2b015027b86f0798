#include "session/FocusFollower.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <algorithm>
#include <system_error>

#include "core/rules/RulesFile.h"

namespace vantrel {

namespace {

Q_LOGGING_CATEGORY(lcFollow, "vantrel.follow", QtWarningMsg)

bool SameApplication(const FocusedWindow& a, const FocusedWindow& b) {
    return a.AppId == b.AppId && a.Instance == b.Instance && a.Executable == b.Executable;
}

FollowerOptions WithOwnPid(FollowerOptions options) {
    if (options.OwnPid == 0) {
        options.OwnPid = QCoreApplication::applicationPid();
    }
    return options;
}

}  // namespace

FocusFollower::FocusFollower(Session& session, std::filesystem::path rulesFile,
                             FollowerOptions options, QObject* parent)
    : QObject(parent),
      session_(session),
      rulesFile_(std::move(rulesFile)),
      follower_(session.Bank().Index.Device, WithOwnPid(options)) {
    clock_.start();
    due_.setSingleShot(true);
    connect(&due_, &QTimer::timeout, this, &FocusFollower::Decide);
    connect(&session_, &Session::ApplyFinished, this, &FocusFollower::HandleApplyFinished);
    // Another send or a receiver that comes back may free a switch that had to wait.
    connect(&session_.Link(), &DeviceLink::BusyChanged, this, [this](bool busy) {
        if (!busy) {
            QTimer::singleShot(0, this, &FocusFollower::Decide);
        }
    });
    connect(&session_.Link(), &DeviceLink::ReceiverArrived, this, &FocusFollower::Decide);
    // The folder is watched, not the file: an atomic write replaces the file, and a file that
    // does not exist yet cannot be watched.
    watcher_.addPath(QString::fromStdString(rulesFile_.parent_path().string()));
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &FocusFollower::ReloadRules);
    ReloadRules();
}

FocusFollower::~FocusFollower() = default;

void FocusFollower::UseSource(std::unique_ptr<FocusSource> source) {
    source_ = std::move(source);
    if (!source_) {
        return;
    }
    connect(source_.get(), &FocusSource::FocusChanged, this, &FocusFollower::HandleFocus);
    source_->Start();
}

FocusSourceStatus FocusFollower::SourceStatus() const {
    if (!source_) {
        return {.Name = "none", .Working = false, .Missing = {}};
    }
    return source_->Status();
}

void FocusFollower::ReloadRules() {
    RulesFileLoad load = LoadRulesFile(rulesFile_);
    // A damaged file, once moved aside, leaves no file: its report stays until rules are read
    // or saved again.
    const bool gone = load.Problem.empty() && !std::filesystem::exists(rulesFile_);
    const std::string problem = gone ? rulesProblem_ : load.Problem;
    const bool problemChanged = problem != rulesProblem_;
    rulesProblem_ = problem;
    if (!rulesProblem_.empty()) {
        qCInfo(lcFollow, "rules not used: %s", rulesProblem_.c_str());
    }
    if (load.Rules == follower_.Rules() && !problemChanged) {
        return;
    }
    follower_.SetRules(std::move(load.Rules));
    emit RulesChanged();
    Decide();
}

bool FocusFollower::SaveRules(const RuleSet& rules) {
    std::error_code error;
    if (!SaveRulesFile(rulesFile_, rules, error)) {
        qCInfo(lcFollow, "rules not saved: %s", error.message().c_str());
        return false;
    }
    rulesProblem_.clear();
    follower_.SetRules(rules);
    emit RulesChanged();
    Decide();
    return true;
}

std::optional<int> FocusFollower::FollowedProfile() const {
    // Asked during a send (the bus is answered while the mouse acknowledges), the profile on its
    // way is the answer.
    if (sendingProfile_) {
        return *sendingProfile_ != session_.Bank().Index.Device ? sendingProfile_ : std::nullopt;
    }
    return session_.FollowingApplication() ? follower_.OnMouse() : std::nullopt;
}

void FocusFollower::HandleFocus(const FocusedWindow& window) {
    focused_ = window;
    if (!follower_.Ignores(window) && !window.AppId.empty()) {
        std::erase_if(recent_,
                      [&](const FocusedWindow& seen) { return SameApplication(seen, window); });
        recent_.push_front(window);
        if (recent_.size() > kRecentCount) {
            recent_.pop_back();
        }
    }
    qCDebug(lcFollow, "focus: class \"%s\" title \"%s\"", window.AppId.c_str(),
            window.Title.c_str());
    follower_.FocusChanged(window, clock_.elapsed());
    emit FocusedChanged();
    Decide();
}

void FocusFollower::HandleApplyFinished(int /*index*/, bool /*complete*/) {
    // The window, the tray, the bus and vantrel-ctl all apply the device profile.
    follower_.ChosenByHand(session_.Bank().Index.Device);
    emit Followed(std::nullopt);
}

void FocusFollower::HandleDeviceProfileResent() {
    follower_.MouseHolds(session_.Bank().Index.Device);
    emit Followed(std::nullopt);
    QTimer::singleShot(0, this, &FocusFollower::Decide);
}

void FocusFollower::Decide() {
    if (sending_ || !session_.IsReceiverConnected()) {
        return;
    }
    // Not every send that holds the mouse says when it ends (a level set does not): look again
    // shortly rather than at once and again and again.
    if (session_.Bank().Busy) {
        due_.start(kBusyRetryMs);
        return;
    }
    const FollowerClock now = clock_.elapsed();
    if (auto send = follower_.Poll(now, session_.Bank().Busy)) {
        sending_ = true;
        sendingProfile_ = send->Profile;
        qCDebug(lcFollow, "sending profile %d", send->Profile + 1);
        const ApplyResult result =
            session_.SendFollowedProfile(send->Profile, send->IncludePointer);
        sending_ = false;
        sendingProfile_.reset();
        follower_.SendFinished(result.Complete);
        emit Followed(FollowedProfile());
        // Focus may have moved during the send: that is decided on its own turn.
        QTimer::singleShot(0, this, &FocusFollower::Decide);
        return;
    }
    if (const auto due = follower_.NextDue()) {
        due_.start(static_cast<int>(std::max<FollowerClock>(0, *due - now)));
    }
}

void FocusFollower::ReturnToUserProfile() {
    if (!session_.FollowingApplication() || !session_.IsReceiverConnected() ||
        session_.Bank().Busy) {
        return;
    }
    static_cast<void>(
        session_.SendFollowedProfile(session_.Bank().Index.Device, follower_.PointerTouched()));
}

}  // namespace vantrel
