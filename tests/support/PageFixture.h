#pragma once

// One page on its own, as the main window builds it: its skin from the build's skins on a view
// that is never shown, the factory profiles, default settings and English captions.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "core/i18n/LanguageTable.h"
#include "core/profile/DefaultProfiles.h"
#include "skin/widgets/SkinView.h"
#include "ui/WindowFrame.h"

namespace vantrel::test {

class PageFixture : public ::testing::Test, public SkinOwner {
protected:
    static constexpr int kAllProfiles = -1;

    SkinView view;
    std::unique_ptr<Skin> skin;
    ProfileBank bank;
    AppSettings settings;

    static std::filesystem::path SkinDir() {
        return std::filesystem::path(VANTREL_BUILD_DIR) / "skins";
    }

    void SetUp() override {
        SelectLanguageList(static_cast<int>(UiLanguage::English), "");
        BuildDefaultProfiles(bank, kAllProfiles);
    }
    void TearDown() override { view.SetSkin(nullptr); }

    // Builds the page's skin; its controls report to onEvent as they do in the main window.
    void LoadPage(PageIndex page, std::function<void(SkinControl&)> onEvent) {
        onEvent_ = std::move(onEvent);
        skin = std::make_unique<Skin>(SkinDir(), kPages[page].SkinFile, &view, *this);
        ASSERT_FALSE(skin->Work().isNull()) << kPages[page].SkinFile;
        view.SetSkin(skin.get());
    }
    void HandleControlEvent(Skin&, SkinControl& control) override { onEvent_(control); }

private:
    std::function<void(SkinControl&)> onEvent_;
};

}  // namespace vantrel::test
