/*
 * Turns a rule set into INI text and back, and renames a file whose text is refused. Loading runs
 * from bytes to SplitSections, which groups keys by section without judging their values, then to
 * ReadRule, which checks one numbered section. The first step that fails ends the parse with a
 * message in problem and no partial rules; outer levels put the section and file name around that
 * message. Quoted and Unquoted use one escape table, so a non-empty pattern reads back exactly as
 * it was saved.
 */
#include "core/rules/RulesFile.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <map>

#include "core/common/FileIo.h"
#include "core/common/LocalTime.h"
#include "core/settings/AppSettings.h"

namespace vantrel {

namespace {

constexpr std::string_view kRulesSection = "rules";
constexpr std::string_view kRulePrefix = "rule";
constexpr std::string_view kEnabledKey = "enabled";
constexpr std::string_view kFieldKey = "field";
constexpr std::string_view kMatchKey = "match";
constexpr std::string_view kPatternKey = "pattern";
constexpr std::string_view kIgnoreCaseKey = "ignorecase";
constexpr std::string_view kProfileKey = "profile";
constexpr std::string_view kIncludePointerKey = "includepointer";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kBlank = " \t";
constexpr char kQuote = '"';
constexpr char kEscape = '\\';
constexpr std::string_view kDamagedSuffix = ".damaged-";
// sizeof counts the terminating zero, so this is 16: 15 characters of stamp plus the byte strftime
// needs to end the text.
constexpr std::size_t kTimeStampBytes = sizeof "YYYYMMDD-HHMMSS";
// Copies kept aside in one second before giving up on a free name.
constexpr int kMaxKeptNames = 1000;
constexpr int kMaxRuleNumber = 100000;

// Escapes of a quoted pattern: the character after the backslash, and what it stands for.
constexpr std::pair<char, char> kEscapes[] = {
    {'"', '"'}, {'\\', '\\'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'}};

// Each byte goes through unsigned char because tolower on a negative char is undefined, which
// bytes above 127 can be where char is signed.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The result is a view into text and must not outlive it. Blank text returns early, since substr
// would throw when given npos as its start.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

// Line breaks must leave here as escapes: SplitSections cuts at each newline before it looks at
// quotes, so a raw one would tear the pattern apart.
std::string Quoted(std::string_view text) {
    std::string quoted(1, kQuote);
    for (const char c : text) {
        const auto* escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                          [c](const auto& e) { return e.second == c; });
        if (escape != std::end(kEscapes)) {
            quoted += kEscape;
            quoted += escape->first;
        } else {
            quoted += c;
        }
    }
    return quoted + kQuote;
}

// A quoted value without its quotes and escapes; nothing when it is not well formed.
std::optional<std::string> Unquoted(std::string_view value) {
    // A lone quote is both front and back; without the size check it would pass as an empty text.
    if (value.size() < 2 || value.front() != kQuote || value.back() != kQuote) {
        return std::nullopt;
    }
    std::string text;
    const std::string_view inner = value.substr(1, value.size() - 2);
    for (std::size_t i = 0; i < inner.size(); ++i) {
        // A bare quote inside means the text ended early, as in "a"b"; a quote that belongs to the
        // pattern has to be escaped.
        if (inner[i] == kQuote) {
            return std::nullopt;
        }
        if (inner[i] != kEscape) {
            text += inner[i];
            continue;
        }
        // Steps onto the escaped character. Running out here means the closing quote was itself
        // escaped, as in "ab\", so the value was never closed.
        if (++i == inner.size()) {
            return std::nullopt;
        }
        const auto* escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                          [c = inner[i]](const auto& e) { return e.first == c; });
        if (escape == std::end(kEscapes)) {
            return std::nullopt;
        }
        text += escape->second;
    }
    return text;
}

using Keys = std::map<std::string, std::string, std::less<>>;

// Rules is optional so that a second [Rules] is noticed even when the first one held no keys.
// Numbered is ordered by number, so rule sections may stand in any order in the file.
struct Sections {
    std::optional<Keys> Rules;
    std::map<int, Keys> Numbered;
};

// "Rule12" to 12; nothing for any other name (no sign, no leading zero).
std::optional<int> RuleNumber(std::string_view lowerName) {
    if (!lowerName.starts_with(kRulePrefix)) {
        return std::nullopt;
    }
    const std::string_view digits = lowerName.substr(kRulePrefix.size());
    // Without leading zeros each number has one spelling, and 0 is ruled out. The length test
    // limits the digits to six before they are converted.
    if (digits.empty() || digits.front() == '0' ||
        digits.size() > std::to_string(kMaxRuleNumber).size() ||
        !std::all_of(digits.begin(), digits.end(),
                     [](unsigned char c) { return std::isdigit(c); })) {
        return std::nullopt;
    }
    // Six digits give 999999 at most, which fits an int, so stoi cannot throw here; the range
    // check then refuses 100001 and above.
    const int number = std::stoi(std::string(digits));
    return number <= kMaxRuleNumber ? std::optional<int>(number) : std::nullopt;
}

std::string Line(std::size_t number) {
    return "line " + std::to_string(number) + ": ";
}

// Splits the text into its sections; nothing with problem set at the first line that is wrong.
std::optional<Sections> SplitSections(std::string_view text, std::string& problem) {
    if (text.starts_with(kUtf8Bom)) {
        text.remove_prefix(kUtf8Bom.size());
    }
    Sections sections;
    // Null until the first section header, which is how a key before any section is caught. It may
    // point into the map because map nodes stay in place while others are added.
    Keys* current = nullptr;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its newline: find then gives npos, substr has taken the whole
        // rest, and emptying text ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Must come before Trimmed, which strips only spaces and tabs; a carriage return left in
        // place would hide a closing bracket or become part of a value.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        line = Trimmed(line);
        // Comment signs count only at the start of a line. After a value, ; and # belong to that
        // value.
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            // A line of just "[" fails this test, so the line has at least two characters when
            // size() - 2 is taken below.
            if (line.back() != ']') {
                problem = Line(lineNumber) + "a section name without its closing bracket";
                return std::nullopt;
            }
            const std::string name = Lower(Trimmed(line.substr(1, line.size() - 2)));
            if (name == kRulesSection) {
                if (sections.Rules) {
                    problem = Line(lineNumber) + "[Rules] a second time";
                    return std::nullopt;
                }
                current = &sections.Rules.emplace();
            } else if (const auto number = RuleNumber(name)) {
                if (sections.Numbered.contains(*number)) {
                    problem =
                        Line(lineNumber) + "[Rule" + std::to_string(*number) + "] a second time";
                    return std::nullopt;
                }
                current = &sections.Numbered[*number];
            } else {
                problem = Line(lineNumber) + "unknown section [" + std::string(name) + "]";
                return std::nullopt;
            }
            continue;
        }
        // Only the first equals sign splits the line, so Pattern=a=b gives the key pattern and the
        // value a=b.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || current == nullptr) {
            problem = Line(lineNumber) + (current == nullptr ? "a key before any section"
                                                             : "neither a section nor a key");
            return std::nullopt;
        }
        const std::string key = Lower(Trimmed(line.substr(0, equals)));
        // emplace leaves an existing entry alone and reports false, which marks the duplicate. The
        // key is lowercased for comparison; the value keeps its case because patterns need it.
        if (!current->emplace(key, std::string(Trimmed(line.substr(equals + 1)))).second) {
            problem = Line(lineNumber) + "the key " + key + " a second time";
            return std::nullopt;
        }
    }
    return sections;
}

// A missing key gives fallback, and nullopt stands only for a bad value. Callers must test the
// optional first and then the flag inside it.
std::optional<bool> Flag(const Keys& keys, std::string_view key, bool fallback,
                         std::string& problem) {
    const auto found = keys.find(key);
    if (found == keys.end()) {
        return fallback;
    }
    if (found->second == "0" || found->second == "1") {
        return found->second == "1";
    }
    problem = std::string(key) + " must be 0 or 1, not \"" + found->second + "\"";
    return std::nullopt;
}

// The returned pointer refers to the value inside keys and is good only while that map lives
// unchanged. An empty value counts as present; the caller judges it.
const std::string* Required(const Keys& keys, std::string_view key, std::string& problem) {
    const auto found = keys.find(key);
    if (found == keys.end()) {
        problem = "no " + std::string(key);
        return nullptr;
    }
    return &found->second;
}

std::optional<FocusRule> ReadRule(const Keys& keys, std::string& problem) {
    constexpr std::string_view kKnown[] = {kFieldKey,      kMatchKey,   kPatternKey,
                                           kIgnoreCaseKey, kProfileKey, kIncludePointerKey};
    // Unknown keys are refused before missing ones are looked for, so a misspelt Patern is
    // reported by that name and not as a missing pattern.
    for (const auto& [key, value] : keys) {
        if (std::find(std::begin(kKnown), std::end(kKnown), key) == std::end(kKnown)) {
            problem = "unknown key " + key;
            return std::nullopt;
        }
    }
    const std::string* field = Required(keys, kFieldKey, problem);
    const std::string* match = Required(keys, kMatchKey, problem);
    const std::string* pattern = Required(keys, kPatternKey, problem);
    const std::string* profile = Required(keys, kProfileKey, problem);
    if (!field || !match || !pattern || !profile) {
        return std::nullopt;
    }
    FocusRule rule;
    if (const auto known = RuleFieldFromName(Lower(*field))) {
        rule.Field = *known;
    } else {
        problem = "unknown field \"" + *field + "\"";
        return std::nullopt;
    }
    if (const auto known = RuleMatchFromName(Lower(*match))) {
        rule.Match = *known;
    } else {
        problem = "unknown match \"" + *match + "\"";
        return std::nullopt;
    }
    // The first character decides. An unquoted value is taken literally, backslashes included,
    // while one that opens with a quote must be well formed to its end.
    if (pattern->starts_with(kQuote)) {
        const auto text = Unquoted(*pattern);
        if (!text) {
            problem = "a pattern whose quotes or escapes are not closed";
            return std::nullopt;
        }
        rule.Pattern = *text;
    } else {
        rule.Pattern = *pattern;
    }
    // Tested after unquoting, so that Pattern= and Pattern="" are both refused.
    if (rule.Pattern.empty()) {
        problem = "an empty pattern";
        return std::nullopt;
    }
    const std::string_view number = *profile;
    // Exactly one digit is accepted: with five profiles the upper bound is '6', so "3" passes and
    // becomes index 2, while "0", "6" and "03" are refused. This works only while kProfileCount is
    // at most 9.
    if (number.size() != 1 || number[0] < '1' || number[0] >= '1' + kProfileCount) {
        problem =
            "profile must be 1 to " + std::to_string(kProfileCount) + ", not \"" + *profile + "\"";
        return std::nullopt;
    }
    rule.Profile = number[0] - '1';
    const auto ignoreCase = Flag(keys, kIgnoreCaseKey, true, problem);
    const auto pointer = Flag(keys, kIncludePointerKey, false, problem);
    if (!ignoreCase || !pointer) {
        return std::nullopt;
    }
    rule.IgnoreCase = *ignoreCase;
    rule.IncludePointer = *pointer;
    return rule;
}

std::string TimeStamp(std::chrono::system_clock::time_point now) {
    const std::tm local = LocalTime(std::chrono::system_clock::to_time_t(now));
    char text[kTimeStampBytes] = {};
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Tries the stamped name first, then the same name with -2, -3 and so on up to -1000. Only a name
// already taken leads to another try; other errors end the search. An empty path tells the caller
// that nothing was moved.
std::filesystem::path KeepAside(const std::filesystem::path& file,
                                std::chrono::system_clock::time_point now) {
    const std::string base = file.string() + std::string(kDamagedSuffix) + TimeStamp(now);
    for (int n = 1; n <= kMaxKeptNames; ++n) {
        const std::filesystem::path target = n == 1 ? base : base + "-" + std::to_string(n);
        const std::error_code error = MoveWithoutReplacing(file, target);
        if (!error) {
            return target;
        }
        if (error != std::errc::file_exists) {
            break;
        }
    }
    return {};
}

}  // namespace

// Numbers come from the position in the list, so the text has no gaps and reading it back gives
// the same order. Optional keys are written out too, which keeps a saved rule independent of the
// reader's defaults.
std::string FormatRulesFile(const RuleSet& rules) {
    std::string text = "[Rules]\nEnabled=";
    text += rules.Enabled ? "1\n" : "0\n";
    for (std::size_t i = 0; i < rules.Rules.size(); ++i) {
        const FocusRule& rule = rules.Rules[i];
        text += "\n[Rule" + std::to_string(i + 1) + "]\n";
        text += "Field=" + std::string(RuleFieldName(rule.Field)) + "\n";
        text += "Match=" + std::string(RuleMatchName(rule.Match)) + "\n";
        text += "Pattern=" + Quoted(rule.Pattern) + "\n";
        text += std::string("IgnoreCase=") + (rule.IgnoreCase ? "1" : "0") + "\n";
        text += "Profile=" + std::to_string(rule.Profile + 1) + "\n";
        text += std::string("IncludePointer=") + (rule.IncludePointer ? "1" : "0") + "\n";
    }
    return text;
}

std::optional<RuleSet> ParseRulesFile(std::string_view text, std::string& problem) {
    const auto sections = SplitSections(text, problem);
    if (!sections) {
        return std::nullopt;
    }
    RuleSet rules;
    if (sections->Rules) {
        for (const auto& [key, value] : *sections->Rules) {
            if (key != kEnabledKey) {
                problem = "[Rules]: unknown key " + key;
                return std::nullopt;
            }
        }
        // A [Rules] section without Enabled counts as switched on, the same as a file without that
        // section, where the default in RuleSet stands.
        const auto enabled = Flag(*sections->Rules, kEnabledKey, true, problem);
        if (!enabled) {
            problem = "[Rules]: " + problem;
            return std::nullopt;
        }
        rules.Enabled = *enabled;
    }
    // The map yields numbers in ascending order, so one counter finds a gap. With rules 1, 2 and
    // 4, expected is 3 when 4 arrives, and the message says [Rule4] follows [Rule2].
    int expected = 1;
    for (const auto& [number, keys] : sections->Numbered) {
        if (number != expected) {
            problem = "[Rule" + std::to_string(number) + "] follows [Rule" +
                      std::to_string(expected - 1) + "]: the numbers have a gap";
            return std::nullopt;
        }
        auto rule = ReadRule(keys, problem);
        if (!rule) {
            problem = "[Rule" + std::to_string(number) + "]: " + problem;
            return std::nullopt;
        }
        rules.Rules.push_back(std::move(*rule));
        ++expected;
    }
    return rules;
}

RulesFileLoad LoadRulesFile(const std::filesystem::path& file,
                            std::chrono::system_clock::time_point now) {
    RulesFileLoad load;
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone counts as present
    // and goes on to the read instead of passing for a missing file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        return load;
    }
    // Asking for one byte more than allowed tells a file of exactly 1048576 bytes, which is
    // accepted, from a longer one, without reading all of a huge file.
    const auto bytes = ReadFileBytes(file, kMaxRulesFileBytes + 1);
    if (!bytes) {
        // An unreadable file stays where it is; only one whose length or text was refused is moved
        // aside.
        load.Problem = "\"" + file.string() + "\" cannot be read";
        return load;
    }
    std::string problem;
    std::optional<RuleSet> rules;
    if (bytes->size() > kMaxRulesFileBytes) {
        problem = "longer than " + std::to_string(kMaxRulesFileBytes) + " bytes";
    } else {
        rules = ParseRulesFile(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), problem);
    }
    if (rules) {
        load.Rules = std::move(*rules);
        return load;
    }
    // The move comes before the message because the message names the new place. load.Rules is
    // still the default here: no rules, switched on.
    load.KeptAs = KeepAside(file, now);
    load.Problem = "\"" + file.string() + "\" is damaged (" + problem + ")" +
                   (load.KeptAs.empty() ? ", and could not be moved aside"
                                        : "; it was kept as \"" + load.KeptAs.string() + "\"");
    return load;
}

bool SaveRulesFile(const std::filesystem::path& file, const RuleSet& rules,
                   std::error_code& error) {
    // The whole text is built before the file is touched; success and error are those of the
    // atomic write.
    const std::string text = FormatRulesFile(rules);
    return AtomicWriteFile(file, text.data(), text.size(), error);
}

}  // namespace vantrel
