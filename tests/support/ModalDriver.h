#pragma once

// Answers a modal window from inside the event loop that shows it, so a test can click the
// control that opens the window and carry on once the answer closed it.

#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <type_traits>

namespace vantrel::test {

constexpr int kModalTimeoutMs = 5000;

class ModalDriver {
public:
    using WindowFinder = std::function<QWidget*()>;
    using Answer = std::function<void(QWidget&)>;

    // Polls findWindow until it returns a visible window, then calls answer once with it. Fails
    // the test when no window showed within timeoutMs, or by the driver's end.
    ModalDriver(WindowFinder findWindow, Answer answer, int timeoutMs = kModalTimeoutMs);
    // For a window type with a static accessor, such as SkinMessageBox::Showing; the answer
    // takes that type.
    template <typename Window>
    ModalDriver(Window* (*findWindow)(), std::type_identity_t<std::function<void(Window&)>> answer,
                int timeoutMs = kModalTimeoutMs)
        : ModalDriver([findWindow]() -> QWidget* { return findWindow(); },
                      [answer = std::move(answer)](QWidget& window) {
                          answer(static_cast<Window&>(window));
                      },
                      timeoutMs) {}
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

private:
    void Poll();

    WindowFinder findWindow_;
    Answer answer_;
    int timeoutMs_;
    QDeadlineTimer deadline_;
    QTimer poll_;
    bool answered_ = false;
    bool failed_ = false;
};

// Keep the result for as long as the window may show: the driver stops when it goes.
[[nodiscard]] ModalDriver AnswerWhenShown(ModalDriver::WindowFinder findWindow,
                                          ModalDriver::Answer answer,
                                          int timeoutMs = kModalTimeoutMs);

template <typename Window>
[[nodiscard]] ModalDriver AnswerWhenShown(Window* (*findWindow)(),
                                          std::type_identity_t<std::function<void(Window&)>> answer,
                                          int timeoutMs = kModalTimeoutMs) {
    return ModalDriver(findWindow, std::move(answer), timeoutMs);
}

}  // namespace vantrel::test
