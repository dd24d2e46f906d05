// The text box: real keyboard input, code page 936 text, colours and font.
#include <gtest/gtest.h>

#include <vector>

#include "TestHost.h"
#include "platform/TextCp936.h"
#include "platform/ui/Edit.h"

namespace {
void SendKeys(const std::vector<INPUT>& inputs) {
    SendInput(static_cast<UINT>(inputs.size()), const_cast<INPUT*>(inputs.data()), sizeof(INPUT));
}

// Press and release of a virtual key, or of a character (unicode input).
std::vector<INPUT> Key(WORD vk, wchar_t character = 0) {
    std::vector<INPUT> inputs(2);
    for (int i = 0; i < 2; ++i) {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = character ? 0 : vk;
        inputs[i].ki.wScan = character;
        inputs[i].ki.dwFlags = (character ? KEYEVENTF_UNICODE : 0) | (i ? KEYEVENTF_KEYUP : 0);
    }
    return inputs;
}

// The wizard's path box on the test form.
struct PathBox {
    TRzEdit edit{nullptr};
    explicit PathBox(TestHost& host) {
        edit.SetParent(&host.Form());
        edit.SetBounds(10, 10, 200, 25);
        edit.Font().SetName("微软雅黑");
        edit.Font().SetHeight(-15);
        edit.Font().SetColor(0x555555);
        edit.SetColor(clWhite);
        host.Pump();
    }
};

TEST(RzEdit, TakesTypedKeysAfterAClick) {
    TestHost host;
    PathBox box(host);
    box.edit.SetText("C:\\");
    host.MoveTo(150, 22);
    host.Press();
    host.Release();
    ASSERT_EQ(GetFocus(), box.edit.EditHandle());
    // The click put the caret at the end of the short text.
    for (const auto& key : {Key('A'), Key('B'), Key(VK_BACK), Key(0, L'中'), Key(0, L'文'), Key(VK_LEFT),
                            Key(VK_DELETE)})
        SendKeys(key);
    host.Pump();
    EXPECT_EQ(box.edit.Text(), "C:\\a中");
    // Selection and typing over it.
    SendKeys(Key(VK_HOME));
    SendKeys({Key(VK_SHIFT)[0]});
    SendKeys(Key(VK_END));
    SendKeys({Key(VK_SHIFT)[1]});
    SendKeys(Key('D'));
    host.Pump();
    EXPECT_EQ(box.edit.Text(), "d");
}

TEST(RzEdit, KeepsChineseTextWithAndWithoutAWindow) {
    TestHost host;
    TRzEdit edit(nullptr);
    const std::string path = "D:\\游戏\\ZORozizir";
    edit.SetText(path);
    EXPECT_EQ(edit.Text(), path);
    EXPECT_EQ(edit.EditHandle(), nullptr);
    edit.SetParent(&host.Form());
    ASSERT_NE(edit.EditHandle(), nullptr);
    wchar_t shown[64] = {};
    GetWindowTextW(edit.EditHandle(), shown, 64);
    EXPECT_EQ(std::wstring(shown), vx::Cp936ToWide(path));
    SetWindowTextW(edit.EditHandle(), L"C:\\安装");  // as the user would change it
    EXPECT_EQ(edit.Text(), "C:\\安装");
    edit.SetParent(nullptr);  // the window goes; the text stays
    EXPECT_EQ(edit.Text(), "C:\\安装");
    edit.SetText("");  // and a text set without a window is the next window's
    edit.SetParent(&host.Form());
    ASSERT_NE(edit.EditHandle(), nullptr);
    EXPECT_EQ(GetWindowTextLengthW(edit.EditHandle()), 0);
    edit.SetParent(nullptr);
}

TEST(RzEdit, PaintsItsColourAndTextInTheFontColour) {
    TestHost host;
    PathBox box(host);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(box.edit.EditHandle(), WM_GETFONT, 0, 0)),
              box.edit.Font().Handle());
    RECT inner{};  // the EDIT window, vertically centred in the box
    GetWindowRect(box.edit.EditHandle(), &inner);
    MapWindowPoints(nullptr, box.edit.Handle(), reinterpret_cast<POINT*>(&inner), 2);
    EXPECT_NEAR(inner.top, 25 - inner.bottom, 1);
    EXPECT_FALSE(GetWindowLongW(box.edit.EditHandle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(GetWindowLongW(box.edit.EditHandle(), GWL_STYLE) & ES_AUTOHSCROLL);

    box.edit.Font().SetColor(0x0000FF);  // red, to find the glyphs
    box.edit.SetText("■■安装");
    host.Pump();
    const TestHost::Snapshot shot = TestHost::Capture(box.edit.Handle());
    EXPECT_EQ(shot.At(1, 1), 0xFFFFFFu);      // the box
    EXPECT_EQ(shot.At(190, 12), 0xFFFFFFu);   // the EDIT window past the text
    int red = 0;
    for (std::uint32_t pixel : shot.pixels) red += pixel == 0xFF0000;
    EXPECT_GT(red, 40);

    box.edit.SetColor(0x00FFFF);  // yellow
    host.Pump();
    EXPECT_EQ(TestHost::Pixel(box.edit.Handle(), 1, 1), 0xFFFF00u);
    EXPECT_EQ(TestHost::Pixel(box.edit.Handle(), 190, 12), 0xFFFF00u);
}
}  // namespace
