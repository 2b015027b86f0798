#pragma once

// KDE Plasma on Wayland: KWin runs our script (packaging/kwin/vantrel-focus), which reports each
// activated window through ReportFocus on the program's bus service. The program loads the
// script through KWin's scripting interface when it starts and again whenever KWin comes back
// on the bus (a restarted KWin forgets its loaded scripts). Every call is asynchronous.

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <filesystem>
#include <functional>

#include "desktop/ReportedFocusSource.h"

namespace vantrel {

class KWinFocusSource : public ReportedFocusSource {
    Q_OBJECT

public:
    static constexpr const char* kName = "kwin";
    static constexpr const char* kPluginName = "vantrel-focus";
    static constexpr const char* kKWinService = "org.kde.KWin";

    // script: the script's main.js, where ScriptIn finds it.
    KWinFocusSource(QDBusConnection bus, QString script, QObject* parent = nullptr);
    // A loaded script keeps calling into an ended program: it is unloaded, without waiting.
    ~KWinFocusSource() override;

    void Start() override;

    // The script's main file in the data folder (the build tree or share/vantrel).
    static std::filesystem::path ScriptIn(const std::filesystem::path& dataDir);

signals:
    // The script runs in KWin: loaded and started.
    void ScriptRunning();

private:
    using Answered = std::function<void(const QDBusMessage&)>;

    void Load();
    void LoadScript(int generation);
    void Run(int generation, int id, std::size_t attempt);
    void Call(int generation, const QString& path, const QString& interface, const QString& method,
              const QVariantList& arguments, Answered answered);
    void Fail(const QString& why);

    QDBusConnection bus_;
    QString script_;
    QDBusServiceWatcher watcher_;
    // Each load counts one up: the answers of a load that KWin's restart overtook are dropped.
    int generation_ = 0;
    bool loaded_ = false;
};

}  // namespace vantrel
