#include "wizard/uMain.h"

#include "startup/uComm.h"

namespace {
constexpr char kTitle[] = "VEvored  安装向导";
constexpr char kDefaultFolder[] = "C:\\Program Files\\ZORozizir";
}  // namespace

TMain_Frm::TMain_Frm()
    : BareForm(kTitle, 591, 391),
      Timer1(std::make_unique<vx::win::TTimer>()),
      PageControl1(std::make_unique<PlainPageControl>()),
      SetupPath_edt(std::make_unique<PlainEdit>(kDefaultFolder)),
      RzCheckBox1(std::make_unique<PlainCheckBox>(false)),
      RzCheckBox2(std::make_unique<PlainCheckBox>(true)),
      RzCheckBox3(std::make_unique<PlainCheckBox>(false)),
      RzProgressBar2(std::make_unique<PlainProgressBar>()) {
    Timer1->SetInterval(1000);
    Timer1->OnTimer = [this] { Timer1Timer(); };
    Timer1->SetEnabled(true);
}
