/*
 * Looks up the tray and notification texts in a fixed table, with the row given by the caller and
 * the column by the language selected at the time of the call. Placeholders are returned as they
 * stand, and filling them in is left to the caller. The function keeps no state of its own, and
 * the views it returns point at string literals, so they stay valid after a change of language but
 * keep the old wording.
 */
#include "core/i18n/ShellText.h"

#include <array>

#include "core/i18n/LanguageTable.h"

namespace vantrel {

namespace {

// Equals the number of rows as long as Count stays last in the enum. An enumerator and its row
// must be added at the same position; a missing row would compile and leave empty texts at the
// end. Long texts are split into adjacent literals that the compiler joins, so commas alone
// separate the languages: one forgotten would merge two columns, shift the rest to the left and
// leave the Russian text empty.
constexpr std::size_t kTexts = static_cast<std::size_t>(ShellText::Count);
using Texts = std::array<std::string_view, kLanguageCount>;

// Rows in the order of ShellText; columns in the order of UiLanguage.
constexpr std::array<Texts, kTexts> kTable = {{
    {"Start with the desktop", "随桌面启动", "隨桌面啟動", "デスクトップと一緒に起動",
     "Запускать вместе с рабочим столом"},
    {"Battery %1 %", "电池 %1%", "電池 %1%", "バッテリー %1%", "Батарея %1 %"},
    {"Battery charging", "电池充电中", "電池充電中", "バッテリー充電中", "Батарея заряжается"},
    {"Mouse battery low", "鼠标电量低", "滑鼠電量低", "マウスのバッテリー残量低下",
     "Низкий заряд батареи мыши"},
    {"%1 % left. Charge the mouse soon.", "剩余 %1%，请尽快为鼠标充电。",
     "剩餘 %1%，請儘快為滑鼠充電。", "残り %1%。早めにマウスを充電してください。",
     "Осталось %1 %. Скоро зарядите мышь."},
    {"Mouse battery almost empty", "鼠标电量即将耗尽", "滑鼠電量即將耗盡",
     "マウスのバッテリーがまもなく切れます", "Батарея мыши почти разряжена"},
    {"%1 % left. Charge the mouse now: it will turn off soon.",
     "剩余 %1%。鼠标即将关机，请立即充电。", "剩餘 %1%。滑鼠即將關機，請立即充電。",
     "残り %1%。まもなく電源が切れます。今すぐ充電してください。",
     "Осталось %1 %. Зарядите мышь сейчас: скоро она выключится."},
    {"The receiver cannot be opened", "无法打开接收器", "無法開啟接收器", "レシーバーを開けません",
     "Не удаётся открыть приёмник"},
    {"Vantrel may not open the receiver %1: %2", "Vantrel 无权打开接收器 %1：%2",
     "Vantrel 無權開啟接收器 %1：%2", "Vantrel はレシーバー %1 を開けません：%2",
     "Vantrel не может открыть приёмник %1: %2"},
    {"the udev rule 70-vantrel.rules is missing or came after the receiver. Install it (the "
     "package does) and plug the receiver in again.",
     "udev 规则 70-vantrel.rules 缺失，或在接收器之后才安装。请安装该规则（软件包会自动安装），"
     "然后重新插入接收器。",
     "udev 規則 70-vantrel.rules 不存在，或在接收器之後才安裝。請安裝該規則（套件會自動安裝），"
     "然後重新插入接收器。",
     "udev ルール 70-vantrel.rules がないか、レシーバーより後に入りました。ルールを入れて"
     "（パッケージは自動で入れます）、レシーバーを差し直してください。",
     "правила udev 70-vantrel.rules нет или оно появилось после приёмника. Установите его "
     "(пакет делает это сам) и переподключите приёмник."},
    {"the udev rule 70-vantrel.rules matched but granted nothing: no local seat session. Log "
     "in at this computer's own screen, or give the node to a group you are in.",
     "udev 规则 70-vantrel.rules 已匹配，但没有授予任何权限：没有本地座席会话。请在本机的屏幕前"
     "登录，或把该设备节点交给你所在的用户组。",
     "udev 規則 70-vantrel.rules 已符合，但沒有授予任何權限：沒有本機座席工作階段。請在本機的螢幕前"
     "登入，或把該裝置節點交給你所屬的群組。",
     "udev ルール 70-vantrel.rules は一致しましたが、何も許可されませんでした：ローカルのシート"
     "セッションがありません。このコンピューターの画面でログインするか、ノードを自分の属する"
     "グループに渡してください。",
     "правило udev 70-vantrel.rules сработало, но ничего не дало: нет локального сеанса. "
     "Войдите в систему за экраном этого компьютера или отдайте узел своей группе."},
    {"Not saved", "未保存", "未儲存", "保存されていません", "Не сохранено"},
    {"The mouse has the profile, but it could not be saved on this computer (%1).",
     "鼠标已使用该配置，但无法保存到本机（%1）。", "滑鼠已使用該設定檔，但無法儲存到本機（%1）。",
     "マウスにはプロファイルが送られましたが、このコンピューターに保存できませんでした（%1）。",
     "Мышь получила профиль, но сохранить его на компьютере не удалось (%1)."},
    {"The profile could not be saved (%1).", "无法保存配置（%1）。", "無法儲存設定檔（%1）。",
     "プロファイルを保存できませんでした（%1）。", "Не удалось сохранить профиль (%1)."},
    {"Profile not loaded", "配置未载入", "設定檔未載入", "プロファイルを読み込めません",
     "Профиль не загружен"},
    {"The file holds a value that the mouse or the desktop does not take. Nothing was changed.",
     "文件中有鼠标或桌面不接受的数值。未做任何更改。",
     "檔案中有滑鼠或桌面不接受的數值。未做任何變更。",
     "ファイルにマウスまたはデスクトップが受け付けない値があります。何も変更していません。",
     "В файле есть значение, которое не принимают мышь или рабочий стол. Ничего не изменено."},
    {"CPI level %1: %2 CPI", "CPI 档位 %1：%2 CPI", "CPI 檔位 %1：%2 CPI", "CPI レベル %1：%2 CPI",
     "Уровень CPI %1: %2 CPI"},
    {"Show the CPI level on screen", "在屏幕上显示 CPI 档位", "在螢幕上顯示 CPI 檔位",
     "CPI レベルを画面に表示", "Показывать уровень CPI на экране"},
    {"Send the settings again after reconnecting or waking", "重新连接或唤醒后再次发送设置",
     "重新連線或喚醒後再次傳送設定", "再接続やスリープ復帰の後に設定を送り直す",
     "Снова отправлять настройки после переподключения или пробуждения"},
}};

}  // namespace

// Some texts have a percent sign of their own after the placeholder: with 15 put in, "Battery %1
// %" must read "Battery 15 %", so only "%1" is to be replaced. Others take two values, as
// CpiLevelNotice does with the level in "%1" and its CPI in "%2".
std::string_view GetShellText(ShellText text) {
    const auto row = static_cast<std::size_t>(text);
    // Count and values outside the enum give an empty text instead of a read past the table;
    // negative ones become huge when converted to unsigned.
    if (row >= kTexts) {
        return {};
    }
    // TrayCharging is row 2 and Russian column 4, which gives "Батарея заряжается".
    return kTable[row][static_cast<std::size_t>(SelectedLanguage())];
}

}  // namespace vantrel
