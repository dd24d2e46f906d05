#pragma once
// Value-holding stand-ins for the wizard's path box, check boxes, progress
// bar and page control while the window is still bare. They offer the same
// calls the install steps make on the real controls.
#include <string>

class PlainEdit {
public:
    explicit PlainEdit(std::string text) : text_(std::move(text)) {}
    const std::string& Text() const { return text_; }
    void SetText(const std::string& text) { text_ = text; }

private:
    std::string text_;
};

class PlainCheckBox {
public:
    explicit PlainCheckBox(bool checked) : checked_(checked) {}
    bool Checked() const { return checked_; }
    void SetChecked(bool checked) { checked_ = checked; }

private:
    bool checked_;
};

class PlainProgressBar {
public:
    int Percent() const { return percent_; }
    void SetPercent(int percent) { percent_ = percent; }

private:
    int percent_ = 0;
};

class PlainPageControl {
public:
    int ActivePageIndex() const { return index_; }
    void SetActivePageIndex(int index) { index_ = index; }

private:
    int index_ = 0;
};
