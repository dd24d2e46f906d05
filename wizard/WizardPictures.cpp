#include "wizard/WizardPictures.h"

#include <utility>

#include "platform/win/Resources.h"

bool CarriesWizardPictures() { return !vx::win::ResourceData(L"BG_WELCOME").empty(); }

WizardPictureLoad::WizardPictureLoad(int dpi) : dpi_(dpi) {
    auto post = [this](TPNGObject& picture, std::wstring name) {
        jobs_.Post([this, &picture, name = std::move(name)] {
            try {
                LoadPicture(picture, name.c_str(), dpi_);
            } catch (const std::exception& error) {
                AcquireSRWLockExclusive(&lock_);
                if (failure_.empty()) failure_ = error.what();
                ReleaseSRWLockExclusive(&lock_);
            }
        });
    };
    // The welcome page first: the other pages are made from it.
    post(pictures_.welcome, L"BG_WELCOME");
    post(pictures_.options, L"BG_OPTIONS");
    post(pictures_.progress, L"BG_PROGRESS");
    post(pictures_.finish, L"BG_FINISH");
    const std::pair<ButtonPictures*, const wchar_t*> buttons[] = {
        {&pictures_.install, L"BTN_INSTALL"}, {&pictures_.cancel, L"BTN_CANCEL"}, {&pictures_.start, L"BTN_START"},
        {&pictures_.custom, L"BTN_CUSTOM"},   {&pictures_.browse, L"BTN_BROWSE"}, {&pictures_.close, L"BTN_CLOSE"}};
    for (const auto& [button, base] : buttons) {
        const std::wstring name = base;
        post(button->normal, name + L"_NORMAL");
        post(button->over, name + L"_OVER");
        post(button->down, name + L"_DOWN");
        post(button->disabled, name + L"_DISABLED");
    }
    post(pictures_.checked, L"CHK_CHECKED");
    post(pictures_.unchecked, L"CHK_UNCHECKED");
}

WizardPictures& WizardPictureLoad::Wait() {
    jobs_.Wait();
    if (!failure_.empty()) throw EPNGError(failure_);
    return pictures_;
}
