/*
 * Builds icon files in memory, byte by byte, and checks what DecodeIconFile and ReadIconFile give
 * for them. Dib or Png makes the bytes of one image, Icon puts a directory in front of them, and
 * Pixels flattens a decoded image into plain colours to compare. The valid cases expect exact
 * pixels. The damaged ones begin with good bytes, spoil something and expect the spoilt image to
 * be left out while a sound neighbour still comes through. The last tests go through real files:
 * one missing, one too large, and the shipped icons set beside Qt's own reader.
 */
#include "skin/IconFile.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using Bytes = std::vector<uint8_t>;
using H = IconBitmapHeader;

const std::filesystem::path kBuildDir = VANTREL_BUILD_DIR;

// Icon numbers are little-endian, so the low byte goes first: 0x0102 is stored as 02 01. The bytes
// must exist already, since indexing a vector neither grows it nor checks the position.
void Put16(Bytes& b, std::size_t at, uint32_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}
void Put32(Bytes& b, std::size_t at, uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// A picture as the test means it: top-down rows of colours (or palette indexes) and mask bits.
struct Picture {
    int Width, Height;
    // Pixel (x, y) is at y * Width + x. Dib indexes this and Mask without a check, so both must
    // hold Width * Height values before it is called. A colour is 0xAARRGGBB; below 24 bits a
    // value is a palette index that must fit in the bit depth.
    std::vector<uint32_t> Values;
    std::vector<int> Mask;  // 1: transparent
};

// Rows are padded to a multiple of four bytes. Three pixels at 24 bits are 72 bits: (72 + 31) / 32
// is 3 whole words, so 12 bytes of which 9 carry colour.
std::size_t Stride(int width, int bits) {
    return (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
}

void PutValue(Bytes& b, std::size_t row, int x, int bits, uint32_t v) {
    if (bits >= 24) {
        for (int c = 0; c < bits / 8; ++c) {
            b[row + x * bits / 8 + c] = (v >> (8 * c)) & 0xFF;  // blue, green, red, alpha
        }
        return;
    }
    // Pixels narrower than a byte fill it from the high bits down. At 4 bits, x = 0 is shifted
    // left by 4 and x = 1 by 0; at 1 bit, x = 8 lands in the top bit of the second byte. The value
    // is ORed in, so the buffer must start as zeros and a pixel can be written just once.
    const int bit = x * bits;
    b[row + bit / 8] |= static_cast<uint8_t>(v << (8 - bits - bit % 8));
}

// The image bytes of an entry: header, palette, colour rows and mask rows, both bottom up.
Bytes Dib(const Picture& p, int bits, const std::vector<uint32_t>& palette = {}) {
    const std::size_t pixels = H::kMinSize + palette.size() * H::kPaletteEntry;
    const std::size_t mask = pixels + Stride(p.Width, bits) * p.Height;
    Bytes b(mask + Stride(p.Width, 1) * p.Height, 0);
    Put32(b, H::kHeaderSize, H::kMinSize);
    Put32(b, H::kWidth, p.Width);
    // The header's height counts the colour rows and the mask rows together, so a picture 2 high
    // is stored as 4.
    Put32(b, H::kHeight, 2 * p.Height);
    Put16(b, H::kBitCount, bits);
    Put32(b, H::kColoursUsed, static_cast<uint32_t>(palette.size()));
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // The fourth byte of a palette entry is left zero, so a decoder that took it for alpha
        // would turn the colours transparent and fail the palette cases.
        Put32(b, H::kMinSize + i * H::kPaletteEntry, palette[i] & 0xFFFFFF);
    }
    for (int y = 0; y < p.Height; ++y) {
        // Turns the top-down picture over: with a height of 2, row 0 goes to file row 1 and row 1
        // to file row 0. The mask uses the same row number, so colours and mask stay aligned.
        const std::size_t fileRow = p.Height - 1 - y;
        for (int x = 0; x < p.Width; ++x) {
            const std::size_t i = y * p.Width + x;
            PutValue(b, pixels + fileRow * Stride(p.Width, bits), x, bits, p.Values[i]);
            PutValue(b, mask + fileRow * Stride(p.Width, 1), x, 1, p.Mask[i]);
        }
    }
    return b;
}

Bytes Png(const QImage& image) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Bytes(data.begin(), data.end());
}

// The sizes are single bytes as in the directory, where 0 stands for 256. They are given apart
// from Data so that a case can make the two disagree.
struct Entry {
    uint8_t Width, Height;
    Bytes Data;
};

constexpr std::size_t kFirstEntry = IconDirectory::kSize;

// A whole file: the directory, then each entry's bytes in order.
Bytes Icon(const std::vector<Entry>& entries) {
    Bytes b(IconDirectory::kSize + entries.size() * IconEntry::kSize, 0);
    Put16(b, IconDirectory::kType, IconDirectory::kIconType);
    Put16(b, IconDirectory::kCount, static_cast<uint32_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t at = kFirstEntry + i * IconEntry::kSize;
        b[at + IconEntry::kWidth] = entries[i].Width;
        b[at + IconEntry::kHeight] = entries[i].Height;
        Put32(b, at + IconEntry::kDataSize, static_cast<uint32_t>(entries[i].Data.size()));
        // The offset is the file's length before the data is appended, so this must come before
        // the insert. With one entry it is 6 + 16 = 22, the first byte after the directory.
        Put32(b, at + IconEntry::kDataOffset, static_cast<uint32_t>(b.size()));
        b.insert(b.end(), entries[i].Data.begin(), entries[i].Data.end());
    }
    return b;
}

std::vector<QRgb> Pixels(const QImage& image) {
    std::vector<QRgb> out;
    // The decoder may choose its own image format, so the pixels are brought to unpremultiplied
    // ARGB first. Without that, equal pictures in different formats could not be compared value by
    // value.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            out.push_back(argb.pixel(x, y));
        }
    }
    return out;
}

// A masked pixel is expected as zero throughout, so the colour stored under the mask must not show
// in the result.
constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kClear = 0;
constexpr QRgb kHalfRed = 0x80FF0000;

// 3 x 2: an odd width makes every bit depth pad its rows.
const Picture kMasked{3, 2, {}, {0, 1, 0, 1, 0, 0}};
// Takes the picture by value, so the shared kMasked keeps its empty Values and each case fills in
// its own copy.
Picture WithValues(Picture p, std::vector<uint32_t> values) {
    p.Values = std::move(values);
    return p;
}

struct Valid {
    const char* Name;
    Bytes File;
    std::vector<std::vector<QRgb>> Expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
// instead of dumping the file's bytes. It has to stay in the namespace of the type it prints.
void PrintTo(const Valid& c, std::ostream* out) {
    *out << c.Name;
}

std::vector<Valid> ValidCases() {
    const std::vector<uint32_t> rgb = {kRed, kGreen, kBlue, kGreen, kBlue, kRed};
    // The mask of kMasked covers pixels 1 and 3, the two greens, so those turn clear and the other
    // four stay opaque.
    const std::vector<QRgb> rgbMasked = {kRed, kClear, kBlue, kClear, kBlue, kRed};
    // A QImage made this way starts with undefined pixels, so both of them are set below.
    QImage png(2, 1, QImage::Format_ARGB32);
    png.setPixel(0, 0, kHalfRed);
    png.setPixel(1, 0, kBlue);
    // Strips the alpha byte. A 32-bit image whose alpha is zero throughout takes its transparency
    // from the mask; in the case before it some alpha is set, and the green at pixel 1 stays
    // although its mask bit is 1.
    const uint32_t noAlpha = 0x00FFFFFF;
    return {
        {"Alpha32IgnoresTheMask",
         Icon({{3, 2,
                Dib(WithValues(kMasked, {kHalfRed, kGreen, kClear, kBlue, kRed, kGreen}), 32)}}),
         {{kHalfRed, kGreen, kClear, kBlue, kRed, kGreen}}},
        {"NoAlpha32TakesTheMask",
         Icon({{3, 2,
                Dib(WithValues(kMasked, {kRed & noAlpha, kGreen & noAlpha, kBlue & noAlpha,
                                         kGreen & noAlpha, kBlue & noAlpha, kRed & noAlpha}),
                    32)}}),
         {rgbMasked}},
        {"Rgb24", Icon({{3, 2, Dib(WithValues(kMasked, rgb), 24)}}), {rgbMasked}},
        {"Palette8",
         Icon({{3, 2, Dib(WithValues(kMasked, {2, 0, 1, 0, 1, 2}), 8, {kRed, kBlue, kGreen})}}),
         {{kGreen, kClear, kBlue, kClear, kBlue, kGreen}}},
        {"Palette4",
         Icon({{3, 2,
                Dib(WithValues(kMasked, {15, 0, 1, 0, 1, 15}), 4,
                    {kRed, kBlue, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kGreen})}}),
         {{kGreen, kClear, kBlue, kClear, kBlue, kGreen}}},
        // Nine pixels a row: the mask and colour bits run into a second byte.
        {"Palette1",
         Icon({{9, 1,
                Dib({9, 1, {1, 0, 1, 0, 1, 0, 1, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 1}}, 1,
                    {kRed, kBlue})}}),
         {{kBlue, kRed, kBlue, kRed, kBlue, kRed, kBlue, kRed, kClear}}},
        {"IndexPastAShortPaletteIsBlack",
         Icon({{3, 2, Dib(WithValues(kMasked, {2, 0, 1, 0, 1, 0}), 8, {kRed, kBlue})}}),
         {{0xFF000000, kClear, kBlue, kClear, kBlue, kRed}}},
        {"PngEntry", Icon({{2, 1, Png(png)}}), {{kHalfRed, kBlue}}},
        {"SizeByteZeroMeans256",
         Icon({{0, 1,
                Dib({256, 1, std::vector<uint32_t>(256, kGreen), std::vector<int>(256, 0)}, 24)}}),
         {std::vector<QRgb>(256, kGreen)}},
        {"EveryImageInDirectoryOrder",
         Icon({{3, 2, Dib(WithValues(kMasked, rgb), 24)}, {2, 1, Png(png)}}),
         {rgbMasked, {kHalfRed, kBlue}}},
    };
}

class IconFileValid : public ::testing::TestWithParam<Valid> {};

TEST_P(IconFileValid, GivesEachImageWithItsTransparency) {
    const std::vector<QImage> images = DecodeIconFile(GetParam().File);
    // Stops here when the counts differ, since the loop indexes Expected by the number of decoded
    // images.
    ASSERT_EQ(images.size(), GetParam().Expected.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        EXPECT_EQ(Pixels(images[i]), GetParam().Expected[i]) << "image " << i;
    }
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, IconFileValid, ::testing::ValuesIn(ValidCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

// A file written by hand, bit by bit, so the fixture builder's own packing is checked too: 1-bit,
// 2 x 2, palette black and white; bottom row first.
TEST(IconFileBytes, HandWrittenOneBitIcon) {
    Bytes file = {0,  0, 1, 0, 1, 0,                                   // directory, one entry
                  2,  2, 2, 0, 1, 0, 1, 0, 64, 0, 0, 0, 22, 0, 0, 0,   // 2 x 2, 64 bytes at 22
                  40, 0, 0, 0, 2, 0, 0, 0, 4,  0, 0, 0, 1,  0, 1, 0};  // header: 2 x (2 + 2), 1 bit
    // Fills the rest of the 40-byte header with zeros. That leaves the count of used colours at 0,
    // which for a 1-bit image means the full palette of two.
    file.resize(22 + 40, 0);
    const Bytes rest = {0,    0, 0, 0, 0xFF, 0xFF, 0xFF, 0,   // black, white
                        0x40, 0, 0, 0, 0x80, 0,    0,    0,   // colours: bottom (0 1), top (1 0)
                        0x80, 0, 0, 0, 0,    0,    0,    0};  // mask: bottom-left transparent
    file.insert(file.end(), rest.begin(), rest.end());
    const std::vector<QImage> images = DecodeIconFile(file);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(Pixels(images[0]), (std::vector<QRgb>{0xFFFFFFFF, 0xFF000000, kClear, 0xFFFFFFFF}));
}

// A good 24-bit entry at the front, then whatever a case does to its bytes.
Bytes GoodFile() {
    return Icon({{3, 2, Dib(WithValues(kMasked, {kRed, kGreen, kBlue, kGreen, kBlue, kRed}), 24)}});
}
// Holds for a file with a single entry, where the image's header follows the directory at once.
constexpr std::size_t kEntryData = kFirstEntry + IconEntry::kSize;

struct Damaged {
    const char* Name;
    std::function<void(Bytes&)> Damage;
    std::size_t Images;  // still given
};

void PrintTo(const Damaged& c, std::ostream* out) {
    *out << c.Name;
}

std::vector<Damaged> DamagedCases() {
    // These two return a change to a four-byte field. The inner lambda copies field and v, because
    // it runs long after the helper has returned. Two-byte fields are written with Put16 in the
    // cases themselves, as Put32 would also overwrite the field behind them.
    const auto header = [](std::size_t field, uint32_t v) {
        return [=](Bytes& b) { Put32(b, kEntryData + field, v); };
    };
    const auto entry = [](std::size_t field, uint32_t v) {
        return [=](Bytes& b) { Put32(b, kFirstEntry + field, v); };
    };
    // Some values are chosen to catch 32-bit arithmetic: an offset of 0xFFFFFFF0 plus the data's
    // size wraps round to a small number that would seem to lie inside the file.
    return {
        {"Intact", [](Bytes&) {}, 1},
        {"Empty", [](Bytes& b) { b.clear(); }, 0},
        {"ShorterThanItsDirectory", [](Bytes& b) { b.resize(kFirstEntry + 4); }, 0},
        {"ReservedNotZero", [](Bytes& b) { Put16(b, IconDirectory::kReserved, 1); }, 0},
        {"CursorFile", [](Bytes& b) { Put16(b, IconDirectory::kType, 2); }, 0},
        {"NoEntries", [](Bytes& b) { Put16(b, IconDirectory::kCount, 0); }, 0},
        {"MoreEntriesThanTheFileHolds", [](Bytes& b) { Put16(b, IconDirectory::kCount, 0xFFFF); },
         0},
        {"DataPastTheEnd", entry(IconEntry::kDataOffset, 0xFFFFFFF0), 0},
        {"SizePastTheEnd", entry(IconEntry::kDataSize, 0xFFFFFFFF), 0},
        {"EmptyData", entry(IconEntry::kDataSize, 0), 0},
        {"DataInsideTheDirectory", entry(IconEntry::kDataOffset, 2), 0},
        {"TruncatedMask", [](Bytes& b) { b.pop_back(); }, 0},
        {"WidthDisagreesWithTheDirectory", header(H::kWidth, 4), 0},
        {"HeightNotTwiceTheDirectorys", header(H::kHeight, 2), 0},
        {"HugeHeader", header(H::kHeaderSize, 0x7FFFFFFF), 0},
        {"ShortHeader", header(H::kHeaderSize, 12), 0},
        {"SixteenBits", [](Bytes& b) { Put16(b, kEntryData + H::kBitCount, 16); }, 0},
        {"Compressed", header(H::kCompression, 1), 0},
        {"PaletteOnTwentyFourBitsIsIgnored", header(H::kColoursUsed, 0xFFFFFFFF), 1},
        {"WidthAndHeightAbsurd",
         [](Bytes& b) {
             // A directory width of 0 means 256, and the header claims 0x40000000. Times 24 bits
             // that is 6 * 2^32, which is 0 in 32 bits, so a row size worked out that way would
             // look tiny.
             b[kFirstEntry + IconEntry::kWidth] = 0;
             Put32(b, kEntryData + H::kWidth, 0x40000000);
         },
         0},
    };
}

class IconFileDamaged : public ::testing::TestWithParam<Damaged> {};

TEST_P(IconFileDamaged, GivesNoImageForTheDamagedEntry) {
    Bytes file = GoodFile();
    GetParam().Damage(file);
    EXPECT_EQ(DecodeIconFile(file).size(), GetParam().Images);
}

INSTANTIATE_TEST_SUITE_P(Files, IconFileDamaged, ::testing::ValuesIn(DamagedCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

// Damage to one image's bytes that the directory cannot see: the other images still come.
struct DamagedImage {
    const char* Name;
    Bytes Data;
    uint8_t Width, Height;
};

void PrintTo(const DamagedImage& c, std::ostream* out) {
    *out << c.Name;
}

std::vector<DamagedImage> DamagedImages() {
    const Picture small = WithValues(kMasked, {0, 1, 0, 1, 0, 1});
    Bytes tooManyColours = Dib(small, 4, {kRed, kBlue});
    // Four bits can index 16 colours, so 17 is one more than the format allows.
    Put32(tooManyColours, H::kColoursUsed, 17);
    Bytes cutPalette = Dib(small, 8, std::vector<uint32_t>(256, kRed));
    // Keeps 100 of the 256 palette entries and no pixels. Icon records this shorter size, so the
    // directory itself stays consistent.
    cutPalette.resize(H::kMinSize + 100 * H::kPaletteEntry);
    // 300 does not fit the directory's width byte. The case that uses it passes 44, which is 300 -
    // 256, so a comparison of the low byte alone would accept the image.
    QImage big(300, 1, QImage::Format_ARGB32);
    big.fill(kRed);
    Bytes pngCut = Png(big.scaled(2, 1));
    // A PNG ends with a 12-byte end chunk, so this cuts into that chunk and leaves the pixel data
    // before it whole.
    pngCut.resize(pngCut.size() - 8);
    Bytes pngHuge = Png(big.scaled(2, 1));
    pngHuge[19] = 0xFF;  // width 0x000002FF in the header chunk
    Bytes pngSignature = Png(big.scaled(2, 1));
    // The PNG signature is 8 bytes long, so the data is recognisable as PNG but holds no chunk at
    // all.
    pngSignature.resize(8);
    return {
        {"PaletteLargerThanItsBits", tooManyColours, 3, 2},
        {"PaletteCutShort", cutPalette, 3, 2},
        {"PngWiderThanAnIcon", Png(big), 44, 1},
        {"PngHeaderClaimsAHugeImage", pngHuge, 2, 1},
        {"PngCutShort", pngCut, 2, 1},
        {"PngSignatureOnly", pngSignature, 2, 1},
    };
}

class IconFileDamagedImage : public ::testing::TestWithParam<DamagedImage> {};

TEST_P(IconFileDamagedImage, LeavesTheOtherImages) {
    const Bytes good = Dib(WithValues(kMasked, {kRed, kGreen, kBlue, kGreen, kBlue, kRed}), 24);
    // The damaged image goes first, so the good one is reached only if decoding carries on after a
    // failure.
    const std::vector<QImage> images = DecodeIconFile(
        Icon({{GetParam().Width, GetParam().Height, GetParam().Data}, {3, 2, good}}));
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(Pixels(images[0]), (std::vector<QRgb>{kRed, kClear, kBlue, kClear, kBlue, kRed}));
}

INSTANTIATE_TEST_SUITE_P(Images, IconFileDamagedImage, ::testing::ValuesIn(DamagedImages()),
                         [](const auto& info) { return std::string(info.param.Name); });

// Two entries naming the same, valid bytes: no writer does that, and the bytes are not trusted
// twice.
TEST(IconFileEntries, OverlappingImagesGiveOnlyTheFirst) {
    Bytes file =
        Icon({{3, 2, Dib(WithValues(kMasked, {kRed, kRed, kRed, kRed, kRed, kRed}), 24)},
              {3, 2, Dib(WithValues(kMasked, {kBlue, kBlue, kBlue, kBlue, kBlue, kBlue}), 24)}});
    // Shows that both images decode while they are apart, so the drop to one below comes from the
    // overlap.
    ASSERT_EQ(DecodeIconFile(file).size(), 2u);
    const std::size_t first = kFirstEntry + IconEntry::kDataOffset;
    const std::size_t second = first + IconEntry::kSize;
    for (const uint32_t shift : {0U, 1U}) {
        Bytes overlapping = file;
        // The second entry starts on the first's data, or a byte into it.
        std::copy_n(&file[first], 4, &overlapping[second]);
        // Adding to the low byte is enough: with two entries the first image starts at 6 + 2 * 16
        // = 38, so 39 needs no carry.
        overlapping[second] += shift;
        const std::vector<QImage> images = DecodeIconFile(overlapping);
        ASSERT_EQ(images.size(), 1u) << shift;
        EXPECT_EQ(images[0].pixel(0, 0), kRed);
    }
}

TEST(IconFileRead, MissingOrOversizedFilesGiveNothing) {
    EXPECT_TRUE(ReadIconFile(kBuildDir / "no-such-icon.ico").empty());
    const auto dir = std::filesystem::temp_directory_path() / "vantrel-icon-file-test";
    std::filesystem::create_directories(dir);
    const auto file = dir / "huge.ico";
    const Bytes good = GoodFile();
    // Clears away a file that an interrupted run may have left behind.
    std::filesystem::remove(file);
    {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(good.data(), 1, good.size(), out);
        std::fclose(out);
    }
    EXPECT_EQ(ReadIconFile(file).size(), 1u) << "the good file itself";
    // Growing the file leaves the good icon at its front, so its size is the one thing left to
    // refuse it for.
    std::filesystem::resize_file(file, kMaxIconFileBytes + 1);
    EXPECT_TRUE(ReadIconFile(file).empty());
    std::filesystem::remove_all(dir);
}

// The icons the build ships, against Qt's own reader where its plug-in is installed.
TEST(IconFileShipped, ReadsAsQtsIcoReaderDoes) {
    if (!QImageReader::supportedImageFormats().contains("ico")) {
        GTEST_SKIP() << "no ico plug-in to compare with";
    }
    for (const char* name : {"Icon.ico", "IconUnplug.ico"}) {
        const auto path = kBuildDir / name;
        const std::vector<QImage> ours = ReadIconFile(path);
        QImageReader reader(QString::fromStdString(path.string()), "ico");
        ASSERT_EQ(static_cast<int>(ours.size()), reader.imageCount()) << name;
        // More than one image is needed for the comparison to say something about their order.
        ASSERT_GT(ours.size(), 1u) << name;
        for (const QImage& image : ours) {
            const QImage theirs = reader.read();
            EXPECT_EQ(image.size(), theirs.size()) << name;
            EXPECT_EQ(Pixels(image), Pixels(theirs)) << name << " " << image.width();
            // Moves Qt's reader on by hand, so that both sides go through the directory in step.
            reader.jumpToNextImage();
        }
    }
}

}  // namespace
}  // namespace vantrel
