/*
 * Turns the text of a .layout file into a SkinLayout. ReadLayout goes line by line, strips
 * comments and blanks, takes the first word as the keyword and splits the rest at bars; RectFrom
 * and OptionsFrom then read the fields by position. Bad numbers and missing fields surface as
 * exceptions, which ReadLayout turns into one error with the path and line number.
 */
#include "tools/skingen/SkinLayout.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vantrel::skingen {

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    // An empty field in the middle is kept but a trailing one is dropped: "a||b" gives three
    // parts, "a|" gives one.
    while (std::getline(in, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    const auto last = s.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

// "name|x|y|w|h|key=value|..." or, for decorations, "x|y|w|h|key=value|...".
QRect RectFrom(const std::vector<std::string>& f, std::size_t at) {
    return QRect(std::stoi(f.at(at)), std::stoi(f.at(at + 1)), std::stoi(f.at(at + 2)),
                 std::stoi(f.at(at + 3)));
}

std::map<std::string, std::string> OptionsFrom(const std::vector<std::string>& f, std::size_t at) {
    std::map<std::string, std::string> options;
    for (std::size_t i = at; i < f.size(); ++i) {
        const auto eq = f[i].find('=');
        if (eq != std::string::npos) {
            // Only the first = splits, so a value may contain more of them; a repeated key keeps
            // its last value.
            options[Trim(f[i].substr(0, eq))] = Trim(f[i].substr(eq + 1));
        }
    }
    return options;
}

}  // namespace

std::string LayoutControl::Option(const std::string& key, const std::string& fallback) const {
    const auto it = Options.find(key);
    // A key that is present but empty gives the empty string, not the fallback.
    return it == Options.end() ? fallback : it->second;
}

SkinLayout ReadLayout(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    SkinLayout layout;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Without a # find gives npos, and substr then keeps the whole line.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) {
            continue;
        }
        const auto space = line.find(' ');
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : Trim(line.substr(space + 1));
        try {
            const auto f = Split(rest, '|');
            if (word == "skin") {
                layout.SkinFile = f.at(0);
                layout.Stem = f.at(1);
            } else if (word == "size") {
                layout.Size = QSize(std::stoi(f.at(0)), std::stoi(f.at(1)));
            } else if (word == "corners") {
                layout.CornerRadius = std::stoi(f.at(0));
            } else if (word == "startposi") {
                layout.HasStartPosition = true;
                layout.StartPosition = QPoint(std::stoi(f.at(0)), std::stoi(f.at(1)));
            } else if (word == "background") {
                layout.Background = f.at(0);
            } else if (word == "control") {
                layout.Controls.push_back(
                    {Trim(f.at(0)), Trim(f.at(1)), RectFrom(f, 2), OptionsFrom(f, 6)});
            } else {
                // Any other word becomes a decoration of that kind, unchecked here; it still needs
                // four numbers, or at() and stoi throw.
                layout.Decorations.push_back({word, RectFrom(f, 0), OptionsFrom(f, 4)});
            }
        } catch (const std::exception&) {
            throw std::runtime_error(path + ":" + std::to_string(number) + ": malformed line");
        }
    }
    return layout;
}

}  // namespace vantrel::skingen
