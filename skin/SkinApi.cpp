// The skin API: how owners make controls into check boxes, spins, sliders, gauges and pictures,
// and set and read their captions, values and looks.

#include <algorithm>
#include <cmath>

#include "skin/Skin.h"
#include "skin/SkinPicture.h"

namespace vantrel {

namespace {

constexpr int kSpinArrowColumn = 16;  // the arrows take the right 16 pixels of a spin box
constexpr int kPercent = 100;

}  // namespace

void Skin::Redraw(SkinControl& button) {
    DrawButton(button);
    Present(false);
}

SkinControl* Skin::FindButton(const std::string& name) const {
    for (const auto& button : Buttons) {
        if (button->Name == name) {
            return button.get();
        }
    }
    return nullptr;
}

void Skin::SetCaption(const std::string& name, const QString& text) {
    if (SkinControl* b = FindButton(name); b && b->Caption != text) {
        b->Caption = text;
        Redraw(*b);
    }
}

void Skin::SetCaptionStyle(const std::string& name, const QString& text,
                           const CaptionStyle& style) {
    SkinControl* b = FindButton(name);
    if (b == nullptr) {
        return;
    }
    b->Caption = text;
    if (style.Rect.Width() > 0 && style.Rect.Height() > 0) {
        b->CaptionRect = style.Rect;
    }
    b->WordWrap = style.WordWrap;
    b->LeadingIcon = style.LeadingIcon;
    b->Alignment = style.Align;
    b->FontSize = style.FontSize;
    if (style.TextColour) {
        b->TextColour = *style.TextColour;
    }
    if (style.IsLabel) {
        b->Enabled = false;
        b->Label = true;
    }
}

void Skin::SetAccessibleName(const std::string& name, const QString& text) {
    if (SkinControl* b = FindButton(name)) {
        b->AccessibleName = text;
    }
}

void Skin::MarkOpensMenu(const std::string& name) {
    if (SkinControl* b = FindButton(name)) {
        b->OpensMenu = true;
    }
}

void Skin::SetEnabled(const std::string& name, bool enabled) {
    if (SkinControl* b = FindButton(name); b && b->Enabled != enabled) {
        b->Enabled = enabled;
        Redraw(*b);
    }
}

void Skin::SetEnabledList(const std::vector<std::string>& names, bool enabled) {
    for (const auto& name : names) {
        SetEnabled(name, enabled);
    }
}

void Skin::SetCheckGroup(const std::string& name, int group) {
    if (SkinControl* b = FindButton(name)) {
        b->Kind = SkinControlKind::Check;
        b->Group = group;
    }
}

void Skin::SetCheckGroupList(const std::vector<std::string>& names, int group) {
    for (const auto& name : names) {
        SetCheckGroup(name, group);
    }
}

void Skin::SetCheckedOn(SkinControl& button, bool checked) {
    button.Checked = checked;
    button.MainArea.Down = checked;
    DrawButton(button);
}

void Skin::SetChecked(const std::string& name, bool checked) {
    SkinControl* b = FindButton(name);
    if (b == nullptr || b->Checked == checked) {
        return;
    }
    if (b->Group < 0) {
        SetCheckedOn(*b, checked);
        Present(false);
        return;
    }
    if (!checked) {
        return;  // a radio button is cleared only by checking another member
    }
    SetCheckedOn(*b, true);
    for (auto& other : Buttons) {
        if (other.get() != b && other->Group == b->Group && other->Checked) {
            SetCheckedOn(*other, false);
        }
    }
    Present(false);
}

void Skin::SetCheckedList(const std::vector<std::string>& names, bool checked) {
    for (const auto& name : names) {
        SetChecked(name, checked);
    }
}

bool Skin::IsChecked(const std::string& name) const {
    const SkinControl* b = FindButton(name);
    return b != nullptr && b->Checked;
}

void Skin::SetColours(const std::string& name, SkinColour text, SkinColour mark, bool redraw) {
    if (SkinControl* b = FindButton(name)) {
        b->TextColour = text;
        b->MarkColour = mark;
        if (redraw) {
            Redraw(*b);
        }
    }
}

void Skin::MakeSwatch(const std::string& name) {
    if (SkinControl* b = FindButton(name)) {
        b->Kind = SkinControlKind::Swatch;
    }
}

void Skin::SetSwatchColour(const std::string& name, SkinColour colour) {
    if (SkinControl* b = FindButton(name)) {
        b->FillColour = colour;
        Redraw(*b);
    }
}

void Skin::MakeSpin(const std::string& name, int min, int max, int value, bool showNumber,
                    const QString& caption) {
    SkinControl* b = FindButton(name);
    if (b == nullptr) {
        return;
    }
    b->Kind = SkinControlKind::Spin;
    b->SpinMin = min;
    b->SpinMax = max;
    b->SpinShowsNumber = showNumber;
    b->SpinAreas.fill(b->MainArea);
    const SkinRect main = b->MainArea.Rect;
    SkinRect& field = b->SpinAreas[0].Rect;
    SkinRect& up = b->SpinAreas[1].Rect;
    SkinRect& down = b->SpinAreas[2].Rect;
    field.Right = main.Right - kSpinArrowColumn;
    up.Left = down.Left = field.Right + 1;
    up.Bottom = main.Bottom - main.Height() / 2;
    down.Top = up.Bottom + 1;
    SetSpinValueNoRedraw(*b, value, caption);
}

void Skin::SetSpinValueNoRedraw(SkinControl& button, int value, const QString& caption) {
    if (button.Kind != SkinControlKind::Spin) {
        return;
    }
    button.SpinValue = std::clamp(value, button.SpinMin, std::max(button.SpinMin, button.SpinMax));
    button.Caption = button.SpinShowsNumber ? QString::number(button.SpinValue) : caption;
}

void Skin::SetSpinValue(const std::string& name, int value, const QString& caption) {
    if (SkinControl* b = FindButton(name)) {
        SetSpinValueNoRedraw(*b, value, caption);
        Redraw(*b);
    }
}

void Skin::MakeSlider(const std::string& name, int min, int max, int value, bool reversed) {
    SkinControl* b = FindButton(name);
    if (b == nullptr) {
        return;
    }
    b->Kind = SkinControlKind::Slider;
    b->SliderMin = min;
    b->SliderMax = max;
    b->SliderReversed = reversed;
    b->TrackArea = b->ThumbArea = b->MainArea;
    const SkinRect track = b->TrackArea.Rect;
    const int w = Thumb.width(), h = Thumb.height();
    if (w > 0 && h > 0 && w / 2 < track.Width() && track.Height() >= h) {
        b->ThumbArea.Rect = {0, track.Top, w, track.Top + h};
    } else {
        b->ThumbArea.Rect = {};
    }
    SetSliderValueNoRedraw(*b, value);
}

void Skin::SetSliderValueNoRedraw(SkinControl& button, int value) {
    if (button.Kind != SkinControlKind::Slider) {
        return;
    }
    button.SliderValue =
        std::clamp(value, button.SliderMin, std::max(button.SliderMin, button.SliderMax));
    if (button.CapturedArea != SkinAreaId::Thumb) {
        PlaceThumb(button);
    }
}

void Skin::SetSliderValue(const std::string& name, int value) {
    if (SkinControl* b = FindButton(name)) {
        SetSliderValueNoRedraw(*b, value);
        Redraw(*b);
    }
}

void Skin::PlaceThumb(SkinControl& button) {
    SkinRect& thumb = button.ThumbArea.Rect;
    if (thumb.Empty() || button.SliderMax <= button.SliderMin) {
        thumb = {};
        return;
    }
    const int range = button.SliderMax - button.SliderMin;
    const int offset = button.SliderReversed ? button.SliderMax - button.SliderValue
                                             : button.SliderValue - button.SliderMin;
    const SkinArea& main = button.MainArea;
    const int w = thumb.Width(), h = thumb.Height();
    if (main.Round) {
        button.ThumbAngle = main.Sweep / range * offset + 0.5;
        const double radians = (main.StartAngle + button.ThumbAngle) * M_PI / 180.0;
        const int px = static_cast<int>(main.Centre.X + main.MidRadius * std::cos(radians));
        const int py = static_cast<int>(main.Centre.Y + main.MidRadius * std::sin(radians));
        thumb = {px - w / 2, py - h / 2, px - w / 2 + w, py - h / 2 + h};
    } else {
        const SkinRect& track = button.TrackArea.Rect;
        const float step = static_cast<float>((track.Width() - w) * 1.0 / range);
        thumb.Left = track.Left + static_cast<int>(offset * step + 0.5f);
        thumb.Right = thumb.Left + w;
    }
    KeepThumbInTrack(button);
}

bool Skin::ValueFromPoint(SkinControl& button, int x, int y) {
    const SkinRect& track = button.TrackArea.Rect;
    x = std::clamp(x, track.Left, std::max(track.Left, track.Right));
    if (button.SliderMax <= button.SliderMin) {
        return false;
    }
    const int range = button.SliderMax - button.SliderMin;
    const SkinArea& main = button.MainArea;
    int f = 0;
    if (main.Round) {
        const double a =
            SweepBetween(main.StartAngle, VectorAngle(x - main.Centre.X, y - main.Centre.Y));
        if (a > main.Sweep) {
            return false;
        }
        const float s = static_cast<float>(range / main.Sweep);
        f = static_cast<int>(a * s + 0.5);
    } else {
        if (track.Width() <= 0) {
            return false;
        }
        const float s = static_cast<float>((range + 1) * 1.0 / track.Width());
        f = static_cast<int>((x - track.Left) * s);
    }
    const int value = button.SliderReversed ? button.SliderMax - f : button.SliderMin + f;
    const int clamped = std::clamp(value, button.SliderMin, button.SliderMax);
    if (clamped == button.SliderValue) {
        return false;
    }
    SetSliderValueNoRedraw(button, value);
    return true;
}

QString Skin::GaugeCaption(const SkinControl& button, int value) {
    if (!button.GaugeShowsText) {
        return {};
    }
    if (value < 0) {
        return QStringLiteral("?");
    }
    int span = button.GaugeMax - button.GaugeMin;
    if (span <= 0) {
        span = 1;
    }
    const int v = std::clamp(value, button.GaugeMin, std::max(button.GaugeMin, button.GaugeMax));
    const int percent = std::clamp((v - button.GaugeMin) * kPercent / span, 0, kPercent);
    return QString::number(percent) + "%";
}

void Skin::MakeGauge(const std::string& name, int min, int max, int value, int threshold,
                     bool showText, bool reversed) {
    if (SkinControl* b = FindButton(name)) {
        b->Kind = SkinControlKind::Gauge;
        b->GaugeMin = min;
        b->GaugeMax = max;
        b->GaugeReversed = reversed;
        b->GaugeShowsText = showText;
        b->GaugeThreshold = threshold;
        b->GaugeValue = value;
        b->Caption = GaugeCaption(*b, value);
    }
}

void Skin::SetGaugeThreshold(const std::string& name, int percent) {
    if (SkinControl* b = FindButton(name)) {
        b->GaugeThreshold = percent;
        Redraw(*b);
    }
}

void Skin::SetGaugeValue(const std::string& name, int value) {
    if (SkinControl* b = FindButton(name)) {
        if (b->Kind == SkinControlKind::Gauge) {
            b->GaugeValue = value;
            b->Caption = GaugeCaption(*b, value);
        }
        Redraw(*b);
    }
}

void Skin::MakePicture(const std::string& name) {
    if (SkinControl* b = FindButton(name)) {
        b->Kind = SkinControlKind::Picture;
        b->Shown = false;
    }
}

void Skin::LoadPicture(const std::string& name, const std::filesystem::path& directory,
                       const std::string& file) {
    SkinControl* b = FindButton(name);
    if (b == nullptr || b->Kind != SkinControlKind::Picture) {
        return;
    }
    // Only the latest picture of a control matters once the pictures are read again.
    const std::filesystem::path path = directory / file;
    const auto kept = std::find_if(burnt_.begin(), burnt_.end(),
                                   [&](const auto& burnt) { return burnt.first == name; });
    if (kept != burnt_.end()) {
        kept->second = path;
    } else {
        burnt_.emplace_back(name, path);
    }
    if (picturesLoaded_ && BurnPicture(*b, path)) {
        Present(true);
    }
}

bool Skin::BurnPicture(SkinControl& button, const std::filesystem::path& path) {
    if (Normal.isNull()) {
        return false;
    }
    const QImage picture = LoadSkinPicture(path);
    if (picture.isNull()) {
        return false;
    }
    // Read from the picture's top-left corner, whatever its size.
    CopyKeyed(Normal, picture, button.MainArea.Rect, kNoKeyColour);
    if (!Work.isNull()) {
        CopyKeyed(Work, picture, button.MainArea.Rect, kNoKeyColour);
    }
    return true;
}

void Skin::LoadButtonImages(const std::string& name, const std::filesystem::path& directory,
                            const std::string& normal, const std::string& over,
                            const std::string& down, SkinRect rect, const std::string& mask) {
    SkinControl* b = FindButton(name);
    if (b == nullptr) {
        return;
    }
    ButtonImages images{name, directory, normal, over, down, mask, rect};
    const auto kept = std::find_if(buttonImages_.begin(), buttonImages_.end(),
                                   [&](const ButtonImages& known) { return known.Name == name; });
    if (kept != buttonImages_.end()) {
        *kept = images;
    } else {
        buttonImages_.push_back(images);
    }
    if (picturesLoaded_) {
        ReadButtonImages(*b, images);
    }
}

void Skin::ReadButtonImages(SkinControl& b, const ButtonImages& images) {
    auto cut = [&](const std::string& file) {
        return file.empty() ? QImage() : CroppedPicture(images.Directory / file, images.Rect);
    };
    b.OwnNormal = cut(images.Normal);
    b.OwnOver = cut(images.Over);
    b.OwnDown = cut(images.Down);
    if (!b.OwnNormal.isNull() && !b.OwnOver.isNull() && !b.OwnDown.isNull()) {
        b.OwnMask = cut(images.Mask);
        b.LinkedRect = images.Rect;
    } else {
        b.OwnNormal = b.OwnOver = b.OwnDown = b.OwnMask = QImage();
        b.LinkedRect = {};
    }
}

QImage Skin::CroppedPicture(const std::filesystem::path& path, const SkinRect& rect) {
    // Controls show the same few pictures in several states: each is decoded and cut once and
    // then shared.
    const CropKey key{path, rect.Width(), rect.Height()};
    if (const auto found = crops_.find(key); found != crops_.end()) {
        return found->second;
    }
    QImage picture = LoadSkinPicture(path);
    if (!picture.isNull() && picture.size() != QSize(rect.Width(), rect.Height())) {
        picture = picture.copy(0, 0, rect.Width(), rect.Height());
    }
    crops_.emplace(key, picture);
    return picture;
}

void Skin::LinkImageArea(const std::string& name, const std::string& areaName) {
    SkinControl* b = FindButton(name);
    SkinControl* area = FindButton(areaName);
    if (b != nullptr && area != nullptr) {
        b->LinkedRect = area->MainArea.Rect;
        area->Shown = false;
    }
}

}  // namespace vantrel
