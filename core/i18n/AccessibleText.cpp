/*
 * Looks up the spoken name of a control in a fixed table with one row per text and one column per
 * language. The caller gives the row, and the column comes from SelectedLanguage at the moment of
 * the call, so a text fetched before the language changes stays in the old one. The views point at
 * string literals and stay valid for the whole run.
 */
#include "core/i18n/AccessibleText.h"

#include <array>

#include "core/i18n/LanguageTable.h"

namespace vantrel {

namespace {

// Count stands last in the enum and so equals the number of rows. A new text needs its enumerator
// before Count and its row at the same position. An extra row does not compile, but a missing one
// does and leaves empty texts at the end.
constexpr std::size_t kTexts = static_cast<std::size_t>(AccessibleText::Count);
using Texts = std::array<std::string_view, kLanguageCount>;

// Rows in the order of AccessibleText; columns in the order of UiLanguage.
constexpr std::array<Texts, kTexts> kTable = {{
    {"Minimise", "最小化", "最小化", "最小化", "Свернуть"},
    {"Close", "关闭", "關閉", "閉じる", "Закрыть"},
    {"Website", "网站", "網站", "ウェブサイト", "Веб-сайт"},
    {"Help", "帮助", "說明", "ヘルプ", "Справка"},
    {"Language", "语言", "語言", "言語", "Язык"},
    {"Battery", "电池", "電池", "バッテリー", "Батарея"},
    {"Battery state", "电池状态", "電池狀態", "バッテリー状態", "Состояние батареи"},
    {"Button", "按键", "按鍵", "ボタン", "Кнопка"},
    {"Light colour", "灯光颜色", "燈光顏色", "ライトの色", "Цвет подсветки"},
    {"CPI level", "CPI 档位", "CPI 檔位", "CPI レベル", "Уровень CPI"},
    {"Use CPI level", "启用 CPI 档位", "啟用 CPI 檔位", "CPI レベルを使う", "Включить уровень CPI"},
    {"CPI step", "CPI 值", "CPI 值", "CPI 値", "Значение CPI"},
    {"CPI level colour", "CPI 档位颜色", "CPI 檔位顏色", "CPI レベルの色", "Цвет уровня CPI"},
    {"Lighting", "灯光", "燈光", "ライティング", "Подсветка"},
    {"Steady light", "常亮", "恆亮", "点灯", "Постоянная подсветка"},
    {"Breathing light", "呼吸灯", "呼吸燈", "呼吸ライト", "Дыхание"},
    {"Mouse picture", "鼠标图片", "滑鼠圖片", "マウスの画像", "Изображение мыши"},
    {"Key", "键", "鍵", "キー", "Клавиша"},
    {"No modifier", "无修饰键", "無修飾鍵", "修飾キーなし", "Без модификаторов"},
    {"%1 Hz", "%1 Hz", "%1 Hz", "%1 Hz", "%1 Гц"},
}};

}  // namespace

std::string_view GetAccessibleText(AccessibleText text) {
    const auto row = static_cast<std::size_t>(text);
    // Catches Count and values cast from outside the enum. A negative value turns into a huge
    // unsigned one, so one comparison is enough.
    if (row >= kTexts) {
        return {};
    }
    // The column needs no check, as the selection stays within 0..4. Help is row 3 and Japanese
    // column 3, which gives "ヘルプ".
    return kTable[row][static_cast<std::size_t>(SelectedLanguage())];
}

}  // namespace vantrel
