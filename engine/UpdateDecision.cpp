#include "engine/UpdateDecision.h"

#include "base/VersionText.h"

namespace vx {

UpdateDecision DecideUpdate(const std::optional<std::string>& installed, bool pending, const std::string& from,
                            const std::string& to) {
    const std::string range = "this update makes release " + to + " from release " + from;
    if (!installed) return {UpdateStart::NotTheBase, "no installed copy to update; " + range};
    const std::string copy = "the installed copy is release " + *installed;
    const int againstTarget = CompareVersionText(*installed, to);
    if (againstTarget > 0) return {UpdateStart::NewerInstalled, copy + ", newer than this update's " + to};
    if (againstTarget == 0)
        return pending ? UpdateDecision{UpdateStart::Apply, copy + ", whose update did not complete: it is finished"}
                       : UpdateDecision{UpdateStart::Current, copy + ", this update's own: nothing to do"};
    // A copy of the base whose own install did not complete is still proven
    // file by file before anything is written.
    if (CompareVersionText(*installed, from) == 0) return {UpdateStart::Apply, copy + ": " + range};
    return {UpdateStart::NotTheBase, copy + "; " + range};
}

}  // namespace vx
