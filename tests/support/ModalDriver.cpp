#include "support/ModalDriver.h"

#include <gtest/gtest.h>

namespace vantrel::test {

namespace {

// Short enough to answer at once, long enough not to spin while a modal loop waits.
constexpr int kPollIntervalMs = 5;

}  // namespace

ModalDriver::ModalDriver(WindowFinder findWindow, Answer answer, int timeoutMs)
    : findWindow_(std::move(findWindow)),
      answer_(std::move(answer)),
      timeoutMs_(timeoutMs),
      deadline_(timeoutMs) {
    poll_.setInterval(kPollIntervalMs);
    QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] { Poll(); });
    poll_.start();
}

ModalDriver::~ModalDriver() {
    if (!answered_ && !failed_) {
        ADD_FAILURE() << "the modal window to answer never showed";
    }
}

void ModalDriver::Poll() {
    QWidget* window = findWindow_();
    if (window != nullptr && window->isVisible()) {
        // Stopped first: the answer may open another modal loop in which this timer would fire.
        poll_.stop();
        answered_ = true;
        answer_(*window);
    } else if (deadline_.hasExpired()) {
        poll_.stop();
        failed_ = true;
        ADD_FAILURE() << "no modal window to answer showed within " << timeoutMs_ << " ms";
    }
}

ModalDriver AnswerWhenShown(ModalDriver::WindowFinder findWindow, ModalDriver::Answer answer,
                            int timeoutMs) {
    return ModalDriver(std::move(findWindow), std::move(answer), timeoutMs);
}

}  // namespace vantrel::test
