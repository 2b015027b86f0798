#pragma once

// A focus source the compositor feeds: its script calls ReportFocus on the program's bus
// service, which hands the window to Report. The executable is looked up here, since the
// script cannot tell it.

#include "desktop/FocusSource.h"

namespace vantrel {

class ReportedFocusSource : public FocusSource {
    Q_OBJECT

public:
    explicit ReportedFocusSource(QString name, QObject* parent = nullptr);

    void Start() override {}
    FocusSourceStatus Status() const override;

public slots:
    // A window reported by the compositor. The first report tells the source works.
    void Report(const vantrel::FocusedWindow& window);

protected:
    // What the user must do before reports can come; the next report clears it.
    void SetMissing(const QString& missing);
    void SetWorking();
    // Whether a report ever came.
    bool Reported() const { return reported_; }

private:
    FocusSourceStatus status_;
    bool reported_ = false;
};

}  // namespace vantrel
