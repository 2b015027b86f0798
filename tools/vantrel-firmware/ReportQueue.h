#pragma once

// Input reports waiting for the host, oldest first: a node takes one report at a time and says
// "not now" (EAGAIN) while the host has not collected the one before.

#include <QByteArray>
#include <deque>
#include <functional>

namespace vantrel {

class ReportQueue {
public:
    enum class Outcome { Sent, NotNow, Failed };
    using Writer = std::function<Outcome(const QByteArray& report)>;

    explicit ReportQueue(Writer writer) : writer_(std::move(writer)) {}

    void Push(const QByteArray& report) { waiting_.push_back(report); }
    // Hands reports to the writer until it says "not now" or fails; Failed when it failed.
    Outcome Flush();
    void Clear() { waiting_.clear(); }
    bool Empty() const { return waiting_.empty(); }

private:
    Writer writer_;
    std::deque<QByteArray> waiting_;
};

}  // namespace vantrel
