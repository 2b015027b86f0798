#include "skin/SkinPicture.h"

#include <fcntl.h>
#include <jpeglib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/common/FileIo.h"

namespace vantrel {

namespace {

constexpr int kBytesPerPixel = 3;
constexpr int kBlue = 0, kGreen = 1, kRed = 2;
constexpr std::size_t kMaxPictureBytes = 64u << 20;

// Each mapping starts with its own length, ahead of the pixels.
constexpr std::size_t kMappingHeader = 64;

void UnmapPicture(void* mapping) {
    std::size_t length = 0;
    std::memcpy(&length, mapping, sizeof length);
    ::munmap(mapping, length);
}

struct JpegError {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
};

void OnJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->Jump, 1);
}

// A JPEG read row by row at best quality into blue-green-red rows. A whole decode and a probe
// read through it alike, so a probe's pixels are the decoded picture's. Every call that enters
// libjpeg sets its own return point: a fatal error leaves the reader failed, never throws.
class JpegRows {
public:
    explicit JpegRows(const std::vector<uint8_t>& data) {
        info_.err = jpeg_std_error(&error_.Manager);
        error_.Manager.error_exit = OnJpegError;
        if (setjmp(error_.Jump) != 0) {
            return;
        }
        jpeg_create_decompress(&info_);
        jpeg_mem_src(&info_, data.data(), static_cast<unsigned long>(data.size()));
        jpeg_read_header(&info_, TRUE);
        // A few bytes of header can claim a picture of gigabytes, which libjpeg would fill in.
        if (static_cast<uint64_t>(info_.image_width) * info_.image_height * kBytesPerPixel >
            kMaxPictureBytes) {
            return;
        }
        info_.out_color_space = JCS_EXT_BGR;
        info_.dct_method = JDCT_ISLOW;
        info_.do_fancy_upsampling = TRUE;
        jpeg_start_decompress(&info_);
        ok_ = info_.output_width > 0 && info_.output_height > 0 &&
              info_.output_components == kBytesPerPixel;
    }
    ~JpegRows() { jpeg_destroy_decompress(&info_); }
    JpegRows(const JpegRows&) = delete;
    JpegRows& operator=(const JpegRows&) = delete;

    bool Ok() const { return ok_; }
    int Width() const { return static_cast<int>(info_.output_width); }
    int Height() const { return static_cast<int>(info_.output_height); }

    // Decodes the next row into row (Width() pixels); false past the last row or on a fatal
    // error, after which the reader stays failed.
    bool Next(uint8_t* row) {
        if (!ok_ || info_.output_scanline >= info_.output_height) {
            return false;
        }
        if (setjmp(error_.Jump) != 0) {
            ok_ = false;
            return false;
        }
        JSAMPROW rows[] = {row};
        ok_ = jpeg_read_scanlines(&info_, rows, 1) == 1;
        return ok_;
    }

    // Reads to the end of the data once every row is out; false when that fails.
    bool Finish() {
        if (!ok_) {
            return false;
        }
        if (setjmp(error_.Jump) != 0) {
            return ok_ = false;
        }
        jpeg_finish_decompress(&info_);
        return true;
    }

private:
    jpeg_decompress_struct info_{};
    JpegError error_{};
    bool ok_ = false;
};

QImage DecodeJpeg(const std::vector<uint8_t>& data) {
    JpegRows rows(data);
    if (!rows.Ok()) {
        return {};
    }
    QImage picture = AllocatePicture(rows.Width(), rows.Height());
    if (picture.isNull()) {
        return {};
    }
    for (int y = 0; y < picture.height(); ++y) {
        if (!rows.Next(picture.scanLine(y))) {
            return {};
        }
    }
    return rows.Finish() ? picture : QImage();
}

uint32_t Le32(const uint8_t* d) {
    return d[0] | (d[1] << 8) | (d[2] << 16) | (static_cast<uint32_t>(d[3]) << 24);
}

// The two headers of a Windows bitmap, as far as a 24-bit uncompressed one needs them.
struct BitmapHeader {
    static constexpr std::size_t kFileHeader = 14, kInfoHeader = 40, kPixelOffset = 10, kWidth = 18,
                                 kHeight = 22, kBitCount = 28, kCompression = 30;
    static constexpr std::size_t kSize = kFileHeader + kInfoHeader;
    static constexpr int kBitsPerPixel = 24;
    static constexpr uint32_t kUncompressed = 0;
    std::array<uint8_t, kSize> Bytes;

    bool IsPlainBgr() const {
        const uint16_t bits = Bytes[kBitCount] | (Bytes[kBitCount + 1] << 8);
        return Bytes[0] == 'B' && Bytes[1] == 'M' && Le32(&Bytes[kFileHeader]) >= kInfoHeader &&
               bits == kBitsPerPixel && Le32(&Bytes[kCompression]) == kUncompressed;
    }
    int32_t Width() const { return static_cast<int32_t>(Le32(&Bytes[kWidth])); }
    int32_t Height() const { return static_cast<int32_t>(Le32(&Bytes[kHeight])); }
    off_t PixelOffset() const { return static_cast<off_t>(Le32(&Bytes[kPixelOffset])); }
};

struct Descriptor {
    explicit Descriptor(const std::filesystem::path& path)
        : Fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~Descriptor() {
        if (Fd >= 0) {
            ::close(Fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    const int Fd;
};

// Fills the rows with the file's bytes from offset on, in list order, however short the reads;
// false when the file ends first.
bool ReadRows(int fd, off_t offset, std::vector<iovec>& rows) {
    std::size_t done = 0;
    while (done < rows.size()) {
        const int batch = static_cast<int>(std::min<std::size_t>(rows.size() - done, IOV_MAX));
        const ssize_t got = ::preadv(fd, rows.data() + done, batch, offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        offset += got;
        auto left = static_cast<std::size_t>(got);
        while (left > 0 && done < rows.size()) {
            iovec& row = rows[done];
            const std::size_t take = std::min(left, row.iov_len);
            row.iov_base = static_cast<uint8_t*>(row.iov_base) + take;
            row.iov_len -= take;
            left -= take;
            if (row.iov_len == 0) {
                ++done;
            }
        }
    }
    return true;
}

// Uncompressed 24-bit bitmaps hold blue-green-red rows padded to four bytes, exactly as the
// image keeps them: each row is read from the file straight into its place in the image, with
// no buffer in between. Anything else is left to QImage.
QImage ReadBgrBitmap(const std::filesystem::path& path) {
    const Descriptor file(path);
    BitmapHeader header{};
    if (file.Fd < 0 ||
        ::pread(file.Fd, header.Bytes.data(), header.Bytes.size(), 0) !=
            static_cast<ssize_t>(header.Bytes.size()) ||
        !header.IsPlainBgr()) {
        return {};
    }
    const int32_t width = header.Width();
    const bool bottomUp = header.Height() > 0;
    const int64_t rows = bottomUp ? header.Height() : -static_cast<int64_t>(header.Height());
    const std::size_t stride =
        (static_cast<std::size_t>(std::max(width, 0)) * kBytesPerPixel + 3) & ~std::size_t{3};
    if (width <= 0 || rows <= 0 || stride * static_cast<std::size_t>(rows) > kMaxPictureBytes) {
        return {};
    }
    // A file too short for its rows is damaged: found before the picture is mapped and filled,
    // which a header claiming a large picture would make costly.
    struct stat status {};
    if (::fstat(file.Fd, &status) != 0 ||
        static_cast<uint64_t>(status.st_size) <
            header.PixelOffset() + stride * static_cast<uint64_t>(rows)) {
        return {};
    }
    QImage picture = AllocatePicture(width, static_cast<int>(rows));
    if (picture.isNull() || static_cast<std::size_t>(picture.bytesPerLine()) != stride) {
        return {};
    }
    std::vector<iovec> rowList(static_cast<std::size_t>(rows));
    for (int y = 0; y < static_cast<int>(rows); ++y) {
        const int fileRow = bottomUp ? static_cast<int>(rows) - 1 - y : y;
        rowList[static_cast<std::size_t>(fileRow)] = {picture.scanLine(y), stride};
    }
    return ReadRows(file.Fd, header.PixelOffset(), rowList) ? picture : QImage();
}

bool IsJpegName(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    return extension == ".jpg" || extension == ".jpeg";
}

}  // namespace

struct PictureProbe::File {
    explicit File(const std::filesystem::path& path) : Handle(path) {}
    Descriptor Handle;
    off_t PixelOffset = 0;
    std::size_t Stride = 0;
    bool BottomUp = true;
};

PictureProbe::PictureProbe(const std::filesystem::path& path) {
    if (IsJpegName(path)) {
        std::error_code ec;
        auto data = std::filesystem::is_regular_file(path, ec)
                        ? ReadFileBytes(path, kMaxPictureBytes)
                        : std::nullopt;
        if (data) {
            const JpegRows rows(*data);
            if (rows.Ok()) {
                size_ = QSize(rows.Width(), rows.Height());
                jpeg_ = std::move(*data);
            }
        }
        return;
    }
    auto file = std::make_unique<File>(path);
    BitmapHeader header{};
    const bool plain = file->Handle.Fd >= 0 &&
                       ::pread(file->Handle.Fd, header.Bytes.data(), header.Bytes.size(), 0) ==
                           static_cast<ssize_t>(header.Bytes.size()) &&
                       header.IsPlainBgr() && header.Width() > 0 && header.Height() != 0;
    if (!plain) {
        whole_ = LoadSkinPicture(path);
        size_ = whole_.size();
        return;
    }
    const int64_t rows = header.Height() > 0 ? header.Height() : -int64_t{header.Height()};
    file->PixelOffset = header.PixelOffset();
    file->Stride =
        (static_cast<std::size_t>(header.Width()) * kBytesPerPixel + 3) & ~std::size_t{3};
    file->BottomUp = header.Height() > 0;
    struct stat status {};
    const auto needed = static_cast<uint64_t>(file->PixelOffset) + file->Stride * rows;
    if (::fstat(file->Handle.Fd, &status) != 0 || static_cast<uint64_t>(status.st_size) < needed ||
        file->Stride * rows > kMaxPictureBytes) {
        whole_ = LoadSkinPicture(path);  // what the general reader makes of a damaged one
        size_ = whole_.size();
        return;
    }
    size_ = QSize(header.Width(), static_cast<int>(std::min<int64_t>(rows, INT_MAX)));
    file_ = std::move(file);
}

PictureProbe::~PictureProbe() = default;

std::optional<SkinColour> PictureProbe::Colour(int x, int y) const {
    return Colours({SkinPoint{x, y}}).front();
}

std::vector<std::optional<SkinColour>> PictureProbe::Colours(
    const std::vector<SkinPoint>& points) const {
    std::vector<std::optional<SkinColour>> colours(points.size());
    // Indices of the points inside the picture, top row first.
    std::vector<std::size_t> inside;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const SkinPoint p = points[i];
        if (p.X >= 0 && p.Y >= 0 && p.X < size_.width() && p.Y < size_.height()) {
            inside.push_back(i);
        }
    }
    std::stable_sort(inside.begin(), inside.end(),
                     [&](std::size_t a, std::size_t b) { return points[a].Y < points[b].Y; });
    if (inside.empty()) {
        return colours;
    }
    if (!jpeg_.empty()) {
        JpegRows rows(jpeg_);
        std::vector<uint8_t> row(static_cast<std::size_t>(size_.width()) * kBytesPerPixel);
        auto next = inside.begin();
        for (int y = 0; rows.Ok() && next != inside.end(); ++y) {
            if (!rows.Next(row.data())) {
                break;
            }
            for (; next != inside.end() && points[*next].Y == y; ++next) {
                const uint8_t* pixel =
                    &row[static_cast<std::size_t>(points[*next].X) * kBytesPerPixel];
                colours[*next] = ColourOf(pixel[kRed], pixel[kGreen], pixel[kBlue]);
            }
        }
        if (next != inside.end()) {
            colours.assign(points.size(), std::nullopt);  // as the decoder, which gives up whole
        }
        return colours;
    }
    for (const std::size_t i : inside) {
        const int x = points[i].X, y = points[i].Y;
        if (!file_) {
            colours[i] = vantrel::PixelColour(whole_, x, y);
            continue;
        }
        const int fileRow = file_->BottomUp ? size_.height() - 1 - y : y;
        const off_t at = file_->PixelOffset + static_cast<off_t>(file_->Stride) * fileRow +
                         static_cast<off_t>(x) * kBytesPerPixel;
        std::array<uint8_t, kBytesPerPixel> pixel{};
        if (::pread(file_->Handle.Fd, pixel.data(), pixel.size(), at) ==
            static_cast<ssize_t>(pixel.size())) {
            colours[i] = ColourOf(pixel[kRed], pixel[kGreen], pixel[kBlue]);
        }
    }
    return colours;
}

QImage AllocatePicture(int width, int height) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    const auto stride = static_cast<qsizetype>(
        (static_cast<std::size_t>(width) * kBytesPerPixel + 3) & ~std::size_t{3});
    const std::size_t length = kMappingHeader + static_cast<std::size_t>(stride) * height;
    void* mapping = ::mmap(nullptr, length, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (mapping == MAP_FAILED) {
        return QImage(width, height, QImage::Format_BGR888);
    }
    std::memcpy(mapping, &length, sizeof length);
    return QImage(static_cast<uchar*>(mapping) + kMappingHeader, width, height, stride,
                  QImage::Format_BGR888, &UnmapPicture, mapping);
}

QImage CopyPicture(const QImage& picture) {
    if (picture.isNull() || picture.format() != QImage::Format_BGR888) {
        return picture.copy();
    }
    QImage copy = AllocatePicture(picture.width(), picture.height());
    if (copy.bytesPerLine() != picture.bytesPerLine()) {
        return picture.copy();
    }
    std::memcpy(copy.bits(), picture.constBits(), static_cast<std::size_t>(picture.sizeInBytes()));
    copy.setDotsPerMeterX(picture.dotsPerMeterX());
    copy.setDotsPerMeterY(picture.dotsPerMeterY());
    return copy;
}

QImage LoadSkinPicture(const std::filesystem::path& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        return {};
    }
    QImage picture;
    if (IsJpegName(path)) {
        if (const auto data = ReadFileBytes(path, kMaxPictureBytes)) {
            picture = DecodeJpeg(*data);
        }
    } else {
        picture = LoadBitmapPicture(path);
    }
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0) {
        return {};
    }
    return picture.convertToFormat(QImage::Format_BGR888);
}

QImage LoadBitmapPicture(const std::filesystem::path& path) {
    QImage picture = ReadBgrBitmap(path);
    // Other depths and compressed bitmaps are rare enough to pay for Qt's general reader.
    return picture.isNull() ? QImage(QString::fromStdString(path.string()), "BMP") : picture;
}

SkinColour PixelColour(const QImage& picture, int x, int y) {
    const uchar* p = picture.constScanLine(y) + x * kBytesPerPixel;
    return ColourOf(p[kRed], p[kGreen], p[kBlue]);
}

void SetPixelColour(QImage& picture, int x, int y, SkinColour colour) {
    uchar* p = picture.scanLine(y) + x * kBytesPerPixel;
    p[kRed] = RedOf(colour);
    p[kGreen] = GreenOf(colour);
    p[kBlue] = BlueOf(colour);
}

namespace {

// The part of rect inside a picture of the given size.
SkinRect Clip(const SkinRect& r, int width, int height) {
    return {std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, width),
            std::min(r.Bottom, height)};
}

// Whole rows of rect from the source at (sourceX, sourceY), clipped to both pictures.
void CopyRows(QImage& destination, const QImage& source, const SkinRect& rect, int sourceX,
              int sourceY) {
    const int left = std::max({rect.Left, 0, rect.Left - sourceX});
    const int right =
        std::min({rect.Right, destination.width(), rect.Left + source.width() - sourceX});
    if (right <= left) {
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(right - left) * kBytesPerPixel;
    for (int y = std::max(rect.Top, 0); y < std::min(rect.Bottom, destination.height()); ++y) {
        const int sy = sourceY + (y - rect.Top);
        if (sy < 0 || sy >= source.height()) {
            continue;
        }
        const int sx = sourceX + (left - rect.Left);
        std::memcpy(destination.scanLine(y) + left * kBytesPerPixel,
                    source.constScanLine(sy) + sx * kBytesPerPixel, bytes);
    }
}

}  // namespace

void CopyRect(QImage& destination, const QImage& source, const SkinRect& rect) {
    if (destination.isNull() || source.isNull()) {
        return;
    }
    const SkinRect r = Clip(Clip(rect, destination.width(), destination.height()), source.width(),
                            source.height());
    if (r.Empty()) {
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(r.Width()) * kBytesPerPixel;
    for (int y = r.Top; y < r.Bottom; ++y) {
        std::memcpy(destination.scanLine(y) + r.Left * kBytesPerPixel,
                    source.constScanLine(y) + r.Left * kBytesPerPixel, bytes);
    }
}

void CopyKeyed(QImage& destination, const QImage& source, const SkinRect& rect, SkinColour key,
               const QImage* mask) {
    if (destination.isNull() || source.isNull() || rect.Empty() || (mask && mask->isNull())) {
        return;
    }
    const bool sameSize = source.size() == destination.size();
    const int sourceX = sameSize ? rect.Left : 0;
    const int sourceY = sameSize ? rect.Top : 0;
    if (mask == nullptr && key == kNoKeyColour) {
        CopyRows(destination, source, rect, sourceX, sourceY);
        return;
    }
    for (int dy = 0; dy < rect.Height(); ++dy) {
        const int y = rect.Top + dy;
        const int sy = sourceY + dy;
        if (y < 0 || y >= destination.height() || sy < 0 || sy >= source.height()) {
            continue;
        }
        for (int dx = 0; dx < rect.Width(); ++dx) {
            const int x = rect.Left + dx;
            const int sx = sourceX + dx;
            if (x < 0 || x >= destination.width() || sx < 0 || sx >= source.width()) {
                continue;
            }
            if (mask != nullptr) {
                if (dx >= mask->width() || dy >= mask->height() ||
                    PixelColour(*mask, dx, dy) == key) {
                    continue;
                }
            } else if (PixelColour(source, sx, sy) == key) {
                continue;
            }
            SetPixelColour(destination, x, y, PixelColour(source, sx, sy));
        }
    }
}

}  // namespace vantrel
