/*
 * Lists, shows, exports, imports and resets the stored profiles without needing the mouse. User
 * numbers pass through ParseProfileNumber and become indexes from 0 for the bank and the store.
 * Export and import work on the store's selected profile, so SelectProfile has to come first.
 * Import and reset change the bank in memory and then save, and a failed save is thrown as
 * CommandError.
 */
#include <iomanip>

#include "cli/CtlSession.h"
#include "cli/ProfileReport.h"
#include "core/common/FileIo.h"
#include "core/common/Utf16.h"
#include "core/profile/DefaultProfiles.h"

namespace vantrel {

namespace {

const char* FileStateText(ProfileFileState state) {
    switch (state) {
        case ProfileFileState::Created:
            return "created";
        case ProfileFileState::Repaired:
            return "repaired";
        // Whatever was neither created nor repaired counts as valid.
        default:
            return "valid";
    }
}

}  // namespace

int ParseProfileNumber(const std::string& text) {
    // Exactly one character is accepted, so "05", "+5" and "5 " are refused along with "0" and
    // "6".
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '0' + kProfileCount) {
        return text[0] - '0';
    }
    throw UsageError("unknown profile number \"" + text + "\" (expected 1 to 5)");
}

void ProfilesCommand(CtlSession& s, const CtlArgs&, std::ostream& out) {
    out << "#  Name                  File\n";
    for (int i = 0; i < kProfileCount; ++i) {
        out << i + 1 << "  " << std::left << std::setw(22) << ToUtf8(s.Bank.Profiles[i].Name())
            << std::setw(10)
            << (s.Store.WriteFailed(i) ? "not saved" : FileStateText(s.Store.FileState(i)))
            << (i == s.Bank.Index.Device ? "on the mouse" : "") << "\n";
    }
    // A second pass, so the whole table is printed before the command fails.
    for (int i = 0; i < kProfileCount; ++i) {
        if (s.Store.WriteFailed(i)) {
            throw CommandError(
                "cannot write the profile files in \"" + s.Paths.ConfigDir().string() +
                "\": a profile marked \"not saved\" is the factory profile, in memory only");
        }
    }
}

void ShowCommand(CtlSession& s, const CtlArgs& args, std::ostream& out) {
    // The caller must have made sure of the first argument; only the optional second is checked
    // here.
    const int number = ParseProfileNumber(args[0]);
    const bool json = args.size() > 1;
    if (json && args[1] != "--json") {
        throw UsageError("unknown option \"" + args[1] + "\"");
    }
    const MouseProfile& profile = s.Bank.Profiles[number - 1];
    json ? WriteProfileJson(out, number, profile) : WriteProfileText(out, number, profile);
}

void ExportCommand(CtlSession& s, const CtlArgs& args, std::ostream& out) {
    const int number = ParseProfileNumber(args[0]);
    const std::filesystem::path file = args[1];
    s.Store.SelectProfile(number - 1);
    std::error_code error;
    if (!s.Store.ExportProfile(file, error)) {
        throw CommandError(WriteFailureText(file, error));
    }
    out << "Profile " << number << " written to " << file.string() << "\n";
}

void ImportCommand(CtlSession& s, const CtlArgs& args, std::ostream& out) {
    const std::filesystem::path file = args[0];
    const int number = ParseProfileNumber(args[1]);
    // Reading one byte first tells an unreadable file from one with bad contents, which gets the
    // message below.
    if (!ReadFileBytes(file, 1)) {
        throw CommandError("cannot read \"" + file.string() + "\"");
    }
    s.Store.SelectProfile(number - 1);
    const ImportResult imported = s.Store.ImportProfile(file);
    if (!imported) {
        // Refused names the offending field when there is one; otherwise the file failed as a
        // whole, and the general requirement is given.
        const std::string why = imported.Refused
                                    ? DescribeFieldProblem(*imported.Refused)
                                    : "a profile file is 1673 bytes with a matching checksum";
        throw CommandError("\"" + file.string() + "\" is not a valid profile (" + why +
                           "); nothing was changed");
    }
    if (!s.Store.SaveProfiles(number - 1)) {
        throw CommandError(s.Store.SaveFailure());
    }
    out << "Profile " << number << " is now \"" << ToUtf8(s.Bank.Profiles[number - 1].Name())
        << "\" from " << file.string() << "\n";
}

void ResetCommand(CtlSession& s, const CtlArgs& args, std::ostream& out) {
    // kAllProfiles passes through the same two calls as a single index; being negative, it also
    // picks the wording of the final message.
    const int index = args[0] == "all" ? kAllProfiles : ParseProfileNumber(args[0]) - 1;
    BuildDefaultProfiles(s.Bank, index);
    if (!s.Store.SaveProfiles(index)) {
        throw CommandError(s.Store.SaveFailure());
    }
    out << (index < 0 ? std::string("All profiles") : "Profile " + std::to_string(index + 1))
        << " reset to the factory settings\n";
}

}  // namespace vantrel
