/*
 * Unpacks each output report into a command, applies it to the emulated state and hands back the
 * command's first bytes as the echo. Settings and direct button assignments change the state at
 * once. A button's event list instead arrives in chunks gathered in stream_, and reaches the
 * button only when the end command finds the whole stream consistent. Refused content adds an
 * entry to the error list and leaves the settings as they were.
 */
#include "device/emulated/MouseEmulator.h"

#include <sstream>

namespace vantrel {

namespace {
// The commands' argument bytes, after the command byte.
constexpr std::size_t kArg1 = 1, kArg2 = 2, kArg3 = 3, kArg4 = 4, kArg5 = 5;
constexpr std::size_t kMaxFaults = 64;
}  // namespace

std::optional<std::array<uint8_t, kInputDataSize>> MouseEmulator::HandleOutputReport(
    std::span<const uint8_t> report) {
    // The size is tested first, so an empty report is never indexed. Bytes after the command are
    // ignored.
    if (report.size() < 1 + kCommandSize || report[0] != kReceiverReportId) {
        Fault("output report without id 5 or shorter than 7 bytes");
        return std::nullopt;
    }
    DeviceCommand c{};
    std::copy_n(report.begin() + 1, kCommandSize, c.begin());
    ++state_.CommandsReceived;
    Apply(c);
    // The echo goes back even if Apply recorded a fault, and it leaves out the fifth argument.
    return std::array<uint8_t, kInputDataSize>{c[0], c[kArg1], c[kArg2], c[kArg3], c[kArg4]};
}

void MouseEmulator::Apply(const DeviceCommand& c) {
    switch (c[0]) {
        case command::kCpiLevel:
            // The index comes from the report, so it is checked before it selects an array
            // element; a refused one also leaves LastCpiLevel alone.
            if (c[kArg1] >= kCpiLevelCount) {
                Fault("CPI level index " + std::to_string(c[kArg1]) + " out of range");
                return;
            }
            state_.Cpi[c[kArg1]] = {true, {c[kArg2], c[kArg3], c[kArg4]}, c[kArg5]};
            state_.LastCpiLevel = c[kArg1];
            return;
        case command::kRateAndLighting:
            state_.ReportRate = c[kArg1];
            state_.WakeAndLight = c[kArg2];
            state_.Breathing = c[kArg3];
            return;
        case command::kButtonChunk:
            Chunk(c);
            return;
        case command::kButtonEnd:
            EndStream();
            return;
        case command::kButtonDirect:
            if (c[kArg1] >= kButtonCount) {
                Fault("button index " + std::to_string(c[kArg1]) + " out of range");
                return;
            }
            // Replaces the whole entry, so events from an earlier upload are dropped.
            state_.Buttons[c[kArg1]] = {
                EmulatedButton::Kind::Direct, {c[kArg2], c[kArg3], c[kArg4]}, {}};
            return;
        default:
            Fault("unknown command " + std::to_string(c[0]));
            return;
    }
}

// Each chunk names the position of its first byte in the stream and carries four bytes. After
// chunks at 0 and 4 the stream holds 8 bytes, so the next must say 8; a chunk saying 12 is refused
// and marks the stream broken.
void MouseEmulator::Chunk(const DeviceCommand& c) {
    const std::size_t offset = c[kArg1];
    // Offset 0 starts a new stream whatever came before, and is the one way to clear
    // streamBroken_.
    if (offset == 0) {
        stream_.clear();
        streamBroken_ = false;
    } else if (offset != stream_.size()) {
        Fault("chunk at offset " + std::to_string(offset) + ", expected " +
              std::to_string(stream_.size()));
        streamBroken_ = true;
        return;
    }
    stream_.insert(stream_.end(), c.begin() + kArg2, c.end());
}

void MouseEmulator::EndStream() {
    // The header must be complete before its fixed positions are read below.
    if (streamBroken_ || stream_.size() < stream::kEventKeys) {
        Fault("stream end without a complete header");
        stream_.clear();
        return;
    }
    const uint8_t button = stream_[stream::kButtonIndex];
    const uint8_t count = stream_[stream::kEventCount];
    // The count is checked before it is used for lengths and loops. A stream may be longer than
    // its events need, since chunks have a fixed size; the surplus is ignored.
    if (stream_[stream::kCountCheck] != CountCheckFor(count)) {
        Fault("check byte " + std::to_string(stream_[stream::kCountCheck]) + " does not match " +
              std::to_string(count) + " events");
    } else if (button >= kButtonCount || count == 0 || count > kMaxFunctionEvents) {
        Fault("stream for button " + std::to_string(button) + " with " + std::to_string(count) +
              " events");
    } else if (stream_.size() < stream::kEventKeys + count) {
        Fault("stream shorter than its " + std::to_string(count) + " events");
    } else {
        // The button is touched only after all checks, so a refused stream leaves its former
        // assignment in place.
        EmulatedButton& b = state_.Buttons[button];
        b = {EmulatedButton::Kind::Events, {}, {}};
        for (int i = 0; i < count; ++i) {
            // Press flags are packed eight to a byte, lowest bit first: event 10 is bit 2 of the
            // second mask byte.
            const bool press = (stream_[stream::kPressMask + i / 8] >> (i % 8)) & 1;
            b.Events.emplace_back(stream_[stream::kEventKeys + i], press);
        }
    }
    // Emptied after success and refusal alike, so a second end command without new chunks is a
    // fault.
    stream_.clear();
}

void MouseEmulator::Fault(std::string message) {
    // Keeps the first 64 messages and drops later ones, so a long run of bad input cannot grow the
    // list without limit.
    if (state_.Errors.size() < kMaxFaults) {
        state_.Errors.push_back(std::move(message));
    }
}

// Bytes are widened to int because a stream would print uint8_t as a character. An unset button
// becomes an empty object, and the level in use is -1 until a level command is accepted.
std::string MouseEmulator::StateJson() const {
    std::ostringstream out;
    out << "{\"commands\": " << state_.CommandsReceived << ", \"cpi_levels\": [";
    for (int i = 0; i < kCpiLevelCount; ++i) {
        const auto& l = state_.Cpi[i];
        out << (i ? ", " : "") << "{\"set\": " << (l.Set ? "true" : "false")
            << ", \"red\": " << int{l.Colour.Red} << ", \"green\": " << int{l.Colour.Green}
            << ", \"blue\": " << int{l.Colour.Blue} << ", \"code\": " << int{l.Code} << "}";
    }
    out << "], \"level_in_use\": " << state_.LastCpiLevel
        << ", \"report_rate\": " << int{state_.ReportRate}
        << ", \"wake_and_light\": " << int{state_.WakeAndLight}
        << ", \"breathing\": " << int{state_.Breathing} << ", \"buttons\": [";
    for (int i = 0; i < kButtonCount; ++i) {
        const auto& b = state_.Buttons[i];
        out << (i ? ", " : "") << "{";
        if (b.Type == EmulatedButton::Kind::Direct) {
            out << "\"direct\": [" << int{b.Direct[0]} << ", " << int{b.Direct[1]} << ", "
                << int{b.Direct[2]} << "]";
        } else if (b.Type == EmulatedButton::Kind::Events) {
            out << "\"events\": [";
            for (std::size_t e = 0; e < b.Events.size(); ++e) {
                out << (e ? ", " : "") << "{\"key\": " << int{b.Events[e].first}
                    << ", \"press\": " << (b.Events[e].second ? "true" : "false") << "}";
            }
            out << "]";
        }
        out << "}";
    }
    out << "], \"errors\": [";
    // Messages are written unescaped, so Fault texts must not contain quotes, backslashes or line
    // breaks.
    for (std::size_t i = 0; i < state_.Errors.size(); ++i) {
        out << (i ? ", " : "") << "\"" << state_.Errors[i] << "\"";
    }
    out << "]}";
    return out.str();
}

}  // namespace vantrel
