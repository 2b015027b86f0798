// The skin API: how owners make controls into check boxes, spins, sliders, gauges and pictures,
// and set and read their captions, values and looks.

#include <algorithm>

#include "skin/PictureProbe.h"
#include "skin/Skin.h"
#include "skin/SkinPicture.h"

namespace vantrel {

namespace {}  // namespace

// Composes first, then presents. DrawButton returns early for a hidden control or before the
// pictures are loaded, but Present is called either way.
void Skin::Redraw(SkinControl& button) {
    DrawButton(button);
    Present(false);
}

// Searches in order and returns the first match, so with duplicate names the later controls can't
// be reached by name. The control stays owned by controls_; an unknown name gives nullptr, which
// the setters treat as nothing to do.
SkinControl* Skin::FindButton(const std::string& name) const {
    for (const auto& button : controls_) {
        if (button->Name == name) {
            return button.get();
        }
    }
    return nullptr;
}

// An equal text is dropped before the redraw, so owners can set the same caption repeatedly at
// little cost.
void Skin::SetCaption(const std::string& name, const QString& text) {
    if (SkinControl* b = FindButton(name); b && b->Caption != text) {
        b->Caption = text;
        Redraw(*b);
    }
}

// Stores the whole style without redrawing; it shows the next time the control is drawn.
void Skin::SetCaptionStyle(const std::string& name, const QString& text,
                           const CaptionStyle& style) {
    SkinControl* b = FindButton(name);
    if (b == nullptr) {
        return;
    }
    b->Caption = text;
    // An empty rectangle means the caption keeps the place it already has.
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
    // One way only: a style with IsLabel unset neither enables the control again nor clears Label.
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

// Goes through SetEnabled, so each control whose state really changes is drawn and presented on
// its own.
void Skin::SetEnabledList(const std::vector<std::string>& names, bool enabled) {
    for (const auto& name : names) {
        SetEnabled(name, enabled);
    }
}

// Become keeps an existing CheckControl but replaces the state of any other kind. A negative group
// leaves the box independent; zero and above make it a radio button in SetChecked.
void Skin::SetCheckGroup(const std::string& name, int group) {
    if (SkinControl* b = FindButton(name)) {
        b->Become<CheckControl>().Group = group;
    }
}

void Skin::SetCheckGroupList(const std::vector<std::string>& names, int group) {
    for (const auto& name : names) {
        SetCheckGroup(name, group);
    }
}

// Down follows Checked, so TrackArea sees a checked control as already down and takes a new press
// there only if the rules have PressesWhenDown. It draws without presenting, so that SetChecked
// can change several controls and present once.
void Skin::SetCheckedOn(SkinControl& button, bool checked) {
    button.Checked = checked;
    button.MainArea.Down = checked;
    DrawButton(button);
}

// Checks or clears a control and keeps at most one member of a radio group checked when the change
// comes through here. With A checked in group 2, checking B turns B on, then A off, and presents
// both changes together.
void Skin::SetChecked(const std::string& name, bool checked) {
    SkinControl* b = FindButton(name);
    if (b == nullptr || b->Checked == checked) {
        return;
    }
    const int group = b->Group();
    if (group < 0) {
        SetCheckedOn(*b, checked);
        Present(false);
        return;
    }
    if (!checked) {
        return;  // a radio button is cleared only by checking another member
    }
    SetCheckedOn(*b, true);
    // Kinds other than check boxes report group -1, so they can't match a group of zero or above.
    for (auto& other : controls_) {
        if (other.get() != b && other->Group() == group && other->Checked) {
            SetCheckedOn(*other, false);
        }
    }
    Present(false);
}

// Names are handled in order, so if several belong to one radio group, the last of them ends up
// checked. Clearing skips radio buttons, as SetChecked does.
void Skin::SetCheckedList(const std::vector<std::string>& names, bool checked) {
    for (const auto& name : names) {
        SetChecked(name, checked);
    }
}

bool Skin::IsChecked(const std::string& name) const {
    const SkinControl* b = FindButton(name);
    return b != nullptr && b->Checked;
}

// Passing redraw as false only stores the colours, for a caller that is about to draw the control
// anyway.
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
        b->Become<SwatchControl>();
    }
}

void Skin::SetSwatchColour(const std::string& name, SkinColour colour) {
    SkinControl* b = FindButton(name);
    if (b == nullptr) {
        return;
    }
    if (auto* swatch = b->As<SwatchControl>()) {
        swatch->Fill = colour;
    }
    Redraw(*b);
}

// Turns the control into a spin box, or gives an existing one a new range. Min and Max are stored
// before Shape and SetValue run. Nothing is redrawn here, unlike in SetSpinValue.
void Skin::MakeSpin(const std::string& name, int min, int max, int value, bool showNumber,
                    const QString& caption) {
    SkinControl* b = FindButton(name);
    if (b == nullptr) {
        return;
    }
    SpinControl& spin = b->Become<SpinControl>();
    spin.Min = min;
    spin.Max = max;
    spin.ShowsNumber = showNumber;
    spin.Shape(b->MainArea);
    spin.SetValue(*b, value, caption);
}

void Skin::SetSpinValue(const std::string& name, int value, const QString& caption) {
    if (SkinControl* b = FindButton(name)) {
        if (auto* spin = b->As<SpinControl>()) {
            spin->SetValue(*b, value, caption);
        }
        Redraw(*b);
    }
}

// The slider's parts are shaped from the main area and the size of the thumb picture, so
// looks_.Thumb should be read before this call if its size is to count.
void Skin::MakeSlider(const std::string& name, int min, int max, int value,
                      RangeDirection direction) {
    SkinControl* b = FindButton(name);
    if (b == nullptr) {
        return;
    }
    SliderControl& slider = b->Become<SliderControl>();
    slider.Min = min;
    slider.Max = max;
    slider.Reversed = direction == RangeDirection::Reversed;
    slider.Shape(b->MainArea, looks_.Thumb.size());
    slider.SetValue(*b, value);
}

void Skin::SetSliderValue(const std::string& name, int value) {
    if (SkinControl* b = FindButton(name)) {
        if (auto* slider = b->As<SliderControl>()) {
            slider->SetValue(*b, value);
        }
        Redraw(*b);
    }
}

// The threshold is a percentage of the range, not a value in it. DrawGauge uses the Down picture
// up to and including it and the Over picture above: with 80, a gauge at 80 percent is still Down
// and one at 81 is Over.
void Skin::MakeGauge(const std::string& name, int min, int max, int value, int threshold,
                     GaugeText text, RangeDirection direction) {
    if (SkinControl* b = FindButton(name)) {
        GaugeControl& gauge = b->Become<GaugeControl>();
        gauge.Min = min;
        gauge.Max = max;
        gauge.Reversed = direction == RangeDirection::Reversed;
        gauge.ShowsText = text == GaugeText::Shown;
        gauge.Threshold = threshold;
        gauge.SetValue(*b, value);
    }
}

void Skin::SetGaugeThreshold(const std::string& name, int percent) {
    if (SkinControl* b = FindButton(name)) {
        if (auto* gauge = b->As<GaugeControl>()) {
            gauge->Threshold = percent;
        }
        Redraw(*b);
    }
}

void Skin::SetGaugeValue(const std::string& name, int value) {
    if (SkinControl* b = FindButton(name)) {
        if (auto* gauge = b->As<GaugeControl>()) {
            gauge->SetValue(*b, value);
        }
        Redraw(*b);
    }
}

void Skin::MakePicture(const std::string& name) {
    if (SkinControl* b = FindButton(name)) {
        b->Become<PictureControl>();
        // DrawButton skips a hidden control, so the picture isn't painted over by it; BurnPicture
        // puts the image into the background instead.
        b->Shown = false;
    }
}

// Remembers the path under the control's name and, if the skin's pictures are loaded, burns it in
// at once. Does nothing unless MakePicture was called for the control first.
void Skin::LoadPicture(const std::string& name, const std::filesystem::path& directory,
                       const std::string& file) {
    SkinControl* b = FindButton(name);
    if (b == nullptr || b->As<PictureControl>() == nullptr) {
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
    // Before loading, the path is only kept in burnt_. Present is called only when the picture was
    // really burnt in.
    if (picturesLoaded_ && BurnPicture(*b, path)) {
        Present(true);
    }
}

// Writes the picture into the skin's normal picture, so that later copies from there still contain
// it. Returns false, with nothing changed, when the normal picture is absent or the file gives no
// image.
bool Skin::BurnPicture(SkinControl& button, const std::filesystem::path& path) {
    if (!looks_.Normal.Exists()) {
        return false;
    }
    const QImage picture = LoadSkinPicture(path);
    if (picture.isNull()) {
        return false;
    }
    // Read from the picture's top-left corner, whatever its size.
    looks_.Normal.Burn(button.MainArea.Rect, picture);
    // The composed picture was copied from the normal one earlier, so it needs the same change to
    // show it without being composed again.
    if (!work_.isNull()) {
        CopyKeyed(work_, picture, button.MainArea.Rect, kNoKeyColour);
    }
    return true;
}

// Keeps one set of files for each name, replacing an earlier set, and reads it now only if the
// skin's pictures are loaded. It doesn't redraw the control.
void Skin::LoadButtonImages(const std::string& name, const std::filesystem::path& directory,
                            const std::string& normal, const std::string& over,
                            const std::string& down, SkinRect rect, const std::string& mask) {
    SkinControl* b = FindButton(name);
    if (b == nullptr) {
        return;
    }
    // The mask comes before the rectangle here, the reverse of the parameter order.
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

// All or nothing: the normal picture must load and the hovered and pressed files must report a
// size. Otherwise OwnNormal stays null and LinkedRect empty, and DrawLinkedRect draws nothing for
// the control.
void Skin::ReadButtonImages(SkinControl& b, const ButtonImages& images) {
    // The hovered and pressed pictures are only checked here: each is read the first time the
    // control shows it.
    auto usable = [&](const std::string& file) {
        return !file.empty() && !PictureProbe(images.Directory / file).Size().isEmpty();
    };
    b.OwnNormal = images.Normal.empty()
                      ? QImage()
                      : CroppedPicture(images.Directory / images.Normal, images.Rect);
    // ReadOwnStatePicture fills only null pictures, so those of an earlier set must go or they
    // would still be shown.
    b.OwnOver = b.OwnDown = b.OwnMask = QImage();
    // This also drops a rectangle set by LinkImageArea.
    b.LinkedRect = {};
    if (!b.OwnNormal.isNull() && usable(images.Over) && usable(images.Down)) {
        b.OwnMask = images.Mask.empty()
                        ? QImage()
                        : CroppedPicture(images.Directory / images.Mask, images.Rect);
        b.LinkedRect = images.Rect;
    } else {
        b.OwnNormal = QImage();
    }
}

// Reads the hovered or pressed picture when the control's present state first calls for it. It
// must run before DrawLinkedRect, which uses the skin's own picture while this one is null.
void Skin::ReadOwnStatePicture(SkinControl& b) {
    if (b.OwnNormal.isNull()) {
        return;
    }
    const SkinArea& main = b.MainArea;
    // The same choice as in DrawLinkedRect: checked wins even when disabled, and a press counts
    // only while hovered. Keep the two in step, or the wrong file is read.
    const bool down = b.Checked || (b.Enabled && main.Hover && main.Down);
    const bool over = !down && b.Enabled && main.Hover;
    QImage& own = down ? b.OwnDown : b.OwnOver;
    if ((!down && !over) || !own.isNull()) {
        return;
    }
    const auto images =
        std::find_if(buttonImages_.begin(), buttonImages_.end(),
                     [&](const ButtonImages& known) { return known.Name == b.Name; });
    if (images != buttonImages_.end()) {
        own =
            CroppedPicture(images->Directory / (down ? images->Down : images->Over), images->Rect);
    }
}

// Cuts from the picture's top-left corner, so the key needs only the path and size: two 40 by 20
// buttons at different places share one entry.
QImage Skin::CroppedPicture(const std::filesystem::path& path, const SkinRect& rect) {
    // Controls show the same few pictures in several states: each is decoded and cut once and
    // then shared.
    const CropKey key{path, rect.Width(), rect.Height()};
    if (const auto found = crops_.find(key); found != crops_.end()) {
        return found->second;
    }
    QImage picture = LoadSkinPicture(path);
    // QImage::copy also enlarges: a 30 by 20 picture asked for at 40 by 20 gets ten columns of
    // zero pixels at its right.
    if (!picture.isNull() && picture.size() != QSize(rect.Width(), rect.Height())) {
        picture = picture.copy(0, 0, rect.Width(), rect.Height());
    }
    // A failed read is stored as a null picture, so the same path and size isn't tried again while
    // the entry lasts.
    crops_.emplace(key, picture);
    return picture;
}

// Makes the first control show its state in the second one's rectangle as well. The second serves
// only as a place: hidden, it is neither drawn nor hovered. The rectangle is copied, so moving the
// area later has no effect on the link.
void Skin::LinkImageArea(const std::string& name, const std::string& areaName) {
    SkinControl* b = FindButton(name);
    SkinControl* area = FindButton(areaName);
    if (b != nullptr && area != nullptr) {
        b->LinkedRect = area->MainArea.Rect;
        area->Shown = false;
    }
}

}  // namespace vantrel
