// Writes valid inputs of every kind the fuzz targets read into OUT/<target>/: the factory
// profiles, a macro library with a few macros, the settings template, skin description files,
// small pictures, icon files, the emulated receiver's descriptor, typical report sequences and
// socket messages. The seeds start each target from inputs that pass every check.
//
//   fuzz-seeds OUT [SKINS]   SKINS: a generated skin folder whose skin_*.ini files to copy, and
//                            beside which the tray icons lie

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/macro/MacroEditor.h"
#include "core/profile/DefaultProfiles.h"
#include "desktop/SingleInstance.h"
#include "device/DeviceProtocol.h"
#include "device/emulated/EmulatedBackend.h"
#include "skin/IconFile.h"

using namespace vantrel;
namespace fs = std::filesystem;

namespace {

// Builds a start corpus for the fuzz targets, one folder per target. main makes an offscreen Qt
// application and then calls one function per folder; these share no state, so their order is
// free. Binary content is assembled in a std::string, by Put16 and Put32 for icons or by Report
// for input reports, and Write puts it on disk. Macros, pictures and copied files reach the disk
// by their own calls instead. Files of the same names are replaced, so the program can run again
// over an old OUT.
constexpr int kPictureWidth = 12;
constexpr int kPictureHeight = 8;
constexpr int kJpegQuality = 90;
// Must stay equal to kDuringWaitFlag in InputReportFuzzer, or the seeds meant for the waiting
// command would be delivered straight away.
constexpr uint8_t kDuringWait = 0x80;
constexpr uint8_t kBatteryHalf = 125;

// Creates the folder first because std::ofstream makes none. The stream is a temporary that closes
// at the end of its statement, so the bytes are flushed before Write returns.
void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

template <typename Bytes>
std::string Text(const Bytes& bytes) {
    // The length is passed along, so zero bytes inside the data are kept; a plain char pointer
    // would end the string at the first one.
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void Profiles(const fs::path& out) {
    for (int p = 0; p < kProfileCount; ++p) {
        Write(out / ("Default" + std::to_string(p + 1) + ".pro"), Text(DefaultProfile(p).Bytes()));
    }
}

void Macros(const fs::path& out) {
    const fs::path file = out / "library.zef";
    // The editor writes this file itself, without Write, so the folder has to be made here.
    fs::create_directories(out);
    fs::remove(file);  // a library left from an earlier run would keep its macros
    MacroEditor editor(file);
    editor.LoadMacroLibrary(true);
    const std::vector<std::pair<std::u16string, std::vector<KeyIndex>>> macros = {
        {u"copy", {key::kLetterA + 2}},
        {u"hello", {key::kLetterA + 7, key::kLetterA + 4, key::kLetterA + 11}},
        {u"space", {key::kSpacebar}},
    };
    for (const auto& [name, keys] : macros) {
        const int index = editor.AddMacro();
        editor.RenameMacro(index, name);
        // The event list belongs to the editor and not to one macro: without clearing it, "hello"
        // would begin with the events of "copy".
        editor.ClearEvents();
        for (const KeyIndex k : keys) {
            // Two events per key, the flag true and then false, so the three keys of "hello" give
            // six events.
            editor.AppendEvent(k, true);
            editor.AppendEvent(k, false);
        }
        editor.StoreMacro(index);
    }
    // StoreMacro is called per macro, but the file is saved once, after the last of them.
    editor.SaveMacroLibrary();
}

void Settings(const fs::path& out, const fs::path& templateIni) {
    std::ifstream in(templateIni, std::ios::binary);
    const std::string config{std::istreambuf_iterator<char>(in), {}};
    Write(out / "template", config);
    // SettingsFileFuzzer splits its input at the first NUL: config.ini before it, currentDpi.ini
    // after. The NUL is added as a one-character string because a "\0" literal would append
    // nothing.
    Write(out / "with-current-dpi", config + std::string(1, '\0') + "[Setting]\nDPI=3\n");
}

QImage Picture() {
    QImage picture(kPictureWidth, kPictureHeight, QImage::Format_BGR888);
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            // The factors keep each channel within a byte at this size: the last pixel, x = 11 and
            // y = 7, gets 220, 210 and 180. A larger picture needs smaller factors.
            picture.setPixel(x, y, qRgb(x * 20, y * 30, (x + y) * 10));
        }
    }
    return picture;
}

void Pictures(const fs::path& out) {
    fs::create_directories(out);
    const QImage picture = Picture();
    const auto save = [&](const QImage& image, const char* name, const char* format,
                          int quality = -1) {
        image.save(QString::fromStdString((out / name).string()), format, quality);
    };
    save(picture, "rgb24.bmp", "BMP");
    save(picture.convertToFormat(QImage::Format_Indexed8), "indexed8.bmp", "BMP");
    save(picture.convertToFormat(QImage::Format_ARGB32), "argb32.bmp", "BMP");
    save(picture, "colour.jpg", "JPG", kJpegQuality);
    // From a Grayscale8 image Qt writes a JPEG with a single colour component, a different
    // decoding path from colour.jpg.
    save(picture.convertToFormat(QImage::Format_Grayscale8), "grey.jpg", "JPG", kJpegQuality);
}

// Appends the low 16 bits with the low byte first, as icon files store numbers: 0x1234 becomes 34
// 12. Higher bits are dropped.
void Put16(std::string& bytes, uint32_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}
void Put32(std::string& bytes, uint32_t value) {
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

// An 8-bit bitmap entry with a four-colour palette and a mask clearing its left column.
std::string PaletteIconImage() {
    constexpr int kSide = 4, kBits = 8, kColours = 4, kMaskStride = 4;
    constexpr uint32_t kColourStep = 0x402010;  // blue, green, red bytes
    std::string bytes;
    Put32(bytes, IconBitmapHeader::kMinSize);
    Put32(bytes, kSide);
    // An icon's bitmap header counts the colour rows and the mask rows together, so 4 rows are
    // given as 8.
    Put32(bytes, 2 * kSide);
    Put16(bytes, 1);
    Put16(bytes, kBits);
    // Fills the fields up to the colour count with zeros; the compression field among them thus
    // reads as uncompressed. The resize relies on fewer bytes than that offset having been written
    // so far.
    bytes.resize(IconBitmapHeader::kColoursUsed, '\0');
    Put32(bytes, kColours);
    bytes.resize(IconBitmapHeader::kMinSize, '\0');
    for (uint32_t c = 0; c < kColours; ++c) {
        // Each entry is four bytes, blue first: for c = 1 the value 0x804020 is stored as 20 40 80
        // 00.
        Put32(bytes, kColourStep * (c + 1));
    }
    for (int i = 0; i < kSide * kSide; ++i) {
        // With four pixels a row and four colours, each row holds the indexes 0, 1, 2, 3. Bitmap
        // rows are padded to four bytes, which these already fill.
        bytes += static_cast<char>(i % kColours);
    }
    for (int row = 0; row < kSide; ++row) {
        // The mask has one bit per pixel, the highest bit leftmost, and a set bit means
        // transparent. One byte would hold the four pixels, but mask rows are padded to four bytes
        // too.
        bytes += std::string(1, '\x80') + std::string(kMaskStride - 1, '\0');
    }
    return bytes;
}

std::string PngIconImage() {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    Picture().convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    return png.toStdString();
}

// The tray's icons as the build makes them, and a small file of the other entry kinds.
void Icons(const fs::path& out, const fs::path& skins) {
    const std::vector<std::pair<int, std::string>> images = {{4, PaletteIconImage()},
                                                             {kPictureWidth, PngIconImage()}};
    std::string file;
    Put16(file, 0);
    Put16(file, IconDirectory::kIconType);
    Put16(file, static_cast<uint32_t>(images.size()));
    // Image data starts behind the directory and its entries: with the format's 6 and 16 bytes,
    // two entries put the first image at 6 + 2 * 16 = 38.
    uint32_t offset = IconDirectory::kSize + IconEntry::kSize * images.size();
    for (const auto& [side, bytes] : images) {
        // The width tells the two images apart: the PNG is 12 by 8, the palette image square.
        // Another image of width 12 would be given the PNG's height.
        const int height = side == kPictureWidth ? kPictureHeight : side;
        // Width and height are one byte each, width first: 12 and 8 make 0x080C, stored as 0C 08.
        Put16(file, side | (height << 8));
        Put16(file, 0);
        Put32(file, 0);
        Put32(file, static_cast<uint32_t>(bytes.size()));
        Put32(file, offset);
        offset += static_cast<uint32_t>(bytes.size());
    }
    // The data must follow in the order of the entries, since the offsets above were summed in
    // that order.
    for (const auto& image : images) {
        file += image.second;
    }
    Write(out / "palette-and-png.ico", file);
    if (!skins.empty()) {
        for (const char* name : {"Icon.ico", "IconUnplug.ico"}) {
            // Give SKINS without a trailing slash, because parent_path() would then strip only the
            // slash. A missing icon makes copy_file throw, which ends the program.
            fs::copy_file(skins.parent_path() / name, out / name,
                          fs::copy_options::overwrite_existing);
        }
    }
}

void Skins(const fs::path& out, const fs::path& skins) {
    // The picture names are those SkinFileFuzzer creates in its scratch folder, so this skin finds
    // its pictures there.
    Write(out / "skin_small.ini",
          "[SCREEN]\nNormal=normal.bmp\nOver=over.bmp\nDown=down.bmp\nDisable=disable.bmp\n"
          "Mask=mask.bmp\nStartPosi=10,10\n[BUTTONPOS]\n"
          "push=push,2,2,20,12\nround=round,24,4,16,16,32,12,8,4\nslider=slider,2,30,60,40\n");
    if (skins.empty()) {
        return;
    }
    for (const auto& entry : fs::directory_iterator(skins)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("skin_") && name.ends_with(".ini")) {
            fs::copy_file(entry.path(), out / name, fs::copy_options::overwrite_existing);
        }
    }
}

void Descriptors(const fs::path& out) {
    const std::vector<uint8_t> receiver = EmulatedReceiverDescriptor();
    Write(out / "receiver", Text(receiver));
    // The first half alone, so that the descriptor ends before it is complete.
    Write(out / "receiver-cut", Text(receiver).substr(0, receiver.size() / 2));
}

std::string Report(uint8_t head, std::vector<uint8_t> data) {
    // The head's low bits carry the length, which counts the report id and the data but not the
    // head itself. The flag in head must stay clear of those bits.
    std::string bytes(1, static_cast<char>(head | (1 + kInputDataSize)));
    bytes += static_cast<char>(kReceiverReportId);
    // Pads short data with zeros to the fixed size, so callers name only the leading bytes; longer
    // data would be cut.
    data.resize(kInputDataSize);
    return bytes + Text(data);
}

void Reports(const fs::path& out) {
    Write(out / "battery", Report(0, {report::kBattery, kBatteryHalf}));
    Write(out / "charging", Report(0, {report::kBattery, kBatteryChargingValue}));
    Write(out / "cpi-levels",
          Report(0, {report::kActiveCpiLevel, 2}) + Report(0, {report::kActiveCpiLevel, 5}));
    // Both reports are held until a CPI level command waits: first a battery reading, which is no
    // answer to it, then a report that starts with the command's own code.
    Write(out / "ack-during-wait", Report(kDuringWait, {report::kBattery, kBatteryHalf}) +
                                       Report(kDuringWait, {command::kCpiLevel, 0}));
}

void InstanceMessages(const fs::path& out) {
    const auto line = [](int message) {
        return InstanceMessage(message, kInstanceMarkerW, kInstanceMarkerL).toStdString();
    };
    Write(out / "show", line(kMsgShowInstance));
    Write(out / "close", line(kMsgCloseInstance));
    // A well-formed message with 1 and 2 in place of the marker halves, for the path where the
    // marker does not match.
    Write(out / "wrong-marker", InstanceMessage(kMsgShowInstance, 1, 2).toStdString());
}

void SimulatorCommands(const fs::path& out) {
    // One command per line. The target splits at newlines, so the closing one also makes it
    // execute an empty last line.
    Write(out / "plugging", "unplug\nplug\nnotices off\nnotices on\nstate\n");
    Write(out / "reports", "battery 120\ncharging\ncpi 3\nlatency 0\nstate\n");
    Write(out / "faults", "acks only 178 49\nacks off\ndeny-open on\nfail-read\ndeny-open off\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz-seeds OUT [SKINS]\n");
        return 2;
    }
    // Has to be set before QGuiApplication is constructed, which picks the platform then;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const fs::path out = argv[1];
    const fs::path skins = argc > 2 ? fs::path(argv[2]) : fs::path();
    const fs::path source = fs::path(__FILE__).parent_path().parent_path();
    Profiles(out / "ProfileFileFuzzer");
    Macros(out / "MacroFileFuzzer");
    Settings(out / "SettingsFileFuzzer", source / "data" / "config-set.ini");
    Skins(out / "SkinFileFuzzer", skins);
    Pictures(out / "SkinPictureFuzzer");
    Icons(out / "IconFileFuzzer", skins);
    Descriptors(out / "ReportDescriptorFuzzer");
    Reports(out / "InputReportFuzzer");
    InstanceMessages(out / "InstanceMessageFuzzer");
    SimulatorCommands(out / "SimulatorCommandFuzzer");
    return 0;
}
