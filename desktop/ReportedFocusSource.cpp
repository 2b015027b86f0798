/*
 * Keeps the status of a source fed from outside and passes its windows on as FocusChanged.
 * SetMissing and SetWorking emit StatusChanged only on a real change, so repeated reports stay
 * quiet.
 */
#include "desktop/ReportedFocusSource.h"

#include "desktop/ProcessExecutable.h"

namespace vantrel {

ReportedFocusSource::ReportedFocusSource(QString name, QObject* parent)
    : FocusSource(parent), status_{std::move(name), false, {}} {}

FocusSourceStatus ReportedFocusSource::Status() const {
    return status_;
}

void ReportedFocusSource::Report(const FocusedWindow& window) {
    FocusedWindow known = window;
    // A path already in the report is kept; the lookup may still leave it empty.
    if (known.Executable.empty()) {
        known.Executable = ProcessExecutable(known.Pid);
    }
    reported_ = true;
    SetWorking();
    emit FocusChanged(known);
}

void ReportedFocusSource::SetMissing(const QString& missing) {
    // A new reason while already missing is still announced.
    if (!status_.Working && status_.Missing == missing) {
        return;
    }
    status_.Working = false;
    status_.Missing = missing;
    emit StatusChanged();
}

void ReportedFocusSource::SetWorking() {
    if (status_.Working) {
        return;
    }
    status_.Working = true;
    status_.Missing.clear();
    emit StatusChanged();
}

}  // namespace vantrel
