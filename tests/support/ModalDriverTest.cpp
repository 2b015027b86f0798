/*
 * Runs the driver against a small dialog: its poll answers from inside exec, and the dialog's
 * result code shows who closed it. Expected failures are raised in free functions and caught
 * there.
 */
#include "support/ModalDriver.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QTimer>
#include <string>

#include "support/EventLoop.h"

namespace vantrel::test {
namespace {

constexpr int kShortTimeoutMs = 20;

// A modal window found as the program's windows are: through a static accessor while it runs.
class Prompt : public QDialog {
public:
    // Differs from QDialog's Rejected (0) and Accepted (1), so the result tells giving up from an
    // answer.
    static constexpr int kUnanswered = 2;

    // Shows the prompt modally and closes it unanswered after giveUpMs, so a fault cannot hang.
    int Run(int giveUpMs = kModalTimeoutMs) {
        QTimer::singleShot(giveUpMs, this, [this] { done(kUnanswered); });
        // Set before exec, because the driver's poll calls Showing from inside that nested loop.
        showing_ = this;
        const int result = exec();
        showing_ = nullptr;
        return result;
    }
    static Prompt* Showing() { return showing_; }

private:
    static inline Prompt* showing_ = nullptr;
};

TEST(ModalDriver, AnswersOnceTheWindowIsShownAndOnlyOnce) {
    Prompt prompt;
    int answers = 0;
    const auto driver = AnswerWhenShown([&prompt]() -> QWidget* { return &prompt; },
                                        [&answers](QWidget& window) {
                                            ++answers;
                                            static_cast<QDialog&>(window).accept();
                                        });
    Pump(kShortTimeoutMs);
    EXPECT_EQ(answers, 0) << "a hidden window is not answered";
    EXPECT_EQ(prompt.Run(), QDialog::Accepted);
    // The driver stopped polling at its first answer, so only the prompt's own 20 ms timer ends
    // this run.
    EXPECT_EQ(prompt.Run(kShortTimeoutMs), Prompt::kUnanswered);
    EXPECT_EQ(answers, 1);
}

TEST(ModalDriver, AnswersAWindowOfItsOwnTypeFoundByItsAccessor) {
    Prompt prompt;
    const auto driver = AnswerWhenShown(Prompt::Showing, [](Prompt& shown) { shown.reject(); });
    EXPECT_EQ(prompt.Run(), QDialog::Rejected);
}

// The driver is destroyed before any poll can run, so the failure comes from its destructor.
void AwaitAWindowThatNeverOpens() {
    const ModalDriver driver([]() -> QWidget* { return nullptr; }, [](QWidget&) {});
}

void AwaitAWindowPastItsTimeout() {
    const ModalDriver driver([]() -> QWidget* { return nullptr; }, [](QWidget&) {},
                             kShortTimeoutMs);
    // Waits 80 ms against a 20 ms deadline, so a poll reports the expiry; failed_ then keeps the
    // destructor silent, as EXPECT_NONFATAL_FAILURE accepts exactly one failure.
    Pump(kShortTimeoutMs * 4);
}

TEST(ModalDriver, FailsTheTestWhenTheWindowNeverShows) {
    EXPECT_NONFATAL_FAILURE(AwaitAWindowThatNeverOpens(), "never showed");
    EXPECT_NONFATAL_FAILURE(AwaitAWindowPastItsTimeout(),
                            "within " + std::to_string(kShortTimeoutMs) + " ms");
}

}  // namespace
}  // namespace vantrel::test
