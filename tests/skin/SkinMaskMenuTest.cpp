/*
 * Checks the window outline made from a mask picture, the sizes of popup menu items, and the view
 * widget that shows a skin. MaskRuns turns the mask into one-pixel-high rectangles, and
 * ApplyRegion hands the outline to the host, where the tests read it back as host.Mask. The menu
 * tests first check the size calculations alone and then a real QMenu after layout.
 */
#include <gtest/gtest.h>

#include <QMenu>

#include "skin/widgets/SkinMenu.h"
#include "skin/widgets/SkinView.h"
#include "support/SkinFixture.h"

namespace vantrel {
namespace {

using namespace test;

TEST(MaskRuns, CoverEveryOpaqueRunIncludingTheRightEdge) {
    QImage mask = Solid(6, 2, kSkinWhite);
    for (int x = 3; x < 6; ++x) {
        SetPixelColour(mask, x, 0, 0);  // runs to the right edge
    }
    SetPixelColour(mask, 1, 1, 0);
    SetPixelColour(mask, 4, 1, 0);
    // Runs come row by row and left to right, as x, y, width, height. The first run has no white
    // pixel after it, so the end of the row must close it: columns 3 to 5 give width 3.
    const std::vector<QRect> runs = MaskRuns(mask, kSkinWhite, 24);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], QRect(3, 0, 3, 1));
    EXPECT_EQ(runs[1], QRect(1, 1, 1, 1));
    EXPECT_EQ(runs[2], QRect(4, 1, 1, 1));
}

TEST(MaskRuns, SixteenBitsCompareAtFiveSixFivePrecision) {
    QImage mask = Solid(2, 1, kSkinWhite);
    // At 16 bits the channels shrink to 250 / 8 = 31, 253 / 4 = 63 and 249 / 8 = 31, the same as
    // for white, so the pixel is transparent. At 24 bits it differs from white and makes a run.
    SetPixelColour(mask, 1, 0, ColourOf(250, 253, 249));  // white at 5-6-5 precision
    EXPECT_EQ(MaskRuns(mask, kSkinWhite, 16).size(), 0u);
    EXPECT_EQ(MaskRuns(mask, kSkinWhite, 24).size(), 1u);
}

class SkinRegionTest : public SkinFixture {};

TEST_F(SkinRegionTest, ApplyRegionShapesTheWindowOrLeavesItRectangular) {
    QImage mask = Solid(test::kSkinWidth, test::kSkinHeight, 0);
    SetPixelColour(mask, 0, 0, kSkinWhite);
    SaveBmp(mask, dir / "mask.bmp");
    Build({}, "Mask=mask.bmp\n");
    EXPECT_TRUE(skin->ApplyRegion(kSkinWhite));
    ASSERT_TRUE(host.Mask.has_value());
    EXPECT_FALSE(host.Mask->contains(QPoint(0, 0)));
    EXPECT_TRUE(host.Mask->contains(QPoint(1, 0)));
    EXPECT_TRUE(host.Mask->contains(QPoint(199, 119)));

    // The host still holds the first outline, so ApplyRegion must hand over an empty region to
    // undo it, besides returning false.
    ASSERT_TRUE(mask.save(QString::fromStdString((dir / "mask.jpg").string()), "JPG"));
    Build({}, "Mask=mask.jpg\n");
    EXPECT_FALSE(skin->ApplyRegion(kSkinWhite));
    EXPECT_TRUE(host.Mask->isEmpty()) << "a JPEG mask leaves the window rectangular";
}

TEST_F(SkinRegionTest, OutlineIsMadeOnceAndKept) {
    QImage mask = Solid(test::kSkinWidth, test::kSkinHeight, 0);
    SetPixelColour(mask, 0, 0, kSkinWhite);
    SaveBmp(mask, dir / "mask.bmp");
    Build({}, "Mask=mask.bmp\n");
    ASSERT_TRUE(skin->ApplyRegion(kSkinWhite));
    // Copied before the reset below, which makes sure that the second outline really comes from
    // the second call.
    const QRegion first = *host.Mask;
    std::filesystem::remove(dir / "mask.bmp");
    host.Mask.reset();
    EXPECT_TRUE(skin->ApplyRegion(kSkinWhite)) << "the mask file is not read again";
    ASSERT_TRUE(host.Mask.has_value());
    EXPECT_EQ(*host.Mask, first);
}

TEST(SkinMenu, ItemsAreAsWideAsTheControlAndNineteenHigh) {
    EXPECT_EQ(MenuItemMinWidth(120), 101);
    // The width is the larger of the item's own and the minimum: 60 becomes 101 and 150 stays. The
    // height of a normal item is replaced, 24 becoming 19.
    EXPECT_EQ(MeasureMenuItem(QSize(60, 24), false, 101, kMenuItemHeight), QSize(101, 19));
    EXPECT_EQ(MeasureMenuItem(QSize(150, 24), false, 101, kMenuItemHeight), QSize(150, 19));
    EXPECT_EQ(MeasureMenuItem(QSize(60, 7), true, 101, kMenuItemHeight), QSize(101, 7))
        << "a separator is widened but keeps its height";
}

TEST(SkinMenu, DressedMenuSizesFirstLevelItemsOnly) {
    // A menu without items is not dressed, and the result says so.
    QMenu empty;
    EXPECT_FALSE(DressPopupMenu(&empty, [](QAction*) {}));

    QMenu menu;
    QAction* click = menu.addAction("Click");
    menu.addSeparator();
    QMenu* media = menu.addMenu("Multimedia");
    QAction* mute = media->addAction("Mute");
    std::vector<QAction*> clicked;
    ASSERT_TRUE(DressPopupMenu(&menu, [&](QAction* a) { clicked.push_back(a); }));
    menu.setProperty("vantrelMenuItemMinWidth", MenuItemMinWidth(120));
    // Style and layout have to be applied before actionGeometry gives the final sizes of a menu
    // that was never shown.
    menu.ensurePolished();
    menu.adjustSize();
    EXPECT_EQ(menu.actionGeometry(click).height(), 19);
    EXPECT_GE(menu.actionGeometry(click).width(), 101);
    // An undressed menu with the same single item gives the platform's size to compare with, so no
    // fixed number is needed.
    QMenu plain;
    plain.addAction("Mute");
    plain.adjustSize();
    media->adjustSize();
    EXPECT_EQ(media->actionGeometry(mute).size(), plain.actionGeometry(plain.actions()[0]).size())
        << "submenus keep platform sizes";
    // Mute sits in the submenu, yet its click reaches the handler given for the top menu.
    mute->trigger();
    click->trigger();
    EXPECT_EQ(clicked, (std::vector<QAction*>{mute, click}));
}

TEST(SkinView, ShowsTheSkinAndForwardsItsSize) {
    test::TempDir dir;
    SaveBmp(Solid(80, 40, kNormalColour), dir / "n.bmp");
    test::WriteText(dir / "v.ini", "[SCREEN]\nNormal=n.bmp\n[BUTTONPOS]\na=OK,0,0,10,10\n");
    // The skin is given the address of the view, so the view is declared first and destroyed last.
    SkinView view;
    Skin skin(dir.Path(), "v.ini", &view, DrawOnlyOwner());
    view.SetSkin(&skin);
    EXPECT_EQ(view.size(), QSize(80, 40));
    EXPECT_EQ(view.Picture().size(), QSize(80, 40));
}

}  // namespace
}  // namespace vantrel
