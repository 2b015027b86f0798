#include "skin/Skin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/common/IniFile.h"
#include "skin/SkinPicture.h"

namespace vantrel {

namespace {

constexpr const char* kScreenSection = "SCREEN";
constexpr const char* kControlSection = "BUTTONPOS";
constexpr const char* kThumbFile = "scroll_arrow_down.bmp";
constexpr int kControlNumbers = 12;
constexpr int kRequiredNumbers = 4;
// Beyond any picture a skin can have; numbers within it keep the control geometry's sums and
// differences inside int.
constexpr int kMaxCoordinate = 32767;
constexpr double kFullTurn = 360.0;
// Work is drawn at the desktop's usual resolution, so a point size means what it did there.
constexpr int kDotsPerMeter96Dpi = 3780;

struct ControlLine {
    std::string Name;
    std::array<int, kControlNumbers> Numbers;
};

// "name,x,y,w,h[,cx,cy,outer,inner[,sx,sy,ex,ey]]": a name up to the first comma, then up to
// twelve integers; missing ones are -1.
std::optional<ControlLine> ParseControlLine(const std::string& value) {
    ControlLine line;
    line.Numbers.fill(-1);
    char name[256] = {};
    auto& n = line.Numbers;
    const int fields =
        std::sscanf(value.c_str(), "%255[^,],%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", name, &n[0],
                    &n[1], &n[2], &n[3], &n[4], &n[5], &n[6], &n[7], &n[8], &n[9], &n[10], &n[11]);
    if (fields < 1 + kRequiredNumbers || n[2] <= 0 || n[3] <= 0) {
        return std::nullopt;
    }
    if (std::any_of(n.begin(), n.end(),
                    [](int v) { return v < -kMaxCoordinate || v > kMaxCoordinate; })) {
        return std::nullopt;
    }
    line.Name = name;
    return line;
}

SkinArea AreaFromLine(const ControlLine& line) {
    const auto& n = line.Numbers;
    SkinArea area;
    area.Rect = {n[0], n[1], n[0] + n[2], n[1] + n[3]};
    area.Round = n[4] >= 0 && n[5] >= 0 && n[6] > 0 && n[7] > 0 && n[7] < n[6];
    if (!area.Round) {
        return area;
    }
    area.Centre = {n[4], n[5]};
    area.OuterRadius = n[6];
    area.InnerRadius = n[7];
    area.MidRadius = (n[6] + n[7]) / 2;
    area.Arc = n[8] >= 0 && n[9] >= 0 && n[10] >= 0 && n[11] >= 0;
    if (area.Arc) {
        area.StartPoint = {n[8], n[9]};
        area.EndPoint = {n[10], n[11]};
        area.StartAngle = VectorAngle(n[8] - n[4], n[9] - n[5]);
        area.Sweep = SweepBetween(area.StartAngle, VectorAngle(n[10] - n[4], n[11] - n[5]));
    }
    return area;
}

}  // namespace

double VectorAngle(double dx, double dy) {
    if (dx == 0 && dy == 0) {
        return 0;
    }
    double angle = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
    if (angle < 0) {
        angle += kFullTurn;
    }
    return angle;
}

double SweepBetween(double fromAngle, double toAngle) {
    double sweep = toAngle - fromAngle;
    if (sweep < 0) {
        sweep += kFullTurn;
    }
    return sweep;
}

SkinArea& SkinControl::Area(SkinAreaId id) {
    switch (id) {
        case SkinAreaId::SpinField:
            return SpinAreas[0];
        case SkinAreaId::SpinUp:
            return SpinAreas[1];
        case SkinAreaId::SpinDown:
            return SpinAreas[2];
        case SkinAreaId::Thumb:
            return ThumbArea;
        case SkinAreaId::Track:
            return TrackArea;
        default:
            return MainArea;
    }
}

const QImage& LazyPicture::Get() const {
    if (!loaded_) {
        picture_ = file_.empty() ? QImage() : LoadSkinPicture(file_);
        loaded_ = true;
    }
    return picture_;
}

void LazyPicture::Release() {
    picture_ = QImage();
    loaded_ = false;
}

Skin::Skin(const std::filesystem::path& directory, const std::string& file, SkinHost* host,
           SkinEventHandler handler, SkinPictures pictures)
    : OnButtonEvent(std::move(handler)), host_(host) {
    hoverTimer_.setInterval(kHoverIntervalMs);
    QObject::connect(&hoverTimer_, &QTimer::timeout, [this] { OnHoverTimer(); });
    Load(directory, file, pictures);
    if (pictures == SkinPictures::Deferred) {
        return;
    }
    picturesLoaded_ = true;
    StartWork();
    if (host_ != nullptr) {
        host_->ShowPicture(Work);
    }
}

void Skin::StartWork() {
    Work = CopyPicture(Normal);
    Work.setDotsPerMeterX(kDotsPerMeter96Dpi);
    Work.setDotsPerMeterY(kDotsPerMeter96Dpi);
}

void Skin::LoadPictures() {
    if (picturesLoaded_) {
        return;
    }
    Normal = normalFile_.empty() ? QImage() : LoadSkinPicture(normalFile_);
    for (const auto& [name, path] : burnt_) {
        if (SkinControl* b = FindButton(name)) {
            BurnPicture(*b, path);
        }
    }
    for (const ButtonImages& images : buttonImages_) {
        if (SkinControl* b = FindButton(images.Name)) {
            ReadButtonImages(*b, images);
        }
    }
    StartWork();
    picturesLoaded_ = true;
    RedrawAll();
}

void Skin::ReleasePictures() {
    if (!picturesLoaded_) {
        return;
    }
    picturesLoaded_ = false;
    Normal = Work = QImage();
    over_.Release();
    down_.Release();
    disable_.Release();
    crops_.clear();
    for (auto& b : Buttons) {
        b->OwnNormal = b->OwnOver = b->OwnDown = b->OwnMask = QImage();
    }
    Dirty = false;
}

Skin::~Skin() {
    hoverTimer_.stop();
    if (host_ != nullptr) {
        host_->KeepPicture(std::move(Work));
    }
}

void Skin::Load(const std::filesystem::path& directory, const std::string& file,
                SkinPictures pictures) {
    const std::filesystem::path ini = directory / file;
    auto pictureFile = [&](const char* key) {
        const std::string name = ReadIniString(ini, kScreenSection, key);
        return name.empty() ? std::filesystem::path() : directory / name;
    };
    MaskFile = pictureFile("Mask");
    normalFile_ = pictureFile("Normal");
    // A skin that defers its pictures reads only the pixels it takes colours from.
    std::optional<PictureProbe> probe;
    if (pictures == SkinPictures::Deferred) {
        probe.emplace(normalFile_);
        surfaceSize_ = probe->Size();
    } else {
        Normal = normalFile_.empty() ? QImage() : LoadSkinPicture(normalFile_);
        surfaceSize_ = Normal.size();
    }
    over_.SetFile(pictureFile("Over"));
    down_.SetFile(pictureFile("Down"));
    disable_.SetFile(pictureFile("Disable"));
    const std::string start = ReadIniString(ini, kScreenSection, "StartPosi");
    if (!start.empty()) {
        std::sscanf(start.c_str(), "%d,%d", &StartPosition.X, &StartPosition.Y);
    }
    Thumb = LoadSkinPicture(directory / kThumbFile);
    if (!Thumb.isNull()) {
        ThumbKey = PixelColour(Thumb, 0, Thumb.height() / 2);
    }
    for (const auto& [key, value] : ReadIniSection(ini, kControlSection)) {
        const auto line = value.empty() ? std::nullopt : ParseControlLine(value);
        if (!line) {
            continue;
        }
        auto button = std::make_unique<SkinControl>();
        button->Name = line->Name;
        button->MainArea = AreaFromLine(*line);
        button->CaptionRect = button->MainArea.Rect;
        button->SpinAreas.fill(button->MainArea);
        button->ThumbArea = button->TrackArea = button->MainArea;
        Buttons.push_back(std::move(button));
    }
    // Each control takes its colours from the normal look at its centre, all read at once so a
    // probed JPEG is decoded once.
    std::vector<SkinPoint> centres;
    for (const auto& button : Buttons) {
        const SkinRect& r = button->MainArea.Rect;
        centres.push_back({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
    std::vector<std::optional<SkinColour>> colours;
    if (probe) {
        colours = probe->Colours(centres);
    } else {
        for (const SkinPoint c : centres) {
            const bool inside = !Normal.isNull() && c.X >= 0 && c.Y >= 0 && c.X < Normal.width() &&
                                c.Y < Normal.height();
            colours.push_back(inside ? std::optional(PixelColour(Normal, c.X, c.Y)) : std::nullopt);
        }
    }
    for (std::size_t i = 0; i < Buttons.size(); ++i) {
        if (colours[i]) {
            Buttons[i]->MarkColour = *colours[i];
            Buttons[i]->TextColour = Buttons[i]->MarkColour ^ kColourBits;
        }
    }
}

void Skin::Present(bool force) {
    if ((!force && !Dirty) || !picturesLoaded_) {
        return;
    }
    if (host_ != nullptr) {
        host_->ShowPicture(Work);
    }
    Dirty = false;
}

void Skin::RedrawAll() {
    for (auto& button : Buttons) {
        DrawButton(*button);
    }
    Present(true);
}

void Skin::BringToFront() {
    if (host_ != nullptr) {
        host_->RaiseView();
    }
}

std::vector<QRect> MaskRuns(const QImage& mask, SkinColour key, int displayDepth) {
    std::vector<QRect> runs;
    if (mask.isNull()) {
        return runs;
    }
    // At 16 bits a colour keeps only the top 5, 6 and 5 bits of red, green and blue.
    auto reduce = [displayDepth](SkinColour c) {
        constexpr SkinColour k565 = 0xF8 | (0xFC << 8) | (0xF8 << 16);
        return displayDepth == 16 ? (c & k565) : c;
    };
    const SkinColour reducedKey = reduce(key);
    const QImage pixels = mask.convertToFormat(QImage::Format_BGR888);
    runs.reserve(static_cast<std::size_t>(pixels.height()));
    for (int y = 0; y < pixels.height(); ++y) {
        int start = -1;
        for (int x = 0; x < pixels.width(); ++x) {
            const bool transparent = reduce(PixelColour(pixels, x, y)) == reducedKey;
            if (start < 0 && !transparent) {
                start = x;
            } else if (start >= 0 && transparent) {
                runs.emplace_back(start, y, x - start, 1);
                start = -1;
            }
        }
        if (start >= 0) {
            runs.emplace_back(start, y, pixels.width() - start, 1);
        }
    }
    return runs;
}

bool Skin::ApplyRegion(SkinColour key) {
    if (host_ == nullptr) {
        return false;
    }
    const QImage mask = MaskFile.empty() ? QImage() : LoadBitmapPicture(MaskFile);
    if (mask.isNull()) {
        host_->ClearWindowMask();
        return false;
    }
    const std::vector<QRect> runs = MaskRuns(mask, key, mask.depth() == 16 ? 16 : 24);
    QRegion region;
    region.setRects(runs.data(), static_cast<int>(runs.size()));
    host_->SetWindowMask(region);
    return true;
}

}  // namespace vantrel
