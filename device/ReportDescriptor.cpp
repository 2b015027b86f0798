/*
 * Walks a HID report descriptor item by item and sums up its top-level collections: usage, report
 * lengths and the report ids that carry value fields. Global items change a state that lasts until
 * changed again, a usage lasts only to the next main item, and main items open and close
 * collections or add fields using that state. Bits are totalled per direction and report id, then
 * turned into byte lengths when the collection ends.
 */
#include "device/ReportDescriptor.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace vantrel {

namespace {

// Item types and tags of the short-item prefix byte.
constexpr uint8_t kTypeMain = 0;
constexpr uint8_t kTypeGlobal = 1;
constexpr uint8_t kTypeLocal = 2;
constexpr uint8_t kLongItemPrefix = 0xFE;

constexpr uint8_t kMainInput = 0x8;
constexpr uint8_t kMainOutput = 0x9;
constexpr uint8_t kMainCollection = 0xA;
constexpr uint8_t kMainEndCollection = 0xC;

constexpr uint8_t kGlobalUsagePage = 0x0;
constexpr uint8_t kGlobalReportSize = 0x7;
constexpr uint8_t kGlobalReportId = 0x8;
constexpr uint8_t kGlobalReportCount = 0x9;
constexpr uint8_t kGlobalPush = 0xA;
constexpr uint8_t kGlobalPop = 0xB;

constexpr uint8_t kLocalUsage = 0x0;

constexpr uint32_t kFlagConstant = 0x01;
constexpr uint32_t kFlagVariable = 0x02;

struct Globals {
    uint16_t UsagePage = 0;
    uint32_t ReportSize = 0;
    uint32_t ReportCount = 0;
    uint8_t ReportId = 0;
};

enum class Direction { Input, Output };

struct Accumulator {
    TopLevelCollection Collection;
    // Bits per report id and direction; a collection without report ids uses id 0.
    std::map<std::pair<Direction, uint8_t>, uint64_t> Bits;
};

// The longest report of that direction decides. Five 8-bit fields make 40 bits, so (40 + 7) / 8 +
// 1 gives 6; a 3-bit report rounds up to one byte and gives 2.
int ByteLength(const Accumulator& acc, Direction direction) {
    uint64_t maxBits = 0;
    bool any = false;
    for (const auto& [key, bits] : acc.Bits) {
        if (key.first == direction) {
            any = true;
            maxBits = std::max(maxBits, bits);
        }
    }
    // One byte for the report id, present even when the device uses none.
    return any ? static_cast<int>((maxBits + 7) / 8) + 1 : 0;
}

// Serves one descriptor: Run moves the result out and does not reset the state, so a parse needs a
// new Parser.
class Parser {
public:
    std::vector<TopLevelCollection> Run(std::span<const uint8_t> d) {
        std::size_t i = 0;
        while (i < d.size()) {
            const uint8_t prefix = d[i];
            if (prefix == kLongItemPrefix) {
                if (i + 1 >= d.size()) {
                    break;
                }
                // A long item is the prefix, a byte with the data length, a tag byte and the data;
                // it is skipped whole.
                i += 3 + d[i + 1];
                continue;
            }
            // Size code 3 stands for four bytes; the codes 0 to 2 are the byte count itself.
            const std::size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
            // An item cut off by the end stops the parse before its missing bytes are read.
            if (i + 1 + size > d.size()) {
                break;
            }
            uint32_t data = 0;
            for (std::size_t b = 0; b < size; ++b) {
                data |= static_cast<uint32_t>(d[i + 1 + b]) << (8 * b);
            }
            // For example 0x75 0x08: the low bits 1 give one data byte, type 1 is global and tag 7
            // is the report size, now 8.
            Item((prefix >> 2) & 3, prefix >> 4, data, size);
            i += 1 + size;
        }
        // Still delivers a collection whose end item never came.
        Finish();
        return std::move(result_);
    }

private:
    void Item(uint8_t type, uint8_t tag, uint32_t data, std::size_t size) {
        if (type == kTypeGlobal) {
            GlobalItem(tag, data);
        } else if (type == kTypeLocal && tag == kLocalUsage) {
            // A four-byte usage carries its own usage page in the high half.
            usage_ = size == 4 ? data : (static_cast<uint32_t>(globals_.UsagePage) << 16) | data;
            haveUsage_ = true;
        } else if (type == kTypeMain) {
            MainItem(tag, data);
            // Keeps a usage that described a field from naming the next collection.
            haveUsage_ = false;
        }
    }

    void GlobalItem(uint8_t tag, uint32_t data) {
        switch (tag) {
            case kGlobalUsagePage:
                globals_.UsagePage = static_cast<uint16_t>(data);
                break;
            case kGlobalReportSize:
                globals_.ReportSize = data;
                break;
            case kGlobalReportCount:
                globals_.ReportCount = data;
                break;
            case kGlobalReportId:
                globals_.ReportId = static_cast<uint8_t>(data);
                break;
            case kGlobalPush:
                stack_.push_back(globals_);
                break;
            case kGlobalPop:
                // A pop without a push leaves the state as it is.
                if (!stack_.empty()) {
                    globals_ = stack_.back();
                    stack_.pop_back();
                }
                break;
            default:
                break;
        }
    }

    void MainItem(uint8_t tag, uint32_t data) {
        if (tag == kMainCollection) {
            // Only the outermost collection starts a record; fields of nested ones are added to
            // it.
            if (depth_++ == 0) {
                current_ = Accumulator{};
                const uint32_t usage = haveUsage_ ? usage_ : 0;
                current_->Collection.UsagePage = static_cast<uint16_t>(usage >> 16);
                current_->Collection.Usage = static_cast<uint16_t>(usage & 0xFFFF);
            }
        } else if (tag == kMainEndCollection) {
            // The depth test keeps a stray end item from driving the count below zero.
            if (depth_ > 0 && --depth_ == 0) {
                Finish();
            }
        } else if ((tag == kMainInput || tag == kMainOutput) && current_) {
            Field(tag == kMainInput ? Direction::Input : Direction::Output, data);
        }
    }

    void Field(Direction direction, uint32_t flags) {
        // Widened to 64 bits first, since the product of two 32-bit values can overflow. Padding
        // counts too, as it takes up room in the report.
        const uint64_t bits = uint64_t{globals_.ReportSize} * globals_.ReportCount;
        current_->Bits[{direction, globals_.ReportId}] += bits;
        const bool value = !(flags & kFlagConstant) && (flags & kFlagVariable) &&
                           globals_.ReportSize > 1 && globals_.ReportCount > 0;
        if (value) {
            auto& ids = direction == Direction::Input ? current_->Collection.InputValueReportIds
                                                      : current_->Collection.OutputValueReportIds;
            ids.insert(globals_.ReportId);
        }
    }

    void Finish() {
        if (!current_) {
            return;
        }
        current_->Collection.InputReportByteLength = ByteLength(*current_, Direction::Input);
        current_->Collection.OutputReportByteLength = ByteLength(*current_, Direction::Output);
        result_.push_back(std::move(current_->Collection));
        current_.reset();
    }

    Globals globals_;
    std::vector<Globals> stack_;
    uint32_t usage_ = 0;
    bool haveUsage_ = false;
    int depth_ = 0;
    std::optional<Accumulator> current_;
    std::vector<TopLevelCollection> result_;
};

}  // namespace

std::vector<TopLevelCollection> ParseReportDescriptor(std::span<const uint8_t> descriptor) {
    return Parser().Run(descriptor);
}

}  // namespace vantrel
