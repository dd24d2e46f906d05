#include "platform/ui/ReadingOrder.h"

#include <algorithm>

#include "platform/ui/Form.h"

POINT FormPosition(const TControl* control) {
    POINT point{0, 0};
    for (const TControl* c = control; c && !dynamic_cast<const TForm*>(c); c = c->Parent()) {
        point.x += c->Left();
        point.y += c->Top();
    }
    return point;
}

void SortReadingOrder(std::vector<TControl*>& controls) {
    std::stable_sort(controls.begin(), controls.end(),
                     [](TControl* a, TControl* b) { return FormPosition(a).y < FormPosition(b).y; });
    for (auto row = controls.begin(); row != controls.end();) {
        const int limit = FormPosition(*row).y + (*row)->Height() / 2;
        auto end = std::find_if(row, controls.end(), [&](TControl* c) { return FormPosition(c).y >= limit; });
        if (end == row) ++end;
        std::stable_sort(row, end, [](TControl* a, TControl* b) { return FormPosition(a).x < FormPosition(b).x; });
        row = end;
    }
}
